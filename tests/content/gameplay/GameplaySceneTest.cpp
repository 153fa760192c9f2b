// The gameplay scene as the game builds it: what it wires, the nine vehicles, level substitution, bad level data,
// and a level driven through its own buttons and the player's axes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "content/gameplay/LevelCatalog.h"
#include "content/vehicles/VehicleCatalogue.h"
#include "missions/ParkingScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehiclekit/VehicleCamera.h"
#include "platform/vehiclekit/VehicleCameraConfig.h"
#include "platform/vehiclekit/VehicleController.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"
#include "tests/support/TempDir.h"
#include "vehicle/AllEngineSounds.h"
#include "vehicle/DashBoardControls.h"
#include "vehicle/FinalSelectedBus.h"
#include "world/SideStoneMatChange.h"
#include "world/WeatherSystem.h"

namespace bl::test {
namespace {

using content::LevelChoice;

// The object itself counts as below itself, so a lamp or sound that sits directly on the vehicle's
// root is accepted too.
bool isBelow(const GameObject& object, const GameObject& ancestor) {
  return object.transform().isChildOf(ancestor.transform()) || &object == &ancestor;
}

// Levels count from 1 but the spawn points are children counted from 0, so level 2 reads child 1.
// The level must be at least 1, because level 0 would wrap to a huge index.
glm::vec3 spawnOf(const GameplayScript& g, int chapter, int level) {
  return g.levels.modesSpawnpoints[static_cast<std::size_t>(chapter)]
      ->transform()
      .child(static_cast<std::size_t>(level - 1))
      .position();
}

// Adds nothing to the shared fixture. It gives these tests their suite name and serves as the base
// for the tests that write their own level files.
class GameplaySceneTest : public GameplaySceneFixture {};

TEST_F(GameplaySceneTest, WiresEveryChapterAndLevelOfTheLevelFiles) {
  // Chapter 1 is entered rather than chapter 0, so that a scene which simply left the first
  // chapter's world switched on would fail the checks below.
  ASSERT_TRUE(enter({.chapter = 1, .level = 2, .vehicle = 1}).ok());
  GameplayScript& g = level();
  ASSERT_EQ(g.levels.env.size(), 2u);
  for (const auto* list : {&g.levels.Modes, &g.levels.modesSpawnpoints, &g.levels.SpownPoint_3rdLevel,
                           &g.levels.SpownPoint_8rdLevel, &g.levels.Modes_Anim_camears}) {
    ASSERT_EQ(list->size(), 2u);
    for (const auto& entry : *list) EXPECT_TRUE(entry.valid());
  }
  EXPECT_TRUE(g.levels.env[1]->activeSelf()) << "the chosen chapter's world is on";
  EXPECT_FALSE(g.levels.env[0]->activeSelf());
  ASSERT_EQ(g.levels.levelTime.size(), 10u);
  ASSERT_EQ(g.levels.levelobj.size(), 10u);
  // Both chapters are walked, not only the one being played, because the levels of both are wired
  // into the script whichever was chosen.
  for (std::size_t chapter = 0; chapter < 2; ++chapter) {
    const Transform& modes = g.levels.Modes[chapter]->transform();
    ASSERT_EQ(modes.childCount(), 10u) << "chapter " << chapter;
    EXPECT_EQ(g.levels.modesSpawnpoints[chapter]->transform().childCount(), 10u);
    ASSERT_GE(g.levels.Modes_Anim_camears[chapter]->transform().childCount(), 1u) << "the level-3 intro rig";
    for (std::size_t i = 0; i < modes.childCount(); ++i) {
      int destinations = 0;
      const Transform& levelObject = modes.child(i);
      for (std::size_t k = 0; k < levelObject.childCount(); ++k) {
        const GameObject& bay = levelObject.child(k).gameObject();
        // A level object also holds children that are no bays, such as the "Missions" node looked
        // up below, so children without a parking script are passed over.
        if (bay.getComponent<ParkingScript>() == nullptr) continue;
        EXPECT_TRUE(bay.compareTag("Destination") || bay.compareTag("point")) << bay.tag();
        const Collider* trigger = bay.getComponent<Collider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger());
        // A level may have any number of "point" bays on the way, but exactly one "Destination".
        // None would leave this count at 0 and a duplicate would make it 2, and both fail.
        destinations += bay.compareTag("Destination") ? 1 : 0;
      }
      EXPECT_EQ(destinations, 1) << "chapter " << chapter << " level " << i + 1;
      EXPECT_NE(levelObject.find("Missions"), nullptr) << "room for the mission objects";
    }
  }
  // The level played is on, the others are off; the interface starts with the objective only.
  EXPECT_TRUE(g.levels.Modes[1]->transform().child(1).gameObject().activeSelf());
  // Children count from 0, so level 2 is child 1 and child 0 is level 1.
  EXPECT_FALSE(g.levels.Modes[1]->transform().child(0).gameObject().activeSelf());
  EXPECT_TRUE(g.dialogs.ObjectiveDialog->activeInHierarchy());
  // The list holds pointers to the handles, so that each handle can be checked as valid before it
  // is dereferenced for its active state.
  for (const auto* dialog :
       {&g.dialogs.pauseDialog, &g.dialogs.LevelFailDialog, &g.dialogs.LevelCompleteDialog, &g.dialogs.RateUsDialogue,
        &g.dialogs.RewardedVideoDialogue, &g.dialogs.RewardedVideoDialogue_health,
        &g.dialogs.RewardedVideoDialogue_cargofall, &g.dialogs.NotEnoughCash}) {
    ASSERT_TRUE(dialog->valid());
    EXPECT_FALSE((*dialog)->activeInHierarchy()) << (*dialog)->name();
  }
  EXPECT_EQ(g.hud.controls.size(), 2u);
  EXPECT_EQ(g.hud.controlsArr.size(), 2u);
  EXPECT_EQ(g.hud.handBrakToogle->transform().childCount(), 2u);
  // Vehicles 1 to 3 share one bus body and vehicles 4 to 9 have their own, which makes 1 + 6 = 7
  // dots.
  EXPECT_EQ(g.hud.playerdot.size(), 7u) << "one dot on the shared bus and one on each own vehicle";
  EXPECT_TRUE(g.hud.Minimapcam.valid());
  // Catches what the checks above do not name: a field the script itself reports as unwired fails
  // here, and the matcher prints the list.
  EXPECT_THAT(g.unwiredFields(), ::testing::IsEmpty());
}

TEST_F(GameplaySceneTest, EveryVehicleDrivesWithItsLampsSoundAndBusColliders) {
  for (int vehicle = 1; vehicle <= 9; ++vehicle) {
    SCOPED_TRACE("vehicle " + std::to_string(vehicle));
    // Each round loads the scene anew into the same engine, so the script, vehicle, dashboard and
    // camera have to be looked up again after this call and never carried over from the round
    // before.
    ASSERT_TRUE(enter({.chapter = 0, .level = 2, .vehicle = vehicle}).ok());
    GameplayScript& g = level();
    GameObject* driven = FinalSelectedBus::drivenVehicle();
    ASSERT_NE(driven, nullptr);
    EXPECT_TRUE(driven->activeInHierarchy());
    // Holds in both directions: vehicles 1 to 3 must drive the shared bus object, and vehicles 4
    // to 9 must drive some other object.
    EXPECT_EQ(driven == g.vehicles.BUS.get(), vehicle <= 3);
    // A tolerance rather than equality, because entering the level has already run two frames in
    // which the vehicle can settle.
    EXPECT_LT(glm::length(driven->transform().position() - spawnOf(g, 0, 2)), 0.5f)
        << "placed on level 2's spawn point";
    const auto* controller = driven->getComponent<VehicleController>();
    ASSERT_NE(controller, nullptr);
    // The kit must agree with the scene about which vehicle is driven, since the tests that follow
    // reach the vehicle through the kit.
    EXPECT_EQ(kit.drivenVehicle(), controller);
    // Built from the one catalogue the garage shows.
    const content::CatalogueVehicle& entry = content::catalogueVehicle(vehicle);
    EXPECT_EQ(controller->tuning().massKg, entry.tuning.massKg);
    EXPECT_EQ(controller->tuning().topSpeedKmh, entry.tuning.topSpeedKmh);
    if (vehicle > 3) {  // the shared bus body's camera is FinalSelectedBus's per look
      const auto* framing = driven->getComponent<VehicleCameraConfig>();
      ASSERT_NE(framing, nullptr);
      EXPECT_EQ(framing->distance(), entry.camera.distance);
      EXPECT_EQ(driven->name(), entry.name);
    }
    std::vector<Collider*> colliders;
    driven->getComponentsInChildren(colliders);
    bool busTagged = false;
    bool carTagged = false;
    // Both tags are gathered over all colliders of the vehicle, since the two may sit on different
    // child objects. A vehicle that carried only one of them would be missed by half of the
    // hazards.
    for (const Collider* c : colliders) {
      busTagged = busTagged || c->gameObject().compareTag("Bus");
      carTagged = carTagged || c->gameObject().compareTag("Car");
    }
    EXPECT_TRUE(busTagged) << "bays, water and pedestrians look for \"Bus\"";
    EXPECT_TRUE(carTagged) << "landslides and rock strikes look for \"Car\"";
    // The dashboard found this vehicle's own lamps by their tags.
    const auto* dashboard = engine.findObjectOfType<DashBoardControls>();
    ASSERT_NE(dashboard, nullptr);
    // A valid handle is not enough: with several vehicles in one scene, a search by tag could find
    // another vehicle's lamp, so each lamp must lie in the driven vehicle's own hierarchy.
    for (const Handle<GameObject>* lamp :
         {&dashboard->LeftIndicator, &dashboard->rightIndicator, &dashboard->frontLight}) {
      ASSERT_TRUE(lamp->valid());
      EXPECT_TRUE(isBelow(**lamp, *driven)) << (*lamp)->name();
    }
    const auto* sounds = engine.findObjectOfType<AllEngineSounds>();
    ASSERT_NE(sounds, nullptr);
    bool ownSound = false;
    // The handle is tested before it is dereferenced, so empty entries in the list are skipped.
    // One sound under the driven vehicle is enough, as the list can also hold those of other
    // vehicles.
    for (const auto& sound : sounds->engineSounds) ownSound = ownSound || (sound && isBelow(*sound, *driven));
    EXPECT_TRUE(ownSound);
    const auto* camera = engine.findObjectOfType<VehicleCamera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->target(), driven);
  }
}

