// Passenger pick-up and drop-off: how a bay fills, how long each scene lasts, what the clock does meanwhile, and the
// police car's light bar.

#include <gtest/gtest.h>

#include <algorithm>

#include "missions/DropPassenger.h"
#include "missions/PassengerPicking.h"
#include "missions/PoliceLights.h"
#include "platform/anim/Animation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/LevelFixture.h"

namespace bl::test {
namespace {

// Runs the pick-up and drop-off scripts through a level assembled by hand, and a police car's
// light bar by itself. PassengerTest::start lays out two bays that share one gauge, one fake car
// and one scene camera, and driveTo moves the tagged collider that enters them. Order matters:
// filling the pick-up bay starts the boarding scene, and the end of that scene removes the bay and
// activates the drop-off, so a drop-off test has to board first. PoliceLightsTest needs no level
// and follows lamps, siren and step number frame by frame.
constexpr float kFakeCarSeconds = 4.0f;
// Shorter than the fake car's clip, so a scene that ended with the passenger's walk would be told
// apart from one that ends with the car.
constexpr float kWalkSeconds = 2.0f;
constexpr glm::vec3 kPickUp{0.0f, 0.0f, 200.0f};
constexpr glm::vec3 kDropOff{0.0f, 0.0f, 300.0f};
constexpr glm::vec3 kAway{0.0f, 0.0f, 450.0f};

class PassengerTest : public LevelFixture {
 protected:
  Handle<GameObject> pickUp, dropOff, car, fakeCar, passenger, dropPassenger, mainCamera, sceneCamera, policeCar,
      policeCamera, arrow;
  Handle<Image> gauge;

  // Gives the object a clip under the scene's clip name; its length is what the tests measure
  // scene times against.
  static GameObject& clipHolder(GameObject& object, float seconds) {
    object.addComponent<Animation>().addClip(AnimationClip(PassengerBay::kSceneClip, seconds));
    return object;
  }

  // Builds the whole scene. The level must start first, because the bays take their taxi from
  // selection->Vehicles, and the drop-off is made before the pick-up, which refers to it as
  // DropPosition.
  void start() {
    setup.level = 2;
    startLevel();
    confirmObjective();
    const auto made = [this](const char* name, bool isActive = true) -> GameObject& {
      GameObject& object = engine.createObject(name);
      object.setActive(isActive);
      return object;
    };
    // Both bays write to this one gauge, so fill() reads whichever bay is active.
    gauge = made("Gauge").addComponent<Image>();
    gauge->setType(ImageType::Filled);
    gauge->setFillAmount(0.0f);
    fakeCar = clipHolder(made("Fake car", false), kFakeCarSeconds);
    passenger = clipHolder(made("Passenger"), kWalkSeconds);
    dropPassenger = clipHolder(made("Passenger at the drop-off"), kWalkSeconds);
    mainCamera = made("Main camera");
    sceneCamera = made("Boarding camera", false);
    policeCar = made("Police car", false);
    policeCamera = made("Police camera", false);
    arrow = made("Arrow");

    // Starts inactive; the end of the boarding scene switches it on.
    GameObject& drop = made("Drop-off bay", false);
    drop.transform().setPosition(kDropOff);
    drop.addComponent<BoxCollider>(BoxColliderSettings{.size = {6, 4, 18}, .isTrigger = true});
    drop.addComponent<MeshRenderer>();
    auto& d = drop.addComponent<DropPassenger>();
    d.parkingfill = gauge;
    d.PlayerTaxi = selection->Vehicles[1];
    d.FakeCar = fakeCar;
    d.MainCamera = mainCamera;
    d.PassengerPickingCamera = sceneCamera;
    d.PoliceCamera = policeCamera;
    d.Passenger = dropPassenger;
    d.PoliceCar = policeCar;
    d.Arrow = arrow;
    dropOff = drop;

    GameObject& pick = made("Pick-up bay");
    pick.transform().setPosition(kPickUp);
    pick.addComponent<BoxCollider>(BoxColliderSettings{.size = {6, 4, 18}, .isTrigger = true});
    pick.addComponent<MeshRenderer>();
    auto& p = pick.addComponent<PassengerPicking>();
    p.parkingfill = gauge;
    p.PlayerTaxi = selection->Vehicles[1];
    p.FakeCar = fakeCar;
    p.MainCamera = mainCamera;
    p.PassengerPickingCamera = sceneCamera;
    p.Passenger = passenger;
    p.DropPosition = dropOff;
    p.arrow = arrow;
    pickUp = pick;

    // The collider that the bays react to is separate from the player's vehicle body, so driveTo
    // moves this object while vehicleFrozen looks at the bus. Its tag can be changed to see what a
    // bay ignores.
    GameObject& roof = made("Roof");
    roof.setTag("Car");
    roof.transform().setPosition(kAway);
    roof.addComponent<BoxCollider>(BoxColliderSettings{.size = {2, 1, 4}});
    roof.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true, .useGravity = false});
    car = roof;
    runFrames(1);
  }
  void driveTo(const glm::vec3& at) {
    car->transform().setPosition(at);
    runFrames(3);
  }
  float fill() const { return gauge->fillAmount(); }
  // Valid only while the pick-up bay exists, since the handle is dereferenced unchecked and the
  // bay is destroyed when boarding ends.
  PassengerPicking& picking() { return *pickUp->getComponent<PassengerPicking>(); }
  DropPassenger& dropping() { return *dropOff->getComponent<DropPassenger>(); }
  bool vehicleFrozen() { return body(bus).isKinematic(); }
  // Fills the pick-up bay and runs up to the frame after the scene started.
  void board() {
    driveTo(kPickUp);
    while (!picking().isParked) runFrames(1);
  }
  // The objective is one of several texts, so a test asks whether the shown one belongs to the
  // list, not which one it is.
  bool oneOf(const auto& texts) const {
    const std::string shown = level->dialogs.objectiveText->text();
    return std::find(texts.begin(), texts.end(), shown) != texts.end();
  }
};

