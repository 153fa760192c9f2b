// busline: the game, `busline prefs` for support and `busline levels check` for modders.

#include <cstdio>
#include <iostream>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "content/levels/LevelCheck.h"
#include "platform/store/Store.h"

namespace {

// Only the JSON goes to standard output, so it can be piped; a failed read leaves that empty,
// explains itself on standard error and exits with 1.
int printPrefs(const std::filesystem::path& dataDir) {
  auto entries = bl::Store::readAll(dataDir);
  if (!entries) {
    std::cerr << "busline prefs: " << entries.error() << "\n";
    return 1;
  }
  std::cout << bl::toJson(entries.value()) << "\n";
  return 0;
}

int checkLevels(const std::filesystem::path& assetsDir) {
  // Without a directory on the command line, the path compiled into the build is checked.
  const std::filesystem::path assets = assetsDir.empty() ? std::filesystem::path(BUSLINE_SOURCE_ASSETS) : assetsDir;
  const bl::content::LevelCheckReport report = bl::content::checkLevels(assets);
  for (const std::string& problem : report.problems) std::cout << problem << "\n";
  // Adds an s for every number but one: "1 level", "0 levels", "3 levels".
  const auto count = [](std::size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
  };
  std::cout << assets.string() << ": " << count(static_cast<std::size_t>(report.chapters), "chapter") << ", "
            << count(static_cast<std::size_t>(report.levels), "level") << ", "
            << count(bl::content::kVehicleCount, "vehicle") << ": "
            << (report.problems.empty() ? "no problems" : count(report.problems.size(), "problem")) << "\n";
  // A single problem makes the exit code 1, so a script can rely on it without reading the text.
  return report.problems.empty() ? 0 : 1;
}

// Exits with 2 if the application cannot be created. Otherwise run() finishes first and its result
// goes through shutDown(), which has the last word on the exit code.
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
  if (const auto* check = std::get_if<bl::app::CheckLevels>(&command)) return checkLevels(check->assetsDir);
  // std::get throws on any other alternative, so a new command needs its own branch above this
  // line.
  return runGame(std::get<bl::app::RunGame>(command).options);
}