TEST_F(GameplaySceneTest, LevelThreeWithAnOwnVehiclePlaysLevelTwoAndKeepsTheStoredLevel) {
  // Vehicle 6 has its own body, so level 3 is replaced by level 2. The script then reports 2,
  // child 1 is active, child 2 is not, and the vehicle stands on level 2's spawn point, while the
  // store still says 3.
  ASSERT_TRUE(enter({.chapter = 0, .level = 3, .vehicle = 6}).ok());
  GameplayScript& g = level();
  EXPECT_EQ(g.levelNumber, 2);
  EXPECT_EQ(store->getInt(keys::kCurrentLevel, 0), 3);
  EXPECT_TRUE(g.levels.Modes[0]->transform().child(1).gameObject().activeSelf());
  EXPECT_FALSE(g.levels.Modes[0]->transform().child(2).gameObject().activeSelf());
  EXPECT_LT(glm::length(FinalSelectedBus::drivenVehicle()->transform().position() - spawnOf(g, 0, 2)), 0.5f);
}

// Headless, nothing reads a renderer's triangles, so the merged world meshes stay recipes; the scenery's boxes are
// static collision objects (no body to step), still in the world for the vehicles and the rays.
TEST_F(GameplaySceneTest, HeadlessBuildsNoWorldMeshesAndTheSceneryIsStatic) {
  for (int chapter : {0, 1}) {
    SCOPED_TRACE("chapter " + std::to_string(chapter));
    ASSERT_TRUE(enter({.chapter = chapter, .level = 1, .vehicle = 1}).ok());
    runFor(1.0);
    int merged = 0;
    int builtMerged = 0;
    int sceneryBoxes = 0;
    const BoxCollider* probe = nullptr;
    engine.activeScene().forEachObject([&](GameObject& o) {
      // A static renderer with a mesh counts as merged scenery. The mesh is only asked whether it
      // is built, because reading its triangles here could itself cause the build that the test
      // rules out.
      if (const auto* r = o.getComponent<MeshRenderer>(); r != nullptr && r->isStatic() && r->mesh()) {
        ++merged;
        builtMerged += r->mesh()->isBuilt() ? 1 : 0;
      }
      // Only the two kinds of scenery cell go on to the collider checks; the mesh count above has
      // already taken in the other objects.
      if (o.name() != "Solid Cell" && o.name() != "Camera Cell") return;
      EXPECT_EQ(o.getComponent<Rigidbody>(), nullptr) << o.name();
      std::vector<BoxCollider*> boxes;
      o.getComponents(boxes);
      for (const BoxCollider* box : boxes) {
        ++sceneryBoxes;
        EXPECT_TRUE(box->isInWorld());
        EXPECT_EQ(box->attachedRigidbody(), nullptr);
        // Keeps the first solid box found as the place to aim the ray below. Camera cells are not
        // used for it.
        if (probe == nullptr && o.name() == "Solid Cell") probe = box;
      }
    });
    EXPECT_GT(merged, 10);
    EXPECT_EQ(builtMerged, 0);
    EXPECT_GT(sceneryBoxes, 10);
    ASSERT_NE(probe, nullptr);
    // The ray starts 200 above the box's centre and runs 400 straight down, so it ends 200 below
    // it and must cross the box. Something higher may be hit first, which is why a hit on any
    // collider is accepted.
    const glm::vec3 top = probe->transform().transformPoint(probe->center()) + glm::vec3(0, 200, 0);
    const auto hit = physics.raycast(top, {0, -1, 0}, 400.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NE(hit->collider, nullptr);
  }
}

TEST_F(GameplaySceneTest, NightLevelsLightTheWindowsAndDayLevelsDoNot) {
  // Levels 5 and 7 are here next to 3 so that a night with rain and a second dry night are both
  // covered, against two day levels.
  const struct {
    int level;
    bool night;
  } cases[] = {{1, false}, {3, true}, {4, false}, {5, true}, {7, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    ASSERT_TRUE(enter({.chapter = 0, .level = c.level, .vehicle = 1}).ok());
    const Material* windows = nullptr;
    engine.activeScene().forEachObject([&](GameObject& o) {
      // Stops looking at further renderers once a material named "windows" is found, so one such
      // material stands for the whole world.
      if (const auto* r = o.getComponent<MeshRenderer>(); r != nullptr && windows == nullptr) {
        for (const auto& m : r->materials()) {
          if (m && m->name() == "windows") windows = m.get();
        }
      }
    });
    ASSERT_NE(windows, nullptr);
    // The length turns the emission colour into one number: any channel above zero means lit, and
    // black gives exactly 0.
    EXPECT_EQ(glm::length(windows->emission) > 0.0f, c.night);
  }
}

// The weather the scene applies and the roadside's materials agree with the lighting of the level being played, in
// every level of both chapters (and the level an own vehicle plays instead of a bus level).
TEST_F(GameplaySceneTest, TheWeatherAndTheRoadsideFollowTheLevelsLighting) {
  enum Light { Day, Night, Rain, NightRain };
  // One entry for each level, read as rows[level - 1], so level 5 is rows[4], NightRain. Both
  // chapters use the same row, so a change to the lighting of one chapter only would need a second
  // table.
  const Light rows[] = {Day, Day, Night, Rain, NightRain, Day, Night, Day, Night, Rain};
  struct Case {
    int chapter, level, vehicle;
    Light light;
  };
  std::vector<Case> cases;
  for (int chapter : {0, 1}) {
    for (int level = 1; level <= 10; ++level) cases.push_back({chapter, level, 1, rows[level - 1]});
  }
  // Row 3 says Night, but an own vehicle plays level 2 in its place, so the expected light is that
  // of row 2, Day. A scene that lit itself by the stored level would fail here.
  cases.push_back({0, 3, 5, Day});  // plays level 2
  for (const Case& c : cases) {
    SCOPED_TRACE("chapter " + std::to_string(c.chapter) + " level " + std::to_string(c.level) + " vehicle " +
                 std::to_string(c.vehicle));
    ASSERT_TRUE(enter({.chapter = c.chapter, .level = c.level, .vehicle = c.vehicle}).ok());
    runFrames(2);
    const auto* weather = engine.findObjectOfType<WeatherSystem>();
    ASSERT_NE(weather, nullptr) << "activated once its presets are filled";
    ASSERT_GE(weather->weathers.size(), 3u);
    const Weather& applied = weather->weathers[WeatherSystem::kAppliedPreset];
    // The four kinds of light are split into two questions, dark or not and wet or not, because
    // different parts of the scene answer them separately. NightRain is yes to both.
    const bool night = c.light == Night || c.light == NightRain;
    const bool rain = c.light == Rain || c.light == NightRain;
    // The preset has one type only, so a rainy night counts as Rainy and not as Night. Its
    // darkness is then checked through sceneChange, which is 1 for both kinds of night.
    EXPECT_EQ(applied.weatherType == WeatherType::Rainy, rain);
    EXPECT_EQ(applied.weatherType == WeatherType::Night, c.light == Night);
    EXPECT_EQ(GameConstant::sceneChange, night ? 1 : 0);
    const auto* environment = engine.findObjectOfType<SceneEnvironment>();
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->settings().sky, applied.skybox) << "the scene's sky is the preset's";
    EXPECT_EQ(environment->settings().ambient.sky, glm::vec3(applied.skyGradient));
    EXPECT_EQ(environment->settings().ambient.ground, glm::vec3(applied.groundGradient));
    ASSERT_TRUE(weather->Rain);
    // The rain object must follow the weather in both directions, so a dry level that left it
    // switched on fails as well.
    EXPECT_EQ(weather->Rain->activeInHierarchy(), rain);

    int roadside = 0;
    int shownAtNight = 0;
    engine.activeScene().forEachObject([&](GameObject& o) {
      const auto* renderer = o.getComponent<MeshRenderer>();
      // Objects that are switched off are left out, since their materials need not have been
      // changed.
      if (o.getComponent<SideStoneMatChange>() == nullptr || renderer == nullptr || !o.activeInHierarchy()) return;
      ++roadside;
      // Only the first material slot is compared, with the first night material. The count must
      // then be either every roadside object or none, so a level where only some of them switched
      // fails whether it is day or night.
      if (renderer->materials()[0] == o.getComponent<SideStoneMatChange>()->nightMat[0]) ++shownAtNight;
    });
    EXPECT_GT(roadside, 0) << "kerbs, posts and signs switch as whole batches";
    EXPECT_EQ(shownAtNight, night ? roadside : 0);
  }
}

// A chapter file with one field spoilt, next to a good chapter 1.
class BadLevelDataTest : public GameplaySceneTest {
 protected:
  TempDir assets;
  // The text is pasted in unparsed as the second level, after a sound first one, so every error
  // has to name level 2. The stream is a temporary that closes at the end of the statement, so the
  // file is complete before a load reads it.
  void writeChapter0(const std::string& levelTwo) {
    std::filesystem::create_directories(assets.path() / "levels");
    std::ofstream(assets.path() / "levels/chapter0.json")
        << R"({"chapter": 0, "environment": {"name": "Test", "size": [200, 200], "roads": [{"points": [[0, -90], [0, 90]], "width": 14}]},
              "levels": [{"timeLimit": 60, "objective": "Go.", "spawn": {"position": [3.5, 0, -60]},
                          "destination": {"position": [3.5, 0, 40]}, "route": [[3.5, -60], [3.5, 40]]}, )"
        << levelTwo << "]}";
  }
};

TEST_F(BadLevelDataTest, StopsTheLoadNamingTheFileTheLevelAndTheFieldAndWritesNothing) {
  // Loading stops at the first bad field, so a row may leave out whatever comes after it: the row
  // with "soon" has no spawn and still reports only the time limit. The bound of 100 is half of
  // the 200 metre ground. The number 1e39 is finite as a double but too large for a float, 1e38
  // fits a float but lies far off the ground, and 1e400 overflows while the text is still being
  // parsed.
  const struct {
    const char* level;
    const char* message;
  } cases[] = {
      {R"({"objective": "Go.", "spawn": {"position": [3.5, 0, -60]}, "destination": {"position": [3.5, 0, 40]}, "route": [[3.5, -60], [3.5, 40]]})",
       R"(levels/chapter0.json: level 2: "timeLimit" is missing)"},
      {R"({"timeLimit": "soon", "objective": "Go."})",
       R"(levels/chapter0.json: level 2: "timeLimit" must be a number)"},
      {R"({"timeLimit": 60, "objective": "Go.", "spawn": {"position": [3.5, 0, -60]}, "route": [[3.5, -60], [3.5, 40]]})",
       R"(levels/chapter0.json: level 2: "destination" is missing)"},
      // Numbers a build would spend minutes or gigabytes on, or that read as infinity.
      {R"({"timeLimit": 1e39, "objective": "Go."})",
       R"(levels/chapter0.json: level 2: "timeLimit" must be a finite number)"},
      {R"({"timeLimit": 60, "objective": "Go.", "spawn": {"position": [1e7, 0, -60]}})",
       R"(levels/chapter0.json: level 2: "spawn": "position" must lie within the ground (x and z within 100 and 100 metres of the centre, y within 100))"},
      {R"({"timeLimit": 60, "objective": "Go.", "spawn": {"position": [3.5, 0, -60]}, "destination": {"position": [3.5, 0, 40]}, "route": [[3.5, -60], [1e38, 40]]})",
       R"(levels/chapter0.json: level 2: "route[1]" must lie within the ground (x and z within 100 and 100 metres of the centre))"},
      {R"({"timeLimit": 1e400})", R"(levels/chapter0.json: level 2: "timeLimit": number overflow parsing '1e400')"},
  };
  // Registering once is enough, although no file exists yet: the level files are read at each
  // load, so every row gets the text just written for it.
  content::registerGameplayScene(engine, {.assetsDir = assets.path()}, 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    writeChapter0(c.level);
    // Counted before the load and compared after it. A failed build must not leave behind half of
    // a level's keys.
    const int keysBefore = static_cast<int>(store->pendingCount());
    // Copied as a string before the load, so the comparison afterwards does not depend on the
    // scene object still being the same one.
    const std::string running = engine.activeScene().name();
    const Status loaded = engine.scenes().loadSceneNow(content::kGameplaySceneName);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(), c.message);
    EXPECT_EQ(engine.activeScene().name(), running) << "the running scene stays";
    EXPECT_EQ(static_cast<int>(store->pendingCount()), keysBefore) << "building wrote to the store";
  }
}

