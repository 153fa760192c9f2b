/*
 * Runs the scene manager inside a fixture engine and checks when a requested load takes effect,
 * what becomes of the old scene and its objects, and what a failing builder leaves behind. The
 * fixture registers two scenes whose shared builder counts its runs, creates a root object named
 * after the scene and fails on demand. A test requests a load, steps frames and then looks at the
 * active scene. Requests made with loadScene or loadSceneAsync show only after runFrames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace bl {
namespace {

class SceneManagerTest : public test::EngineFixture {
 protected:
  std::vector<std::string> log;
  int builds = 0;
  bool failNext = false;

  void SetUp() override {
    for (auto [name, index] : {std::pair{"Menu", 1}, std::pair{"Level", 2}}) {
      // n is the lambda's own copy of the name, since the builder runs long after this loop's
      // variables are gone.
      engine.scenes().registerScene({name, index, [this, n = std::string(name)](Scene& s) -> Status {
                                       ++builds;
                                       s.createObject(n + " root");
                                       // The root object already exists at this point, so a
                                       // failure also shows whether a half-built scene is dropped.
                                       if (failNext) return fail("levels/bad.json: level 2: \"timeLimit\" is missing");
                                       return {};
                                     }});
    }
  }
};

TEST_F(SceneManagerTest, LoadsByNameOrIndexAtTheNextFrame) {
  ASSERT_TRUE(engine.scenes().loadScene("Menu"));
  EXPECT_EQ(engine.activeScene().name(), "") << "nothing happens before the next frame";
  runFrames(1);
  EXPECT_EQ(engine.activeScene().name(), "Menu");
  ASSERT_TRUE(engine.scenes().loadScene(2));
  runFrames(1);
  EXPECT_EQ(engine.activeScene().name(), "Level");
  EXPECT_EQ(engine.activeScene().buildIndex(), 2);
  EXPECT_EQ(engine.find("Menu root"), nullptr) << "the old scene is gone";
  EXPECT_FALSE(engine.scenes().loadScene("Nowhere"));
  EXPECT_FALSE(engine.scenes().loadScene(7));
}

TEST_F(SceneManagerTest, RequestsOfOneFrameLoadOnce) {
  EXPECT_TRUE(engine.scenes().loadScene("Menu"));
  // Index 1 is Menu again, so both requests mean the same scene and one build must serve them.
  EXPECT_TRUE(engine.scenes().loadScene(1));
  runFrames(3);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(engine.activeScene().name(), "Menu");
}

TEST_F(SceneManagerTest, BackgroundLoadReportsProgressAndHoldsActivation) {
  auto load = engine.scenes().loadSceneAsync("Level");
  // Cleared before any frame runs: the scene may then be built but not activated, and progress
  // waits at 0.9.
  load->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(load->progress(), 0.0f);
  runFrames(1);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  runFrames(10);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(engine.activeScene().name(), "") << "held";
  EXPECT_EQ(engine.find("Level root"), nullptr) << "a held scene is not searchable";
  load->allowSceneActivation = true;
  runFrames(1);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(engine.activeScene().name(), "Level");
  // Activation uses the scene that was held and does not build it a second time.
  EXPECT_EQ(builds, 1);
}

TEST_F(SceneManagerTest, ObjectsMarkedToSurviveOutliveLoads) {
  runFrames(1);
  ASSERT_TRUE(engine.scenes().loadSceneNow("Menu").ok());
  GameObject& keeper = engine.createObject("Keeper");
  keeper.addComponent<test::Recorder>(log, "keeper");
  engine.dontDestroyOnLoad(keeper);
  // The handle tells whether this very object is still alive; a lookup by name could also find a
  // new one.
  Handle<GameObject> handle(keeper);
  engine.scenes().loadScene("Level");
  runFrames(2);
  EXPECT_TRUE(handle.valid());
  EXPECT_EQ(engine.find("Keeper"), handle.get());
  EXPECT_EQ(std::count(log.begin(), log.end(), "keeper:destroy"), 0);
}

TEST_F(SceneManagerTest, AFailingBuilderKeepsTheRunningSceneAndReportsTheError) {
  std::string reported;
  engine.scenes().setOnLoadFailed(
      [&](const std::string& scene, const std::string& error) { reported = scene + ": " + error; });
  ASSERT_TRUE(engine.scenes().loadSceneNow("Menu").ok());
  failNext = true;
  // The builder runs in the next frame, too late for this call's return value to carry its error,
  // hence the callback.
  engine.scenes().loadScene("Level");
  runFrames(1);
  EXPECT_EQ(engine.activeScene().name(), "Menu");
  EXPECT_NE(engine.find("Menu root"), nullptr);
  EXPECT_EQ(engine.find("Level root", true), nullptr);
  EXPECT_EQ(reported, "Level: levels/bad.json: level 2: \"timeLimit\" is missing");
}

}  // namespace
}  // namespace bl
