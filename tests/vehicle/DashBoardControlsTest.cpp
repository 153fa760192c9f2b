// The dashboard's buttons: indicators and hazard lights, the front light, the seat belt, the engine start and the
// one-time tutorial.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "state/GameConstant.h"
#include "state/PlayerPrefTags.h"
#include "state/PrefKeys.h"
#include "tests/support/EngineFixture.h"
#include "vehicle/DashBoardControls.h"

namespace bl::test {
namespace {

// Each load builds a new cockpit and refills the raw pointers, so a test may call it several
// times. The store is a member and carries its values from one load to the next within a test.
class DashBoardControlsTest : public EngineFixture {
 protected:
  std::unique_ptr<Store> store = Store::inMemory();
  PhysicsWorld physics;
  // Ten seconds of silence, long enough that a tick found stopped was stopped by the dashboard.
  std::shared_ptr<const AudioClip> clip =
      std::make_shared<AudioClip>("tick", 8000, std::vector<float>(8000 * 10, 0.0f));
  DashBoardControls* dash = nullptr;
  GameObject* left = nullptr;
  GameObject* right = nullptr;
  GameObject* front = nullptr;

  void SetUp() override {
    engine.addSystem(physics);
    engine.services().provide<Store>(store.get());
    engine.services().provide<PhysicsWorld>(&physics);
  }
  void TearDown() override {
    // The base teardown runs while physics is still registered. The world is a member here and
    // dies before the engine, so it has to be removed by hand.
    EngineFixture::TearDown();
    engine.removeSystem(physics);
  }

  // The lamps are left unwired: the dashboard finds them by their tags.
  void load(int currentLevel = 1) {
    store->setInt(keys::kCurrentLevel, currentLevel);
    loadScene("Cockpit", [this](Scene& scene) {
      const auto object = [&scene](const std::string& name, bool active = true) -> GameObject& {
        GameObject& made = scene.createObject(name);
        made.setActive(active);
        return made;
      };
      // The lamps start active, so finding them dark after load shows that the dashboard found
      // them and switched them off.
      const auto tagged = [&](const std::string& name, const char* tag) -> GameObject* {
        GameObject& lamp = object(name);
        lamp.setTag(tag);
        return &lamp;
      };
      left = tagged("Left lamp", "BL_Indicator");
      right = tagged("Right lamp", "BR_Indicator");
      front = tagged("Front lamp", "FrontLight");
      GameObject& vehicle = object("Bus");
      // Starts kinematic because StartEngine is expected to release it.
      vehicle.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true, .useGravity = false});

      DashBoardControls& d = object("Dashboard").addComponent<DashBoardControls>();
      dash = &d;
      // The `On` object is the button that switches a light on, and the `Off` object replaces it
      // while the light runs. An `Off` object showing therefore means that the light is on.
      d.leftOn = object("Left on");
      d.leftOff = object("Left off", false);
      d.rightOn = object("Right on");
      d.rightOff = object("Right off", false);
      d.neutralOn = object("Hazard on");
      d.neutralOff = object("Hazard off", false);
      d.frontLIghtOn = object("Front on");
      d.frontLIghtOff = object("Front off", false);
      d.InButton = object("In");
      d.OutButton = object("Out", false);
      d.SlidingMenu = object("Side menu");
      d.SeatBeltUI = object("Seat belt");
      d.engineStarUi = object("Engine start");
      d.tutorialImage = object("Tutorial", false);
      d.controls = {object("Pedals", false), object("Steering", false)};
      d.busRigidBody = *vehicle.getComponent<Rigidbody>();
      GameObject& warning = object("Warning", false);
      d.warningText = warning.addComponent<Text>();
      // Each sound gets a source of its own, so the tick and the engine start can be checked
      // apart.
      for (Handle<AudioSource>* sound : {&d.indicatorSound, &d.engineStartSound}) {
        AudioSource& source = object("Sound").addComponent<AudioSource>();
        source.setClip(clip);
        *sound = source;
      }
    });
    runFrames(1);
  }
  static bool on(const Handle<GameObject>& object) { return object->activeSelf(); }
};

