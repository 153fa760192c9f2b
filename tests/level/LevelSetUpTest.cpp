// Level set-up: which level is played, where the vehicle starts, lighting by level, the level-3 intro, the minimap
// and the far clip, and damaged saves.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>

#include <sstream>

#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "tests/support/LevelFixture.h"

namespace bl::test {
namespace {

using LevelSetUpTest = LevelFixture;

// Each row starts the level afresh in the same fixture and checks objective, lights, rain, fog,
// sky and ambience together. Level 3 is the only row without an objective at the start, because
// its intro runs first. Level 11 stands for a level that has no lighting of its own, so whatever
// the scene had before must stay.
TEST_F(LevelSetUpTest, LightingFollowsTheLevelNumber) {
  enum class Light { Unchanged, Day, Night };
  struct Case {
    int level;
    bool objective;
    Light light;
    bool rain;
    // Compared directly with the scene's sky, so the null in the level 11 row also requires that a
    // freshly started scene has no sky until the set-up gives it one.
    const Material* sky;  // null: unchanged
  };
  const Case cases[] = {
      {1, true, Light::Day, false, daySky.get()},      {2, true, Light::Day, false, daySky.get()},
      {3, false, Light::Night, false, nightSky.get()}, {4, true, Light::Day, true, rainSky.get()},
      {5, true, Light::Night, true, rainSky.get()},    {6, true, Light::Day, false, daySky.get()},
      {7, true, Light::Night, false, nightSky.get()},  {8, true, Light::Day, false, daySky.get()},
      {9, true, Light::Night, false, nightSky.get()},  {10, true, Light::Day, true, rainSky.get()},
      {11, true, Light::Unchanged, false, nullptr},
  };
  // The table runs up to level 11, so the level count is raised to match; a stored level above the
  // count would be replaced by level 1, as the damaged-saves test shows.
  setup.levels = 11;
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    setup.level = c.level;
    GameConstant::sceneChange = 7;  // shows whether the set-up wrote it
    startLevel();
    EXPECT_EQ(active(level->dialogs.ObjectiveDialog), c.objective);
    if (c.objective) {
      EXPECT_EQ(level->dialogs.objectiveText->text(), "Objective " + std::to_string(c.level));
    }
    // Day levels write 0 and night levels write 1, so neither value alone could prove that nothing
    // was written. With the marker, level 4 gives 0, level 5 gives 1 and level 11 still gives 7.
    EXPECT_EQ(GameConstant::sceneChange, c.light == Light::Unchanged ? 7 : c.light == Light::Night ? 1 : 0);
    EXPECT_EQ(active(level->lighting.directionallight_day), c.light == Light::Day);
    EXPECT_EQ(active(level->lighting.directionalLight_night), c.light == Light::Night);
    EXPECT_EQ(playing(level->sounds.rainsound), c.rain);
    EXPECT_EQ(level->lighting.rainEffect->isPlaying(), c.rain);
    EXPECT_EQ(level->lighting.sceneEnvironment->settings().fog.enabled, c.rain);
    EXPECT_EQ(level->lighting.sceneEnvironment->sky().get(), c.sky);
    // The ambience clip goes with the day or night choice, so a level without that choice has no
    // expected clip to compare.
    if (c.light != Light::Unchanged) {
      EXPECT_EQ(level->sounds.GPSound->clip(),
                c.light == Light::Night ? level->sounds.GPSound2 : level->sounds.GPSound1);
      EXPECT_TRUE(playing(level->sounds.GPSound));
    }
    if (c.light == Light::Night) {
      EXPECT_FLOAT_EQ(level->sounds.GPSound->volume(), GameplayScript::kNightAmbienceVolume);
    }
  }
}

// Level 5 has both night ambience and rain in the lighting table, so one start shows that the
// sound preference silences the first and leaves the second alone.
TEST_F(LevelSetUpTest, AmbienceStaysSilentWithMusicOffButRainStillPlays) {
  PlayerPrefTags::isSoundOn = false;
  setup.level = 5;
  startLevel();
  EXPECT_FALSE(playing(level->sounds.GPSound));
  EXPECT_TRUE(playing(level->sounds.rainsound));
}

// The stored level and the vehicle together decide the level played. Levels 1, 3, 7 and 8 turn
// into level 2 for the vehicles numbered 5 and up that are tried here, while level 4 stays as
// stored even for vehicle 6. Everything placed in the scene must then follow the level played, not
// the stored one.
TEST_F(LevelSetUpTest, BigVehiclesPlayLevelTwoInsteadOfTheBusLevels) {
  struct Case {
    int stored;
    int vehicle;
    int played;
  };
  const Case cases[] = {
      {3, 6, 2}, {1, 5, 2}, {7, 9, 2}, {8, 5, 2},  // substituted
      {3, 4, 3}, {8, 3, 8}, {4, 6, 4}, {2, 9, 2},  // kept: vehicle 4 still plays the bus levels
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.stored) + " vehicle " + std::to_string(c.vehicle));
    setup.level = c.stored;
    setup.vehicle = c.vehicle;
    // Drops the pointer from the previous case, so a start that failed to set it could not pass on
    // the last level's values.
    level = nullptr;
    startLevel();
    EXPECT_EQ(level->levelNumber, c.played);
    // The substitution holds for this run only. The save must keep the player's own level, or
    // choosing a smaller vehicle later would not bring it back.
    EXPECT_EQ(store->getInt(keys::kCurrentLevel, 0), c.stored);
    EXPECT_TRUE(active(&child(level->levels.Modes[0], c.played - 1)));
    // Level objects are children counted from zero, so level 2 is child 1. Checking the other nine
    // catches a stored level left active beside its substitute, such as level 3 in the first case.
    for (int other = 1; other <= 10; ++other) {
      if (other != c.played) {
        EXPECT_FALSE(active(&child(level->levels.Modes[0], other - 1)));
      }
    }
    GameObject* driven = level->drivenVehicle();
    ASSERT_NE(driven, nullptr);
    // Vehicles 1 to 3 share the one bus object; from 4 up the number is a direct index into the
    // selection's list.
    EXPECT_EQ(driven, c.vehicle <= 3 ? bus : selection->Vehicles[c.vehicle].get());
    EXPECT_NEAR(glm::distance(driven->transform().position(), spawnPosition(0, c.played)), 0.0f, 1e-4f);
    // The expected heading is ten degrees for each level number, 20 for level 2 and 80 for level
    // 8, so a vehicle put at the wrong level's start fails on its angle as well as its position.
    EXPECT_NEAR(driven->transform().eulerAngles().y, static_cast<float>(c.played) * 10.0f, 1e-3f);
    // Depends on the level played: stored level 8 with vehicle 5 plays level 2 and must show no
    // logs, while vehicle 3 keeps level 8 and gets them.
    const bool woodLevel = c.played == 8;
    EXPECT_EQ(active(level->cargo.woodlogs), woodLevel);
    EXPECT_EQ(active(level->cargo.sidecollider_1truck), woodLevel);
    EXPECT_EQ(active(level->cargo.sidecollider_3truck), woodLevel);
  }
  const std::vector<std::string> events = analyticsEvents();
  // One event for each start, in the order of the table. The number sent is the level played: the
  // first case stores 3 but reports 2, and the fifth, with vehicle 4, reports 3.
  ASSERT_EQ(events.size(), std::size(cases));
  EXPECT_EQ(events[0], "User_Started_LevelNo_2");
  EXPECT_EQ(events[4], "User_Started_LevelNo_3");
}