TEST_F(BadLevelDataTest, AStopRequestDuringTheBuildGivesItUpAndKeepsTheRunningScene) {
  writeChapter0(R"({"timeLimit": 60, "objective": "Go.", "spawn": {"position": [3.5, 0, -60]},
                    "destination": {"position": [3.5, 0, 40]}, "route": [[3.5, -60], [3.5, 40]]})");
  // Yes from the tenth question on: the build is past the level files and inside the world.
  int asked = 0;
  bool stop = true;
  // The callback holds both locals by reference, so a load through this registration must happen
  // inside this test. While stop is false the && ends early and the counter stands still. The
  // tenth question is the first to get a yes, and one more after it makes the expected 11.
  content::registerGameplayScene(
      engine, {.assetsDir = assets.path(), .stopRequested = [&] { return stop && ++asked >= 10; }}, 2);
  const std::string running = engine.activeScene().name();
  const Status loaded = engine.scenes().loadSceneNow(content::kGameplaySceneName);
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error(), content::kGameplayBuildStopped);
  EXPECT_EQ(engine.activeScene().name(), running);
  EXPECT_EQ(asked, 11) << "asked once more after the world gave up, and no more";

  // Never asked to stop, the same files build.
  stop = false;
  // The same registration is used again, which shows that a build given up halfway does not stand
  // in the way of the next one.
  EXPECT_TRUE(engine.scenes().loadSceneNow(content::kGameplaySceneName).ok());
}

