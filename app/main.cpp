// busline: the game, and `busline prefs` for support.

#include <cstdio>
#include <iostream>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "platform/store/Store.h"

namespace {

int printPrefs(const std::filesystem::path& dataDir) {
  auto entries = bl::Store::readAll(dataDir);
  if (!entries) {
    std::cerr << "busline prefs: " << entries.error() << "\n";
    return 1;
  }
  std::cout << bl::toJson(entries.value()) << "\n";
  return 0;
}

int runGame(const bl::app::AppOptions& options) {
  auto app = bl::app::Application::create(options);
  if (!app) {
    std::cerr << "busline: " << app.error() << "\n";
    return 2;
  }
  bl::app::Application& game = *app.value();
  return game.shutDown(game.run());
}

}  // namespace

int main(int argc, char** argv) {
  const bl::app::Command command = bl::app::parseCommandLine(argc, argv);
  if (const auto* exitNow = std::get_if<bl::app::ExitNow>(&command)) {
    (exitNow->exitCode == 0 ? std::cout : std::cerr) << exitNow->text;
    return exitNow->exitCode;
  }
  if (const auto* prefs = std::get_if<bl::app::PrintPrefs>(&command)) return printPrefs(prefs->dataDir);
  return runGame(std::get<bl::app::RunGame>(command).options);
}