// Until the objective is confirmed the clock stands still and the bus is kinematic, so neither
// time nor physics can move on while the player reads.
TEST_F(LevelSetUpTest, TheClockStartsFromTheLevelsLimitWhenTheObjectiveIsConfirmed) {
  setup.level = 6;
  startLevel();
  // Level 6 is entry 5 of the list. Zeroing it after the start would end up in the clock if the
  // limit were read again at confirmation.
  level->levels.levelTime[5] = 0.0f;  // only the value read at start counts
  EXPECT_FLOAT_EQ(level->totalTime, setup.timeLimit);
  EXPECT_FALSE(level->IsGameStarted);
  runFor(1.0);
  EXPECT_FLOAT_EQ(level->totalTime, setup.timeLimit);
  EXPECT_TRUE(body(bus).isKinematic());

  confirmObjective();
  EXPECT_TRUE(level->IsGameStarted);
  EXPECT_FALSE(active(level->dialogs.ObjectiveDialog));
  EXPECT_FALSE(body(bus).isKinematic());
  runFor(1.0);
  EXPECT_NEAR(level->totalTime, setup.timeLimit - 1.0f, 0.05f);
  // The driving controls come with the engine start, not with the objective.
  EXPECT_FALSE(active(level->hud.controls[0]));
}