TEST_F(GameplaySceneTest, ALevelIsPlayedThroughItsButtonsAndThePlayersAxes) {
  ASSERT_TRUE(enter({.chapter = 0, .level = 2, .vehicle = 1}).ok());
  GameplayScript& g = level();
  VehicleController& bus = *kit.drivenVehicle();
  const glm::vec3 start = bus.transform().position();

  // Before the engine runs the throttle does nothing.
  click(*g.dialogs.ObjectiveDialog, "Card/OK Button");
  ASSERT_TRUE(g.IsGameStarted);
  // The axis stays at 1 until it is set again. The vehicle must ignore it now, and the same held
  // throttle is what moves it once the engine has been started.
  input.virtualInput().setAxis(Axis::Throttle, 1.0f);
  runFor(2.0);
  EXPECT_LT(glm::length(bus.transform().position() - start), 0.5f) << "drove before the engine was started";

  const auto* dashboard = engine.findObjectOfType<DashBoardControls>();
  // An empty path clicks the given object itself instead of a child of it.
  click(*dashboard->engineStarUi, "");
  EXPECT_FALSE(dashboard->engineStarUi->activeInHierarchy());
  EXPECT_FALSE(bus.rigidbody()->isKinematic());
  runFor(4.0);
  // The way travelled is projected on the vehicle's forward direction, so rolling backwards gives
  // a negative number and sliding sideways gives about 0. Neither can pass for driving.
  const glm::vec3 ahead = bus.transform().position() - start;
  EXPECT_GT(glm::dot(ahead, bus.transform().forward()), 5.0f) << "the throttle drives forwards";

  // The gear button turns the same throttle into reverse.
  input.virtualInput().setAxis(Axis::Throttle, 0.0f);
  // Braking first takes off the forward speed. Without it, the vehicle might still be rolling
  // forwards when its speed is read after four seconds of reverse.
  input.virtualInput().setAxis(Axis::Brake, 1.0f);
  runFor(3.0);
  input.virtualInput().setAxis(Axis::Brake, 0.0f);
  click(g.hud.GearButton->gameObject(), "");
  EXPECT_FALSE(g.isForwardGear());
  input.virtualInput().setAxis(Axis::Throttle, 1.0f);
  runFor(4.0);
  EXPECT_LT(bus.forwardSpeedKmh(), -2.0f) << "reverse gear drives backwards";
  input.virtualInput().reset();
}

