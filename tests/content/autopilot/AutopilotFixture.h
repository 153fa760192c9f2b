#pragma once
// The autopilot on the real gameplay scene, entering the level directly (no menus), in one process.

#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/autopilot/Autopilot.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"

namespace bl::test {

class AutopilotFixture : public GameplaySceneFixture {
 protected:
  std::ostringstream out;

  // Runs the autopilot on a level until it quits (or a generous limit); returns its summary as JSON.
  nlohmann::json play(const content::LevelChoice& choice, const std::filesystem::path& assets = shippedAssets(),
                      const std::function<void(content::Autopilot&)>& configure = {}) {
    content::Autopilot pilot(engine, choice, out);
    if (configure) configure(pilot);
    engine.addSystem(pilot);
    pilot.prepare();
    content::registerGameplayScene(engine, {.assetsDir = assets}, 2);
    EXPECT_TRUE(engine.scenes().loadSceneNow(content::kGameplaySceneName).ok());
    for (int frame = 0; frame < 60 * 400 && !engine.quitRequested(); ++frame) engine.tick(kFrameSeconds);
    engine.removeSystem(pilot);
    EXPECT_TRUE(pilot.finished());
    EXPECT_EQ(out.str(), pilot.summary() + "\n") << "the summary is the one line it prints";
    return nlohmann::json::parse(pilot.summary(), nullptr, false);
  }
};

}  // namespace bl::test