// The intro hides the HUD canvas and holds back the objective while its camera rig is active; when
// it ends, the rig goes off and both of the others come on.
TEST_F(LevelSetUpTest, LevelThreeOpensWithItsIntroAndShowsTheObjectiveAfterIt) {
  setup.level = 3;
  setup.vehicle = 4;
  startLevel();
  GameObject& rig = child(level->levels.Modes_Anim_camears[0], 0);
  EXPECT_TRUE(rig.activeSelf());
  EXPECT_FALSE(active(level->hud.Canvas));
  EXPECT_FALSE(active(level->dialogs.ObjectiveDialog));
  // The night lighting is already in place during the intro, as the set-up does not wait for the
  // intro to end.
  EXPECT_EQ(GameConstant::sceneChange, 1);

  // The two waits bracket the end of the intro: it still runs at 6.2 seconds and is over by 6.4.
  runFor(6.2);
  EXPECT_TRUE(rig.activeSelf());
  runFor(0.2);
  EXPECT_FALSE(rig.activeSelf());
  EXPECT_TRUE(active(level->hud.Canvas));
  EXPECT_TRUE(active(level->dialogs.ObjectiveDialog));
  // This is a different field from the objectiveText used by the lighting test; the two names
  // differ only in the case of the first letter.
  EXPECT_EQ(level->dialogs.ObjectiveText->text(), "The truck is out of order. Go and help your fellow.");
}

// Both chapters are run in turn, so the normal size is checked as well as the wide one. The
// player's dot grows with the view, or it would be too small to see on the wider map.
TEST_F(LevelSetUpTest, ChapterOneWidensTheMinimap) {
  for (int chapter : {0, 1}) {
    setup.chapter = chapter;
    startLevel();
    const bool wide = chapter == 1;
    EXPECT_FLOAT_EQ(level->hud.Minimapcam->settings().orthographicSize, wide ? 147.89f : 60.0f);
    EXPECT_FLOAT_EQ(level->hud.playerdot[0]->transform().localScale().x, wide ? 140.274f : 1.0f);
    EXPECT_TRUE(active(level->levels.env[chapter]));
    // With two chapters, 1 - chapter is the other one, whose surroundings must stay off.
    EXPECT_FALSE(active(level->levels.env[1 - chapter]));
    EXPECT_TRUE(active(&child(level->levels.Modes[chapter], 0)));
    EXPECT_NEAR(glm::distance(bus->transform().position(), spawnPosition(chapter, 1)), 0.0f, 1e-4f);
  }
}

// The rows pin the edges: up to 256 MB gives 250, exactly 257 gives 1000, and 258 gives 600. The
// distance does not simply grow with the memory, so 257 needs its own row.
TEST_F(LevelSetUpTest, FarClipFollowsTheGraphicsMemory) {
  struct Case {
    int memoryMb;
    float farClip;
  };
  for (const Case& c : {Case{128, 250.0f}, Case{256, 250.0f}, Case{257, 1000.0f}, Case{258, 600.0f}}) {
    DeviceSettings settings;
    settings.headless = true;
    settings.graphicsMemoryMb = c.memoryMb;
    Device device(engine, settings);
    // The device must be in place before the level starts, since the far clip is chosen during the
    // set-up.
    engine.services().provide<Device>(&device);
    startLevel();
    EXPECT_FLOAT_EQ(level->vehicles.vehicleCam->getComponent<Camera>()->settings().farClip, c.farClip) << c.memoryMb;
    // The device lives only for this pass of the loop. The scene goes first, then the service
    // entry is cleared, so that nothing can reach the device after it is destroyed.
    engine.scenes().unloadAll();
    engine.services().provide<Device>(nullptr);
  }
}

// The stored level 2 and the testing level 6 differ on purpose, so the result shows which one was
// used. The chapter must also reach GameConstant, where later code reads it.
TEST_F(LevelSetUpTest, TheTestSwitchIgnoresTheStoredLevelAndSetsTheChapterForTheRun) {
  setup.istesting = true;
  setup.testingChapter = 1;
  setup.testingLevel = 6;
  setup.level = 2;
  startLevel();
  EXPECT_EQ(level->levelNumber, 6);
  EXPECT_EQ(GameConstant::currentChapter, 1);
  EXPECT_TRUE(active(level->levels.env[1]));
  EXPECT_TRUE(active(&child(level->levels.Modes[1], 5)));
}