TEST_F(GameplaySceneTest, KeysPressTheButtonsThatAreShowing) {
  ASSERT_TRUE(enter({.chapter = 0, .level = 2, .vehicle = 1}).ok());
  GameplayScript& g = level();
  // The same key has two meanings in this test: here it presses the objective's button, and
  // further down it resumes from the pause dialog. What it does depends on which button is
  // showing, so the order of these presses matters.
  input.virtualInput().press(Action::Confirm);
  runFrames(2);
  EXPECT_TRUE(g.IsGameStarted) << "Enter confirms the objective";
  input.virtualInput().press(Action::Pause);
  runFrames(2);
  EXPECT_TRUE(g.dialogs.pauseDialog->activeInHierarchy());
  input.virtualInput().press(Action::Confirm);
  runFrames(2);
  EXPECT_FALSE(g.dialogs.pauseDialog->activeInHierarchy()) << "Enter resumes";
  const auto* dashboard = engine.findObjectOfType<DashBoardControls>();
  input.virtualInput().press(Action::IndicatorLeft);
  runFrames(2);
  EXPECT_TRUE(dashboard->LeftIndicator->activeSelf());
  // One key works both faces of the indicator button, so the second press has to find the face
  // that the first one brought up.
  input.virtualInput().press(Action::IndicatorLeft);
  runFrames(2);
  EXPECT_FALSE(dashboard->LeftIndicator->activeSelf()) << "the second press shows the stop face's effect";
}