// Runs each sequence of presses on a fresh scene. The last press wins: hazard followed by left
// leaves the left lamp alone burning and returns the hazard button to its `On` object.
TEST_F(DashBoardControlsTest, IndicatorsAndHazardLightsSwitchLampsAndFaces) {
  using Op = std::function<void(DashBoardControls&)>;
  const Op leftOn = [](DashBoardControls& d) { d.LeftIndicatorClicked(); };
  const Op leftStop = [](DashBoardControls& d) { d.LeftIndicatorStop(); };
  const Op rightOn = [](DashBoardControls& d) { d.rightIndicatorClicked(); };
  const Op rightStop = [](DashBoardControls& d) { d.rightIndicatorClickedStop(); };
  const Op hazard = [](DashBoardControls& d) { d.neutralStart(); };
  const Op hazardStop = [](DashBoardControls& d) { d.neutralStop(); };
  struct Case {
    const char* name;
    std::vector<Op> presses;
    bool leftLamp, rightLamp;
    bool leftOffFace, rightOffFace, hazardOffFace;  // the "on" look of each button
    bool ticking;
  };
  const Case cases[] = {
      {"left", {leftOn}, true, false, true, false, false, true},
      {"right", {rightOn}, false, true, false, true, false, true},
      {"left then right", {leftOn, rightOn}, false, true, false, true, false, true},
      {"hazard", {hazard}, true, true, false, false, true, true},
      {"left while the hazard lights run", {hazard, leftOn}, true, false, true, false, false, true},
      {"hazard stopped", {hazard, hazardStop}, false, false, false, false, false, false},
      {"left stopped", {leftOn, leftStop}, false, false, false, false, false, false},
      {"right stopped", {rightOn, rightStop}, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load();
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    // The presses follow one another with no frame between them, so the switch has to take effect
    // within the call.
    for (const Op& press : c.presses) press(*dash);
    EXPECT_EQ(left->activeSelf(), c.leftLamp);
    EXPECT_EQ(right->activeSelf(), c.rightLamp);
    EXPECT_EQ(on(dash->leftOff), c.leftOffFace);
    // The two objects of a button are checked as opposites, so exactly one of them shows.
    EXPECT_EQ(on(dash->leftOn), !c.leftOffFace);
    EXPECT_EQ(on(dash->rightOff), c.rightOffFace);
    EXPECT_EQ(on(dash->rightOn), !c.rightOffFace);
    EXPECT_EQ(on(dash->neutralOff), c.hazardOffFace);
    EXPECT_EQ(on(dash->neutralOn), !c.hazardOffFace);
    EXPECT_EQ(dash->indicatorSound->isPlaying(), c.ticking);
  }
}

// The setting blocks starting a sound but not stopping one; otherwise a tick that was running when
// it changed would go on.
TEST_F(DashBoardControlsTest, WithSoundEffectsOffNothingPlaysButStopsStillStop) {
  load(2);
  dash->LeftIndicatorClicked();
  ASSERT_TRUE(dash->indicatorSound->isPlaying());
  PlayerPrefTags::isMusicOn = false;
  // Stopping the right indicator ends the tick that the left one started, since both use the same
  // source.
  dash->rightIndicatorClickedStop();
  EXPECT_FALSE(dash->indicatorSound->isPlaying());
  dash->neutralStart();
  dash->rightIndicatorClicked();
  dash->StartEngine();
  EXPECT_FALSE(dash->indicatorSound->isPlaying());
  EXPECT_FALSE(dash->engineStartSound->isPlaying());
}

TEST_F(DashBoardControlsTest, TheFrontLampBurnsOnlyAtNight) {
  for (int night : {0, 1}) {
    SCOPED_TRACE(night == 1 ? "night" : "day");
    // Set before load because the dashboard chooses the lamp's first state from it; 1 means night.
    GameConstant::sceneChange = night;
    load();
    EXPECT_EQ(front->activeSelf(), night == 1);
    dash->frontLightoff();
    EXPECT_FALSE(front->activeSelf());
    // By day the button still changes its look while the lamp stays dark.
    dash->frontLightClicked();
    EXPECT_EQ(front->activeSelf(), night == 1);
    EXPECT_FALSE(on(dash->frontLIghtOn));
    EXPECT_TRUE(on(dash->frontLIghtOff));
    dash->frontLightoff();
    EXPECT_FALSE(front->activeSelf());
    EXPECT_TRUE(on(dash->frontLIghtOn));
  }
}

TEST_F(DashBoardControlsTest, StartingTheEngineReleasesTheVehicleAndShowsTheControls) {
  // Level 2 keeps the tutorial out of the way.
  load(2);
  Rigidbody* body = dash->busRigidBody.get();
  ASSERT_TRUE(body->isKinematic());
  dash->StartEngine();
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(on(dash->controls[0]));
  EXPECT_TRUE(on(dash->controls[1]));
  EXPECT_FALSE(on(dash->engineStarUi));
  EXPECT_TRUE(dash->engineStartSound->isPlaying());
  // Ten seconds goes past the whole length of the tutorial, so one that started late would have
  // been noticed by its mark in the store.
  runFor(10.0);
  EXPECT_FALSE(on(dash->tutorialImage));  // level 2 has no tutorial
  EXPECT_EQ(store->getInt(keys::kTutorial, 0), 0);
}

TEST_F(DashBoardControlsTest, TheFirstLevelShowsItsTutorialOncePerInstall) {
  load(1);
  dash->StartEngine();
  EXPECT_TRUE(on(dash->tutorialImage));
  // The mark is stored as soon as the tutorial starts, so leaving halfway still counts as seen.
  EXPECT_EQ(store->getInt(keys::kTutorial, 0), 1);
  // Checks on both sides of the slide at about 3 s: at 2.9 s the `In` button still shows, at 3.1 s
  // `Out` has replaced it. By 6.1 s the bubble is gone too.
  runFor(2.9);
  EXPECT_TRUE(on(dash->InButton));
  runFor(0.2);
  EXPECT_FALSE(on(dash->InButton));
  EXPECT_TRUE(on(dash->OutButton));
  EXPECT_TRUE(on(dash->tutorialImage));
  runFor(3.0);
  EXPECT_FALSE(on(dash->tutorialImage));

  // The same store with a new scene: the mark is already 1. Four seconds goes past the slide, so
  // the `In` button still showing proves that no slide took place.
  load(1);
  dash->StartEngine();
  runFor(4.0);
  EXPECT_FALSE(on(dash->tutorialImage));
  EXPECT_TRUE(on(dash->InButton));
}

TEST_F(DashBoardControlsTest, TheTutorialBubbleHidesWithTheDashboard) {
  load(1);
  dash->StartEngine();
  runFor(3.5);  // the tutorial has slid the dashboard in
  ASSERT_TRUE(on(dash->tutorialImage));
  dash->PlayoutANim();
  EXPECT_FALSE(on(dash->tutorialImage)) << "the bubble would point at nothing";
  // Sliding the dashboard back in must not bring the bubble back, neither at once nor within the
  // next 3 s.
  dash->PlayinANim();
  runFor(3.0);
  EXPECT_FALSE(on(dash->tutorialImage));
}

// The limit for a warning lies between 1 and 5 km/h. The fine is 50 but the balance stops at zero:
// 100 becomes 50, while 30 becomes 0 and not -20.
TEST_F(DashBoardControlsTest, TheSeatBeltWarnsAndFinesOnlyWhileMoving) {
  struct Case {
    float speedKmh;
    int balance;
    bool warned;
    int after;
  };
  for (const Case& c : {Case{0.0f, 100, false, 100}, Case{1.0f, 100, false, 100}, Case{5.0f, 100, true, 50},
                        Case{30.0f, 30, true, 0}}) {
    SCOPED_TRACE("speed " + std::to_string(c.speedKmh));
    // The dashboard takes the speed from the store, so the vehicle need not move.
    store->setFloat(keys::kCarSpeed, c.speedKmh);
    store->setInt(keys::kXp, c.balance);
    load(2);
    // Starts the tick so that the next checks can show SeatBelt silencing it, whether or not a
    // warning follows.
    dash->LeftIndicatorClicked();
    dash->SeatBelt();
    EXPECT_FALSE(dash->indicatorSound->isPlaying());
    EXPECT_FALSE(on(dash->SeatBeltUI));
    // The default of -1 cannot be mistaken for a balance, so a missing key fails the check.
    EXPECT_EQ(store->getInt(keys::kXp, -1), c.after);
    Text& warning = *dash->warningText;
    EXPECT_EQ(warning.gameObject().activeSelf(), c.warned);
    if (c.warned) {
      // Compared letter by letter, so the spelling here has to match the dashboard's text exactly.
      EXPECT_EQ(warning.text(), "your expiernce points deducted becouase of seat belt -50 xp");
      // The warning has to be gone within 2.6 s, with its text emptied as well as its object
      // hidden.
      runFor(2.6);
      EXPECT_FALSE(warning.gameObject().activeSelf());
      EXPECT_EQ(warning.text(), "");
    }
  }
}

}  // namespace
}  // namespace bl::test