TEST_F(LevelSetUpTest, DamagedSavesFallBackToTheirDefaults) {
  struct Case {
    int chapter;
    int level;
    int controls;
    int playedLevel;
    int playedChapter;
  };
  // Levels 0, 11 and -4 fall back to level 1. A bad chapter, 5 or -1, becomes chapter 0 but keeps
  // its valid level, so {5, 4} still plays level 4.
  const Case cases[] = {{0, 0, 1, 1, 0}, {0, 11, 2, 1, 0}, {0, -4, 3, 1, 0}, {5, 4, 0, 4, 0}, {-1, 2, 2, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("chapter " + std::to_string(c.chapter) + " level " + std::to_string(c.level));
    setup.chapter = c.chapter;
    // The level under test comes from the store entry written next, not from this field: the {5,
    // 4} case plays level 4 although this is 0.
    setup.level = 0;
    store->setInt(keys::kCurrentLevel, c.level);
    store->setInt(keys::kSelectedControls, c.controls);
    startLevel();
    EXPECT_EQ(level->levelNumber, c.playedLevel);
    EXPECT_EQ(GameConstant::currentChapter, c.playedChapter);
    EXPECT_TRUE(active(&child(level->levels.Modes[c.playedChapter], c.playedLevel - 1)));
    // Only a stored 2 selects the second scheme; 0, 1 and 3 all give the first. The corrected
    // number is also written back, so the save is repaired by the start.
    const int scheme = c.controls == 2 ? 2 : 1;
    EXPECT_EQ(level->currentControls(), scheme);
    EXPECT_EQ(store->getInt(keys::kSelectedControls, 0), scheme);
    EXPECT_TRUE(active(level->hud.controlsArr[scheme - 1]));
  }
}

TEST_F(LevelSetUpTest, PublishesItselfAtCreationAndLeavesNothingBehindItsScene) {
  startLevel();
  EXPECT_EQ(GameplayScript::gsh.get(), level);
  EXPECT_EQ(FinalSelectedBus::Sbh.get(), selection);
  // Unloading destroys both components, and their published handles must then report invalid
  // instead of pointing at freed objects.
  engine.scenes().unloadAll();
  EXPECT_FALSE(GameplayScript::gsh.valid());
  EXPECT_FALSE(FinalSelectedBus::Sbh.valid());
}

// A handle the builder forgot is named at creation, not discovered when a button or a sound does nothing.
TEST_F(LevelSetUpTest, CreationNamesEveryRequiredFieldLeftUnwired) {
  using ::testing::ElementsAre;
  using ::testing::IsEmpty;
  std::ostringstream lines;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(lines);
  // Added before the level starts, because the messages are written at creation.
  bl::log::get().sinks().push_back(sink);
  rewire = [](GameplayScript& g) {
    g.hud.TimeText = {};
    g.dialogs.LevelCompleteDialog = {};
    g.sounds.coinssound = {};
    g.levels.Modes[1] = {};
    g.hud.controls.clear();
    g.hud.mirror = {};                 // optional: found by its tag
    g.lighting.sceneEnvironment = {};  // optional: found in the scene
  };
  startLevel();
  // The sink writes into a local stream, so it must leave the shared logger before this test ends.
  bl::log::get().sinks().pop_back();
  // ElementsAre checks the order too, and the order is that of the groups in the script, not that
  // of the clearing above. The two optional fields must be absent, although they were emptied as
  // well.
  EXPECT_THAT(level->unwiredFields(), ElementsAre("levels.Modes[1]", "dialogs.LevelCompleteDialog", "hud.TimeText",
                                                  "hud.controls", "sounds.coinssound"));
  for (const char* field :
       {"levels.Modes[1]", "dialogs.LevelCompleteDialog", "hud.TimeText", "hud.controls", "sounds.coinssound"}) {
    EXPECT_NE(lines.str().find(std::string("GameplayScript: ") + field + " is not wired"), std::string::npos) << field;
  }

  // Without the hook the fixture's full wiring stands, so an empty list shows that the five names
  // came from the clearing alone.
  rewire = nullptr;
  startLevel();
  EXPECT_THAT(level->unwiredFields(), IsEmpty()) << "the fixture wires everything";
}

}  // namespace
}  // namespace bl::test
