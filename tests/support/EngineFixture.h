#pragma once
// A headless engine stepped in whole frames of 1/60 s, and a recording component that writes its hooks to a list.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace bl::test {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// gameState().reset(): the game's static state back to its start (state/GameState.h). Declared here so that the
// engine's own tests include no game header.
void resetGameState();

// Every test starts and ends with the game's static state as at process start, so none leaks into the next. The
// reset runs in the constructor and destructor, around the derived fixtures' own set-up and clean-up.
class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() { resetGameState(); }
  ~EngineFixture() override { resetGameState(); }

  Engine engine;

  // Scenes go before the test's own members, which their components may still use in their last hooks.
  void TearDown() override { engine.scenes().unloadAll(); }

  void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine.tick(kFrameSeconds);
  }
  // Unscaled seconds, rounded up to whole frames.
  void runFor(double seconds) {
    const int frames = static_cast<int>(seconds / kFrameSeconds + 0.999);
    runFrames(frames);
  }
  // Registers (once per name) and loads a scene at once; the builder fills it.
  Scene& loadScene(const std::string& name, std::function<void(Scene&)> build) {
    if (!engine.scenes().isRegistered(name)) {
      engine.scenes().registerScene({name, -1, [build](Scene& s) -> Status {
                                       build(s);
                                       return {};
                                     }});
    }
    EXPECT_TRUE(engine.scenes().loadSceneNow(name).ok());
    return engine.activeScene();
  }
};

// Writes "label:hook" for every hook it receives.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& log, std::string label) : log_(log), label_(std::move(label)) {}
  void onCreate() override { record("create"); }
  void onEnable() override { record("enable"); }
  void onStart() override { record("start"); }
  void onFixedUpdate() override { record("fixed"); }
  void onUpdate() override { record("update"); }
  void onLateUpdate() override { record("late"); }
  void onDisable() override { record("disable"); }
  void onDestroy() override { record("destroy"); }
  void onApplicationPause(bool paused) override { record(paused ? "pause" : "resume"); }

 private:
  void record(const char* hook) { log_.push_back(label_ + ":" + hook); }
  std::vector<std::string>& log_;
  std::string label_;
};

}  // namespace bl::test