TEST_F(GameplaySceneTest, PauseAndBackKeysResumeAsWellAsPause) {
  for (const Action key : {Action::Pause, Action::Back}) {
    SCOPED_TRACE(std::string(actionName(key)));
    ASSERT_TRUE(enter({.chapter = 0, .level = 2, .vehicle = 1}).ok());
    GameplayScript& g = level();
    click(*g.dialogs.ObjectiveDialog, "Card/OK Button");
    // Two rounds, because a key that pauses and resumes once could still leave something behind
    // that stops it from pausing again.
    for (int round = 0; round < 2; ++round) {
      input.virtualInput().press(key);
      runFrames(2);
      EXPECT_TRUE(g.dialogs.pauseDialog->activeInHierarchy());
      EXPECT_FLOAT_EQ(engine.time().timeScale(), GameplayScript::kPausedTimeScale);
      input.virtualInput().press(key);
      runFrames(2);
      EXPECT_FALSE(g.dialogs.pauseDialog->activeInHierarchy()) << "the second press resumes";
      EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    }
  }
}

TEST_F(GameplaySceneTest, TheHandbrakeButtonAndItsKeyReachTheSameState) {
  struct State {
    bool frozen;
    bool engagedFace;
    bool releasedFace;
    // Lets the three flags be compared as one value, so a state where the vehicle is held but the
    // button shows the wrong face cannot slip through.
    bool operator==(const State&) const = default;
  };
  struct Way {
    const char* name;
    bool key;
  };
  for (const Way way : {Way{"button", false}, Way{"Space", true}}) {
    SCOPED_TRACE(way.name);
    ASSERT_TRUE(enter({.chapter = 0, .level = 2, .vehicle = 1}).ok());
    GameplayScript& g = level();
    click(*g.dialogs.ObjectiveDialog, "Card/OK Button");
    const auto* dashboard = engine.findObjectOfType<DashBoardControls>();
    click(*dashboard->engineStarUi, "");
    const Rigidbody& body = *kit.drivenVehicle()->rigidbody();
    const Transform& toggle = g.hud.handBrakToogle->transform();
    // Reads the body and both faces anew at each call. Child 0 is the released face and child 1
    // the engaged one.
    auto state = [&] {
      return State{body.isKinematic(), toggle.child(1).gameObject().activeSelf(),
                   toggle.child(0).gameObject().activeSelf()};
    };
    auto pull = [&] {
      if (way.key) {
        input.virtualInput().press(Action::Handbrake);
        runFrames(2);
      } else {
        // The two faces take turns, so the click has to go to the one now showing: child 0 while
        // released, child 1 while engaged. The key needs no such choice.
        const Transform& face = toggle.child(toggle.child(0).gameObject().activeSelf() ? 0 : 1);
        click(face.gameObject(), "");
      }
    };
    // The extra brackets around State are needed: the preprocessor does not treat braces as
    // grouping, so the commas inside would split the macro's arguments.
    ASSERT_EQ(state(), (State{false, false, true}));
    pull();
    EXPECT_EQ(state(), (State{true, true, false})) << "on: the vehicle held, the button shows it";
    pull();
    EXPECT_EQ(state(), (State{false, false, true})) << "off again";
  }
}