TEST_F(PassengerTest, TheBayFillsOnlyWhileTheCarStaysInside) {
  start();
  struct Case {
    const char* what;
    const char* tag;
    double seconds;
    bool leaveAfter;
    float fillAfter;
  };
  const Case cases[] = {
      {"a second inside fills 0.3", "Car", 1.0, false, 0.3f},
      {"leaving empties at once", "Car", 2.0, true, 0.0f},
      {"a body tagged Bus fills nothing", "Bus", 2.0, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    car->setTag(c.tag);
    driveTo(kPickUp);
    // driveTo has already spent three frames inside the bay, so they are taken off to make the
    // stay equal the case's seconds: at 0.3 a second, 1.0 second gives 0.3.
    runFor(c.seconds - 3 * kFrameSeconds);
    if (c.leaveAfter) driveTo(kAway);
    EXPECT_NEAR(fill(), c.fillAfter, 0.03f);
    EXPECT_FALSE(picking().isParked);
    // Emptying the bay between cases keeps one case's fill from carrying into the next.
    driveTo(kAway);
    EXPECT_EQ(fill(), 0.0f);
  }
  car->setTag("Car");
  // Re-entering starts from empty.
  driveTo(kPickUp);
  EXPECT_LT(fill(), 0.03f);
}

TEST_F(PassengerTest, AMovingCarFillsNothingUntilItStops) {
  start();
  store->setFloat(keys::kCarSpeed, 5.0f);
  driveTo(kPickUp);
  // Filling takes about 3.3 seconds at 0.3 a second, so 4 seconds would have filled the gauge had
  // the speed of 5 not held it at zero.
  runFor(4.0);
  EXPECT_EQ(fill(), 0.0f);
  store->setFloat(keys::kCarSpeed, 0.5f);
  runFor(1.0);
  EXPECT_NEAR(fill(), 0.3f, 0.03f);
}

TEST_F(PassengerTest, TheFrameThatFillsTheGaugeDoesNotStartTheScene) {
  start();
  driveTo(kPickUp);
  while (fill() < 1.0f) runFrames(1);
  // The gauge is full here but the scene waits for the following frame, which also empties the
  // gauge.
  EXPECT_FALSE(picking().isParked);
  EXPECT_TRUE(active(mainCamera));
  runFrames(1);
  EXPECT_TRUE(picking().isParked);
  EXPECT_EQ(fill(), 0.0f);
  // The car has not left the bay, so this shows that a parked bay does not start filling again.
  runFor(1.0);
  EXPECT_EQ(fill(), 0.0f);
}

TEST_F(PassengerTest, TheBoardingSceneLastsTheFakeCarsClipAndTheClockKeepsRunning) {
  start();
  board();
  // totalTime counts down, so a running clock shows as a smaller value later.
  const float clockAtStart = level->totalTime;
  EXPECT_TRUE(vehicleFrozen());
  EXPECT_FALSE(active(selection->Vehicles[1]));
  EXPECT_TRUE(active(fakeCar));
  EXPECT_TRUE(active(sceneCamera));
  EXPECT_FALSE(active(mainCamera));
  EXPECT_FALSE(active(arrow));
  EXPECT_FALSE(pickUp->getComponent<MeshRenderer>()->enabled());
  EXPECT_TRUE(passenger->getComponent<Animation>()->isPlaying(PassengerBay::kSceneClip));
  EXPECT_FALSE(level->hud.controls[0]->activeSelf());

  // Past the passenger's walk, short of the fake car's clip: still boarding.
  runFor(kFakeCarSeconds - 0.2);
  EXPECT_TRUE(pickUp.valid());
  EXPECT_TRUE(active(sceneCamera));
  EXPECT_TRUE(level->IsGameStarted);
  EXPECT_LT(level->totalTime, clockAtStart - 3.0f);

  // Together with the 3.8 seconds above this makes 4.1, just past the 4-second clip, so the scene
  // has ended and everything it swapped is back.
  runFor(0.3);
  EXPECT_FALSE(pickUp.valid());  // the bay is gone
  EXPECT_FALSE(vehicleFrozen());
  EXPECT_TRUE(active(selection->Vehicles[1]));
  EXPECT_FALSE(active(fakeCar));
  EXPECT_FALSE(active(passenger));
  EXPECT_TRUE(active(mainCamera));
  EXPECT_FALSE(active(sceneCamera));
  EXPECT_TRUE(active(arrow));
  EXPECT_TRUE(active(dropOff));
  EXPECT_TRUE(active(level->dialogs.ObjectiveDialog));
  EXPECT_TRUE(oneOf(PassengerPicking::kObjectives));
}

TEST_F(PassengerTest, TheClockStopsOnlyDuringTheDropOffScene) {
  start();
  board();
  runFor(kFakeCarSeconds + 0.1);
  // Boarding ends by opening the objective dialog, which is confirmed here before the drive goes
  // on.
  confirmObjective();
  driveTo(kAway);
  driveTo(kDropOff);
  while (!dropping().isParked) runFrames(1);
  EXPECT_FALSE(level->IsGameStarted);
  const float clockAtStart = level->totalTime;
  EXPECT_TRUE(fakeCar->getComponent<Animation>()->isPlaying(PassengerBay::kSceneClip));
  // The drop-off plays the same walk in reverse: a negative speed, starting near 2.0 seconds and
  // running towards 0.
  const AnimationState* walk = dropPassenger->getComponent<Animation>()->state(PassengerBay::kSceneClip);
  EXPECT_LT(walk->speed(), 0.0f);
  EXPECT_GT(walk->time(), kWalkSeconds - 0.1f);  // backwards from the end
  EXPECT_FALSE(active(arrow));

  runFor(kFakeCarSeconds - 0.2);
  // 3.8 seconds have passed without the clock moving, whereas in the boarding scene it lost more
  // than 3 over the same time.
  EXPECT_FLOAT_EQ(level->totalTime, clockAtStart);
  EXPECT_FALSE(active(policeCar));

  runFor(0.3);
  EXPECT_TRUE(level->IsGameStarted);
  EXPECT_TRUE(active(policeCar));
  EXPECT_TRUE(active(policeCamera));
  EXPECT_FALSE(active(mainCamera));
  EXPECT_FALSE(active(sceneCamera));
  EXPECT_FALSE(vehicleFrozen());
  // The next objective waits until the police camera's time is over, although the clock is already
  // running.
  EXPECT_FALSE(active(level->dialogs.ObjectiveDialog));
  const float clockReleased = level->totalTime;

  runFor(DropPassenger::kPoliceCameraSeconds);
  EXPECT_LT(level->totalTime, clockReleased - 2.5f);  // the police camera's seconds count
  EXPECT_TRUE(active(level->dialogs.ObjectiveDialog));
  EXPECT_TRUE(oneOf(DropPassenger::kObjectives));
  EXPECT_TRUE(active(mainCamera));
  EXPECT_FALSE(active(policeCamera));
  EXPECT_FALSE(active(arrow));  // not shown again

  // The bay stays, parked, and never fills again.
  EXPECT_TRUE(dropOff.valid());
  driveTo(kAway);
  driveTo(kDropOff);
  // Longer than the 3.3 seconds a fresh bay needs, so any refilling would show.
  runFor(5.0);
  EXPECT_EQ(fill(), 0.0f);
}

// Builds a police car with two lamps of each colour and reads its state through shown(), which
// turns the lamps into one letter comparable with the expected pattern.
class PoliceLightsTest : public EngineFixture {
 protected:
  std::vector<MeshRenderer*> red, blue;
  PoliceLights* lights = nullptr;
  AudioSource* siren = nullptr;

  void build(float stepsPerSecond) {
    GameObject& car = engine.createObject("Police car");
    siren = &car.addComponent<AudioSource>();
    // Switched off beforehand, so finding it on later proves that the script did it.
    siren->setEnabled(false);
    lights = &car.addComponent<PoliceLights>();
    lights->time = stepsPerSecond;
    for (int i = 0; i < 2; ++i) {
      red.push_back(&engine.createObject("Red", &car.transform()).addComponent<MeshRenderer>());
      blue.push_back(&engine.createObject("Blue", &car.transform()).addComponent<MeshRenderer>());
      lights->RedLights.emplace_back(red.back());
      lights->BlueLights.emplace_back(blue.back());
    }
  }
  // 'r', 'b' or '-' for dark.
  char shown() const {
    const bool r = red[0]->enabled() && red[1]->enabled();
    const bool b = blue[0]->enabled() && blue[1]->enabled();
    EXPECT_EQ(red[0]->enabled(), red[1]->enabled()) << "the red lamps switch together";
    EXPECT_EQ(blue[0]->enabled(), blue[1]->enabled()) << "the blue lamps switch together";
    EXPECT_FALSE(r && b);
    return r ? 'r' : b ? 'b' : '-';
  }
};

TEST_F(PoliceLightsTest, TheCycleRunsTwelveStepsAtTheGivenRate) {
  // What each step shows: red, dark, red, dark, blue, dark, blue, then five dark steps.
  const std::string byStep = "r-r-b-b-----";
  struct Case {
    float stepsPerSecond;
    double cycleSeconds;
  };
  for (const Case c : {Case{20.0f, 0.6}, Case{10.0f, 1.2}}) {
    SCOPED_TRACE(c.stepsPerSecond);
    // build appends to these lists, and shown() reads the first two entries, so the previous car's
    // lamps have to be dropped.
    red.clear();
    blue.clear();
    build(c.stepsPerSecond);
    runFrames(1);
    EXPECT_EQ(lights->lightNum(), 1);  // red on the first frame
    EXPECT_EQ(shown(), 'r');
    EXPECT_TRUE(siren->enabled());
    std::vector<int> cycleStarts;  // frames on which step 1 began again
    int previous = 1;
    std::string steps = "1";
    for (int frame = 1; frame <= 200; ++frame) {
      runFrames(1);
      const int step = lights->lightNum();
      ASSERT_GE(step, 1);
      ASSERT_LE(step, PoliceLights::kSteps);
      // Steps count from 1 and the string from 0, so step 5 reads index 4, the first blue.
      EXPECT_EQ(shown(), byStep[static_cast<std::size_t>(step - 1)]) << "step " << step;
      if (step != previous) {
        // Step 11 must be followed by 12, and 12 by 1, since 12 % 12 + 1 is 1.
        EXPECT_EQ(step, previous % PoliceLights::kSteps + 1);  // never skips a step
        if (step == 1) cycleStarts.push_back(frame);
      }
      previous = step;
    }
    ASSERT_GE(cycleStarts.size(), 2u);
    // Measured between two recorded restarts: 12 steps at 20 a second take 0.6 seconds, at 10 a
    // second 1.2.
    const double cycle = (cycleStarts[1] - cycleStarts[0]) * static_cast<double>(kFrameSeconds);
    EXPECT_NEAR(cycle, c.cycleSeconds, 2.5 * kFrameSeconds);
    engine.destroy(lights->gameObject());
    runFrames(1);
  }
}

TEST_F(PoliceLightsTest, InactiveSilencesTheSirenAndDarkensEveryLamp) {
  build(20.0f);
  runFrames(1);
  ASSERT_EQ(shown(), 'r');
  lights->lightsMode = LightsMode::Inactive;
  runFrames(1);
  EXPECT_EQ(shown(), '-');
  // shown() also gives '-' when just one lamp of a pair is lit, so each lamp is checked
  // separately.
  EXPECT_FALSE(red[0]->enabled() || red[1]->enabled() || blue[0]->enabled() || blue[1]->enabled());
  EXPECT_FALSE(siren->enabled());
}

}  // namespace
}  // namespace bl::test