TEST_F(GameplaySceneTest, KeysDoNotPressButtonsUnderADialog) {
  ASSERT_TRUE(enter({.chapter = 0, .level = 2, .vehicle = 1}).ok());
  GameplayScript& g = level();
  click(*g.dialogs.ObjectiveDialog, "Card/OK Button");
  click(*engine.findObjectOfType<DashBoardControls>()->engineStarUi, "");
  // Pauses through the script itself, so the three keys pressed next are the only key input in
  // this test and nothing else can explain a change.
  g.pauseButtonClicked();
  runFrames(2);
  // All three are pressed before any frame runs. Each has its own visible effect, namely a held
  // body, reverse gear or a lit left lamp, so the checks below can tell which one got through.
  for (const Action key : {Action::Handbrake, Action::Gear, Action::IndicatorLeft}) input.virtualInput().press(key);
  runFrames(2);
  EXPECT_FALSE(kit.drivenVehicle()->rigidbody()->isKinematic());
  EXPECT_TRUE(g.isForwardGear());
  EXPECT_FALSE(engine.findObjectOfType<DashBoardControls>()->LeftIndicator->activeSelf());
}

TEST_F(GameplaySceneTest, TheDashboardSlideCompletesWhilePaused) {
  ASSERT_TRUE(enter({.chapter = 0, .level = 2, .vehicle = 1}).ok());
  GameplayScript& g = level();
  auto* dashboard = engine.findObjectOfType<DashBoardControls>();
  // The resting place is measured, not written down as a number, so a new layout of the dashboard
  // does not break the test.
  const float shownX = g.hud.sliding_menu->transform().localPosition().x;
  dashboard->PlayoutANim();
  // A few frames let the slide begin before the pause, so what is tested is a slide caught midway
  // and not one started while paused.
  runFrames(3);
  g.pauseButtonClicked();
  runFor(1.0);
  const float hiddenX = g.hud.sliding_menu->transform().localPosition().x;
  EXPECT_LT(hiddenX, 0.0f) << "slid out to its tab";
  dashboard->PlayinANim();
  runFor(1.0);
  EXPECT_FLOAT_EQ(g.hud.sliding_menu->transform().localPosition().x, shownX) << "and back in, paused all along";
}

TEST_F(GameplaySceneTest, EveryDialogDimsAndBlocksTheWholeScreenBeneathIt) {
  ASSERT_TRUE(enter({.chapter = 0, .level = 2, .vehicle = 1}).ok());
  GameplayScript& g = level();
  click(*g.dialogs.ObjectiveDialog, "Card/OK Button");
  click(*engine.findObjectOfType<DashBoardControls>()->engineStarUi, "");
  // The whole virtual screen. The backdrop is compared with it exactly, so even a thin uncovered
  // margin fails.
  const Rect screen{0.0f, 0.0f, 1280.0f, 720.0f};
  for (const Handle<GameObject>* dialog :
       {&g.dialogs.pauseDialog, &g.dialogs.LevelFailDialog, &g.dialogs.LevelCompleteDialog, &g.dialogs.RateUsDialogue,
        &g.dialogs.RewardedVideoDialogue, &g.dialogs.NotEnoughCash}) {
    GameObject& d = **dialog;
    SCOPED_TRACE(d.name());
    // Each dialog is switched on directly, without playing up to it, and off again at the end of
    // the round. Left on, it could take the taps meant for the next one.
    d.setActive(true);
    const auto* backdrop = d.getComponent<Image>();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_GT(backdrop->colour().a, 0.3f) << "dims";
    EXPECT_LT(backdrop->colour().a, 1.0f) << "and lets the level show through";
    EXPECT_EQ(d.getComponent<RectTransform>()->screenRect(), screen);
    // Every corner and edge of the screen, and every control beneath, is the dialog's.
    for (const glm::vec2 at : {glm::vec2(2, 2), glm::vec2(1278, 2), glm::vec2(2, 718), glm::vec2(1278, 718),
                               glm::vec2(640, 4), g.hud.PauseButton->getComponent<RectTransform>()->screenCenter(),
                               g.hud.handBrakToogle->getComponent<RectTransform>()->screenCenter()}) {
      const GameObject* hit = ui.raycast(at);
      ASSERT_NE(hit, nullptr);
      // The backdrop and anything inside the dialog, such as its card or a button, are equally
      // good answers; only a hit outside the dialog's hierarchy fails.
      EXPECT_TRUE(hit == &d || hit->transform().isChildOf(d.transform()))
          << hit->name() << " at " << at.x << ", " << at.y;
    }
    d.setActive(false);
  }
}

TEST_F(GameplaySceneTest, TheRatePromptOpensOverTheCompleteDialogOfLevelThreeOnly) {
  for (const int levelNumber : {2, 3}) {
    SCOPED_TRACE("level " + std::to_string(levelNumber));
    // Finishing a level pays into this balance and the store lasts over both rounds. Without the
    // reset, level 3 would end with level 2's payment added to its own 300.
    store->setInt(keys::kXp, 0);
    ASSERT_TRUE(enter({.chapter = 0, .level = levelNumber, .vehicle = 1}).ok());
    GameplayScript& g = level();
    runFor(8.0);  // past the level-3 intro
    g.GameComplete();
    runFor(5.0);
    EXPECT_TRUE(g.dialogs.LevelCompleteDialog->activeInHierarchy());
    EXPECT_EQ(g.dialogs.RateUsDialogue->activeInHierarchy(), levelNumber == 3);
    // Level 2 has no prompt to dismiss, so its round ends here.
    if (levelNumber != 3) continue;
    click(*g.dialogs.RateUsDialogue, "Card/Not Now Button");
    runFor(3.0);
    EXPECT_FALSE(g.dialogs.RateUsDialogue->activeInHierarchy());
    EXPECT_TRUE(g.dialogs.LevelCompleteDialog->activeInHierarchy()) << "the player ends on the complete dialog";
    EXPECT_EQ(store->getInt(keys::kXp, 0), 300) << "dismissing the prompt pays nothing more";
  }
}

TEST_F(GameplaySceneTest, DoubleCashPaysOncePerCompleteDialog) {
  store->setInt(keys::kXp, 0);
  ASSERT_TRUE(enter({.chapter = 0, .level = 2, .vehicle = 1}).ok());
  GameplayScript& g = level();
  g.GameComplete();
  runFor(0.5);
  Transform* button = g.dialogs.LevelCompleteDialog->transform().find("Card/Double Cash Button");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->gameObject().activeInHierarchy());
  // Five presses where one would do: had each of them paid, the balance would be 300 + 5 * 300 =
  // 1800 and not 600.
  for (int press = 0; press < 5; ++press) {
    pointer.click(button->gameObject());
    runFrames(2);
    EXPECT_FALSE(button->gameObject().activeSelf()) << "the button hides once pressed";
  }
  runFor(4.0);
  EXPECT_EQ(store->getInt(keys::kXp, 0), 600) << "the level's 300 and one double";
  // The figure shown must agree with the stored balance, so paying correctly but showing the old
  // total fails too.
  EXPECT_EQ(g.dialogs.totalxpText->text(), "600");
}

TEST_F(GameplaySceneTest, TheBackKeyWaitsForTheLevelThreeIntroThatHidesTheCanvas) {
  // Vehicle 1 is needed here, since an own vehicle would play level 2 in place of level 3 and
  // there would be no intro to wait for.
  ASSERT_TRUE(enter({.chapter = 0, .level = 3, .vehicle = 1}).ok());
  GameplayScript& g = level();
  ASSERT_FALSE(g.hud.Canvas->activeSelf()) << "the fly-over runs";
  input.virtualInput().press(Action::Back);
  runFrames(2);
  // Checked together with the dialog, because a pause that changed only the time scale would
  // freeze the intro with no visible button to resume it.
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f) << "paused behind the hidden canvas";
  EXPECT_FALSE(g.dialogs.pauseDialog->activeSelf());

  runFor(7.0);  // the intro lasts 6.3 s of game time
  EXPECT_TRUE(g.hud.Canvas->activeSelf());
  EXPECT_TRUE(g.dialogs.ObjectiveDialog->activeInHierarchy());
  // The same key that was ignored during the intro must work now, so this also shows that the
  // earlier press was dropped for good and not kept for later.
  input.virtualInput().press(Action::Back);
  runFrames(2);
  EXPECT_TRUE(g.dialogs.pauseDialog->activeInHierarchy()) << "after the intro the back key pauses";
  click(*g.dialogs.pauseDialog, "Card/Resume Button");
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
}

TEST_F(GameplaySceneTest, TheDashboardTabsFollowTheAutomaticSlideOut) {
  ASSERT_TRUE(enter({.chapter = 0, .level = 2, .vehicle = 1}).ok());
  GameplayScript& g = level();
  const auto* dashboard = engine.findObjectOfType<DashBoardControls>();
  ASSERT_NE(dashboard, nullptr);
  const Transform& menu = dashboard->SlidingMenu->transform();
  const float inX = menu.localPosition().x;
  // Confirming the objective is what starts the wait before the automatic slide, so the resting
  // position has to be read before this click.
  click(*g.dialogs.ObjectiveDialog, "Card/OK Button");
  EXPECT_TRUE(dashboard->OutButton->activeInHierarchy());
  EXPECT_FALSE(dashboard->InButton->activeSelf());

  // The 3 s wait leaves 0.6 s for the slide itself, enough for the menu to be well away from its
  // resting place when it is measured.
  runFor(3.6);  // the menu slides out 3 s after the objective
  EXPECT_LT(menu.localPosition().x, inX - 50.0f);
  EXPECT_TRUE(dashboard->InButton->activeInHierarchy()) << "the tab to bring the menu back shows";
  EXPECT_FALSE(dashboard->OutButton->activeSelf());

  // Exactly one press is allowed. If the tabs had not followed the automatic slide, the one
  // showing would still be the tab that sends the menu out, and the player would need a second
  // press.
  click(*dashboard->InButton, "");
  runFor(0.5);
  EXPECT_NEAR(menu.localPosition().x, inX, 0.5f) << "the first press brings the menu back";
  EXPECT_TRUE(dashboard->OutButton->activeInHierarchy());
  EXPECT_FALSE(dashboard->InButton->activeSelf());
}

}  // namespace
}  // namespace bl::test
