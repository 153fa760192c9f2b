// Cargo levels: the level-3 loading at the broken-down truck, the trailer hitch, the revive after a lost load and
// the failure at a hurdle.

#include <gtest/gtest.h>

#include "missions/CargoFallScript.h"
#include "missions/JointScript.h"
#include "missions/ObjectDropScript.h"
#include "missions/SetCargoOntrucks.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/LevelFixture.h"

namespace bl::test {
namespace {

// Objects wait 200 units beyond the trigger volumes, so nothing touches before a test moves it.
constexpr glm::vec3 kAway{0.0f, 0.0f, 400.0f};
constexpr glm::vec3 kVolume{0.0f, 0.0f, 200.0f};

// A test calls startAt() first and wires its objects afterwards, since the wiring uses the level
// and the bus that the start provides.
class CargoMissionsTest : public LevelFixture {
 protected:
  // Level 3 has an intro that must pass before its objective can be confirmed. Confirming closes
  // the opening dialog, so an objective dialog seen later was opened by the code under test.
  void startAt(int levelNumber, int vehicle = 1) {
    setup.level = levelNumber;
    setup.vehicle = vehicle;
    startLevel();
    if (levelNumber == 3) runFor(GameplayScript::kLevel3IntroSeconds + 0.2);
    confirmObjective();
  }
  // A static trigger volume with a tag, where things are driven into.
  GameObject& volume(const char* tag, glm::vec3 at = kVolume) {
    GameObject& made = engine.createObject(std::string(tag) + " volume");
    made.setTag(tag);
    made.transform().setPosition(at);
    // A trigger reports what enters it without pushing it away, so objects can be placed right
    // inside.
    made.addComponent<BoxCollider>(BoxColliderSettings{.size = {4, 3, 4}, .isTrigger = true});
    return made;
  }
  // A kinematic box away from everything.
  GameObject& mover(const char* name) {
    GameObject& made = engine.createObject(name);
    made.transform().setPosition(kAway);
    made.addComponent<BoxCollider>(BoxColliderSettings{.size = {1, 1, 1}});
    // Kinematic and without gravity, the box stays exactly where it is put, and forces cannot
    // carry it into a volume by accident.
    made.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true, .useGravity = false});
    return made;
  }
  void moveTo(GameObject& object, const glm::vec3& position) {
    object.transform().setPosition(position);
    // A few frames give the physics time to notice the new overlap and to report it to the
    // scripts.
    runFrames(3);
  }
};

// ---- loading in level 3

struct Loading : CargoMissionsTest {
  SetCargoOntrucks* cargo = nullptr;
  GameObject* brokenDownDrums = nullptr;
  GameObject* glow = nullptr;
  GameObject* person = nullptr;
  GameObject* stops = nullptr;
  GameObject* gauge = nullptr;
  // Counts calls of the changeTarget callback, which shows whether the loading step ran once,
  // again or not at all.
  int targetChanges = 0;

  // Returns void because ASSERT_TRUE leaves the function with a plain return, which a function
  // with a result would not allow.
  void wireTruck() {
    bus->addComponent<BoxCollider>(BoxColliderSettings{.size = {2, 2, 8}, .isTrigger = true});
    // Parked away from the volume position, so that a point created later is not entered at once.
    bus->transform().setPosition(kAway);
    cargo = &bus->addComponent<SetCargoOntrucks>();
    cargo->truck = level->vehicles.BUS;
    cargo->ObjectiveDialog = level->dialogs.ObjectiveDialog;
    cargo->objectivetext = level->dialogs.objectiveText;
    cargo->gameplayscript = &level->gameObject();
    brokenDownDrums = &engine.createObject("Drums on the broken-down truck");
    glow = &engine.createObject("Glow");
    person = &engine.createObject("Calling person");
    // The controller has to declare "Isidle", because the test reads this parameter back after
    // loading. One state is enough to make it valid.
    ASSERT_TRUE(person->addComponent<Animator>()
                    .setController(std::make_shared<AnimatorController>(AnimatorController{
                        .parameters = {{.name = "Isidle"}},
                        .layers = {{.name = "Base", .defaultState = "Wave", .states = {{.name = "Wave"}}}}}))
                    .ok());
    stops = &engine.createObject("Stops");
    // Ten markers, one for each level number up to 10. The child index is the level minus one, so
    // level 3 uses index 2, "Stop 3".
    for (int i = 1; i <= 10; ++i) engine.createObject("Stop " + std::to_string(i), &stops->transform());
    gauge = &engine.createObject("Gauge");
    cargo->parkingfill = gauge->addComponent<Image>();
    cargo->drums_on_truck2 = brokenDownDrums;
    cargo->glow = {glow};
    cargo->Calling_person = {person};
    cargo->stopMarkers = {stops};
    cargo->changeTarget = [this] { ++targetChanges; };
    // Lets the new component start before a test drives the truck anywhere.
    runFrames(1);
  }
  bool frozen() { return body(bus).isKinematic(); }
};

TEST_F(Loading, TheTruckTakesTheDrumsOverAtTheLoadingPointOfLevel3) {
  startAt(3);
  wireTruck();
  // The truck must be free beforehand, or the freeze checked below would prove nothing.
  ASSERT_FALSE(frozen());
  GameObject& point = volume("point");
  moveTo(*bus, kVolume);

  EXPECT_TRUE(frozen());
  EXPECT_TRUE(cargo->Once);
  EXPECT_FALSE(point.activeSelf());
  EXPECT_FALSE(brokenDownDrums->activeSelf());
  EXPECT_FALSE(gauge->activeSelf());
  EXPECT_FALSE(child(stops, 2).activeSelf());  // level 3's stop marker
  // The neighbouring marker stays, which shows that one marker is hidden and not the whole row.
  EXPECT_TRUE(child(stops, 1).activeSelf());
  EXPECT_FALSE(glow->activeSelf());
  EXPECT_TRUE(active(level->cargo.sidecollider_1truck) && active(level->cargo.sidecollider_2truck) &&
              active(level->cargo.sidecollider_3truck));
  EXPECT_TRUE(active(level->dialogs.ObjectiveDialog));
  EXPECT_EQ(level->dialogs.objectiveText->text(), SetCargoOntrucks::kCargoObjective);
  EXPECT_EQ(targetChanges, 1);
  EXPECT_FALSE(active(level->cargo.drums));  // they arrive after the 2 s of loading

  // The drums are switched on by a delayed step, so the test waits slightly longer than the
  // loading time.
  runFor(SetCargoOntrucks::kLoadingSeconds + 0.1);
  EXPECT_TRUE(active(level->cargo.drums));
  EXPECT_FALSE(person->activeSelf());
  EXPECT_TRUE(person->getComponent<Animator>()->getBool("Isidle"));

  confirmObjective();  // closing the dialog releases the truck
  EXPECT_FALSE(frozen());
}

TEST_F(Loading, NothingButTheLoadingPointOfLevel3Loads) {
  const struct {
    int level;
    // Two cases have the right level with a wrong tag, two the right tag on a wrong level. Both
    // conditions must hold for loading to begin.
    const char* tag;
  } cases[] = {{3, "Destination"}, {3, "Bus"}, {4, "point"}, {2, "point"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", tag " << c.tag);
    // Each case starts a new level and wires a new truck component, so Once begins as false again.
    startAt(c.level);
    wireTruck();
    GameObject& other = volume(c.tag);
    moveTo(*bus, kVolume);
    // Waits out the loading time as well, so that drums switched on late would not go unnoticed.
    runFor(SetCargoOntrucks::kLoadingSeconds + 0.1);
    EXPECT_FALSE(cargo->Once);
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(other.activeSelf());
    EXPECT_TRUE(brokenDownDrums->activeSelf());
    EXPECT_FALSE(active(level->cargo.drums));
    EXPECT_FALSE(active(level->cargo.sidecollider_1truck));
    // The counter is not reset between the cases, so one stray call makes the later cases fail
    // too.
    EXPECT_EQ(targetChanges, 0);
  }
}

TEST_F(Loading, ASecondPointOnlyHidesItselfAndTheStopMarker) {
  startAt(3);
  wireTruck();
  volume("point");
  moveTo(*bus, kVolume);
  runFor(SetCargoOntrucks::kLoadingSeconds + 0.1);
  confirmObjective();
  // The first point has already hidden this marker. It is shown again so that hiding it a second
  // time can be seen.
  child(stops, 2).setActive(true);
  // 50 units further on, well clear of the first point for a truck collider 8 units long.
  GameObject& second = volume("point", kVolume + glm::vec3(0, 0, 50));
  moveTo(*bus, kVolume + glm::vec3(0, 0, 50));
  EXPECT_FALSE(second.activeSelf());
  EXPECT_FALSE(child(stops, 2).activeSelf());
  EXPECT_FALSE(frozen());
  // Still 1 from the first point: the second one neither loads nor freezes nor changes the target.
  EXPECT_EQ(targetChanges, 1);
}

// ---- the trailer hitch

struct Hitch : CargoMissionsTest {
  JointScript* joint = nullptr;
  GameObject* tractor = nullptr;
  GameObject* trailer = nullptr;
  GameObject* hitched = nullptr;
  GameObject* view = nullptr;
  GameObject* finalBay = nullptr;
  GameObject* pose = nullptr;

  // Builds the two halves of the vehicle, the finished truck that replaces them, and the objects
  // that the hitch or GoOn() shows and hides.
  void wire() {
    GameObject& coupling = volume("Coupling");
    coupling.setActive(false);  // wired before it is enabled, as a scene is
    tractor = &mover("Tractor");
    // Dynamic at first, so that a kinematic body after the hitch is the script's doing. Without
    // gravity it does not fall in the meantime.
    tractor->getComponent<Rigidbody>()->setKinematic(false);
    tractor->getComponent<Rigidbody>()->setUseGravity(false);
    trailer = &engine.createObject("Trailer");
    hitched = &engine.createObject("Hitched truck");
    hitched->setActive(false);
    view = &engine.createObject("Camera view");
    finalBay = &engine.createObject("Final bay");
    finalBay->setActive(false);
    pose = &engine.createObject("Front pose");
    // Far from where the tractor stands, so that the snap to this pose is a clear change of
    // position.
    pose->transform().setPosition({5.0f, 0.0f, 7.0f});
    pose->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    // The script and the check below look this object up by name, so the spelling has to match.
    engine.createObject("Chekpoint");
    joint = &coupling.addComponent<JointScript>();
    joint->Front = tractor;
    joint->Back = trailer;
    joint->cameraView = view;
    joint->FrontPos = pose;
    joint->FinalTruck = hitched;
    joint->ParkingPosition = finalBay;
    coupling.setActive(true);
    runFrames(1);
  }
};

TEST_F(Hitch, TheTrailerHitchesOnceAndGoOnStoresTheCheckpoint) {
  startAt(6);
  wire();
  // The script hides the view when it starts; GoOn() shows it again at the end.
  EXPECT_FALSE(view->activeSelf());
  GameObject& coupler = mover("Tow hitch");
  coupler.setTag("Joint");
  // The hitch takes the level out of forward gear, so the gear has to be forward before it.
  ASSERT_TRUE(level->isForwardGear());
  moveTo(coupler, kVolume);

  EXPECT_TRUE(joint->hitched());
  EXPECT_FALSE(tractor->activeSelf());
  EXPECT_TRUE(tractor->getComponent<Rigidbody>()->isKinematic());
  EXPECT_NEAR(glm::distance(tractor->transform().position(), pose->transform().position()), 0.0f, 1e-4f);
  EXPECT_FALSE(trailer->activeSelf());
  EXPECT_TRUE(hitched->activeSelf());
  EXPECT_TRUE(active(level->dialogs.ObjectiveDialog));
  EXPECT_EQ(level->dialogs.objectiveText->text(), JointScript::kHitchedObjective);
  EXPECT_TRUE(level->isTrailerAttached);
  EXPECT_EQ(engine.find("Chekpoint"), nullptr);
  EXPECT_FALSE(level->isForwardGear());

  // The hitch happens once: a second coupling changes nothing, the gear included.
  hitched->setActive(false);
  // Leaving and coming back produces a second entry into the trigger. The hitched truck was hidden
  // just before, so a repeated hitch would show it again.
  moveTo(coupler, kAway);
  moveTo(coupler, kVolume);
  EXPECT_FALSE(hitched->activeSelf());
  // If the gear were toggled on the second entry, it would be forward again.
  EXPECT_FALSE(level->isForwardGear());
  // The hitch alone stores no checkpoint; that happens in GoOn().
  EXPECT_EQ(store->getInt(keys::kCheckPointStatus, 0), 0);

  joint->GoOn();
  EXPECT_EQ(store->getInt(keys::kCheckPointStatus, 0), 1);
  EXPECT_TRUE(view->activeSelf());
  EXPECT_TRUE(finalBay->activeSelf());
}

TEST_F(Hitch, OnlyACollidersTaggedJointHitches) {
  startAt(6);
  wire();
  // The same kind of box in the same place, with another tag, so the tag alone decides.
  GameObject& other = mover("Bus side");
  other.setTag("Bus");
  moveTo(other, kVolume);
  EXPECT_FALSE(joint->hitched());
  EXPECT_TRUE(tractor->activeSelf());
  EXPECT_FALSE(level->isTrailerAttached);
}

// A tractor that drives on as the hitched vehicle's front is snapped and frozen but stays in the scene.
TEST_F(Hitch, ATractorThatDrivesOnStaysActive) {
  startAt(6);
  wire();
  // Set after the component has started, which is early enough because the flag matters at the
  // hitch.
  joint->frontDrivesOn = true;
  GameObject& coupler = mover("Tow hitch");
  coupler.setTag("Joint");
  moveTo(coupler, kVolume);
  ASSERT_TRUE(joint->hitched());
  EXPECT_TRUE(tractor->activeSelf());
  EXPECT_TRUE(tractor->getComponent<Rigidbody>()->isKinematic());
  EXPECT_NEAR(glm::distance(tractor->transform().position(), pose->transform().position()), 0.0f, 1e-4f);
  EXPECT_FALSE(trailer->activeSelf());
  EXPECT_TRUE(hitched->activeSelf());
}

// ---- losing the load

struct LoadLoss : CargoMissionsTest {
  GameObject* load = nullptr;
  GameObject* ground = nullptr;
  void wire() {
    load = &mover("Load");
    load->addComponent<CargoFallScript>();
    ground = &volume("cargofall");
  }
  // Goes in and out again, so that the next call is a new entry into the trigger. A load left
  // inside would report nothing more.
  void lose() {
    moveTo(*load, kVolume);
    moveTo(*load, kAway);
  }
};

TEST_F(LoadLoss, TheFirstLossOffersOneReviveAndTheSecondFails) {
  startAt(3);
  wire();
  // Switched on by hand, so that finding the drums off after the loss means something.
  level->cargo.drums->setActive(true);
  lose();
  EXPECT_TRUE(level->cargofalls);
  EXPECT_TRUE(active(level->dialogs.RewardedVideoDialogue_cargofall));
  EXPECT_FALSE(active(level->cargo.drums));
  EXPECT_TRUE(body(bus).isKinematic());

  // While the offer is open more losses change nothing.
  lose();
  EXPECT_FALSE(active(level->dialogs.LevelFailDialog));
  EXPECT_TRUE(active(level->dialogs.RewardedVideoDialogue_cargofall));

  // The reward clears cargofalls, brings the replacement drums and releases the bus. It also sets
  // afterreward_cargofal, which turns the next loss into a failure.
  level->WatchVideoClicked_CargoFall();
  EXPECT_FALSE(level->cargofalls);
  EXPECT_TRUE(level->afterreward_cargofal);
  EXPECT_FALSE(active(level->dialogs.RewardedVideoDialogue_cargofall));
  EXPECT_TRUE(active(level->cargo.drums_reward));
  EXPECT_FALSE(body(bus).isKinematic());
  EXPECT_FALSE(level->isGameComplete);

  lose();
  EXPECT_TRUE(level->isGameComplete);
  EXPECT_TRUE(active(level->dialogs.LevelFailDialog));
  EXPECT_FALSE(active(level->dialogs.RewardedVideoDialogue_cargofall));
  // Three losses in all, but one failure event: the first opened the offer and the second was
  // ignored.
  EXPECT_EQ(countEvents("User_Failed_LevelNo_3"), 1);
}

TEST_F(LoadLoss, TheOfferFreezesOnlyTheBusBody) {
  const struct {
    int vehicle;
    bool frozen;
  } cases[] = {{1, true}, {3, true}, {4, false}, {9, false}};
  // The offer opens for each of these vehicles, but the bus body is frozen for 1 and 3 and not for
  // 4 and 9.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "vehicle " << c.vehicle);
    startAt(2, c.vehicle);
    wire();
    // Made dynamic first, so that the result depends on the offer and not on the state the level
    // start left behind.
    body(bus).setKinematic(false);
    lose();
    EXPECT_TRUE(active(level->dialogs.RewardedVideoDialogue_cargofall));
    EXPECT_EQ(body(bus).isKinematic(), c.frozen);
  }
}

TEST_F(LoadLoss, ALossAfterTheLevelEndedOpensNoOffer) {
  startAt(3);
  wire();
  // With the level already complete, a loss must neither open the offer nor put a failure over the
  // completion dialog.
  level->GameComplete();
  lose();
  EXPECT_FALSE(level->cargofalls);
  EXPECT_FALSE(active(level->dialogs.RewardedVideoDialogue_cargofall));
  EXPECT_FALSE(active(level->dialogs.LevelFailDialog));
  EXPECT_TRUE(active(level->dialogs.LevelCompleteDialog));
}

TEST_F(LoadLoss, AContactWithTheGroundLosesTheLoad) {
  startAt(8);
  GameObject& floor = engine.createObject("Road beside the truck");
  floor.setTag("cargofall");
  floor.transform().setPosition({0.0f, -0.5f, 0.0f});
  // A solid collider this time, not a trigger: the loss has to be noticed through a collision as
  // well.
  floor.addComponent<BoxCollider>(BoxColliderSettings{.size = {40, 1, 40}});
  GameObject& log = engine.createObject("Log");
  // The floor's top is at y = 0 and the log is 0.6 high, so its underside starts at 2.7 and it
  // falls onto the tagged floor within the two seconds.
  log.transform().setPosition({0.0f, 3.0f, 0.0f});
  log.addComponent<BoxCollider>(BoxColliderSettings{.size = {0.6f, 0.6f, 4.0f}});
  log.addComponent<Rigidbody>(RigidbodySettings{.mass = 300.0f});
  log.addComponent<CargoFallScript>();
  runFor(2.0);
  EXPECT_TRUE(level->cargofalls);
  EXPECT_TRUE(active(level->dialogs.RewardedVideoDialogue_cargofall));
}

// ---- hurdles

struct Hurdle : CargoMissionsTest {
  // A handle and not a pointer, because the hurdle destroys the load and the test must be able to
  // ask afterwards whether it still exists.
  Handle<GameObject> load;
  GameObject* dropSound = nullptr;
  void wire() {
    GameObject& made = mover("Load");
    auto& drop = made.addComponent<ObjectDropScript>();
    // The sound sits on an object of its own, so it goes on playing after the load is destroyed.
    dropSound = &engine.createObject("Drop sound");
    dropSound->addComponent<AudioSource>().setClip(clip);
    drop.objectDrop = dropSound;
    load = made;
    volume("hurdle");
  }
};

TEST_F(Hurdle, AHurdleFailsTheLevelAtOnceAndShowsTheFailure) {
  startAt(8);
  wire();
  load->transform().setPosition(kVolume);
  runFrames(3);
  // Unlike a load lost on the ground, a hurdle offers no revive: the level ends within these few
  // frames.
  EXPECT_TRUE(level->isGameComplete);
  EXPECT_TRUE(active(level->dialogs.LevelFailDialog));
  EXPECT_EQ(countEvents("User_Failed_LevelNo_8"), 1);
  EXPECT_FALSE(load.valid());
  EXPECT_TRUE(dropSound->getComponent<AudioSource>()->isPlaying());
}

TEST_F(Hurdle, AHurdleAfterTheEndDoesNothing) {
  startAt(8);
  wire();
  level->GameComplete();
  ASSERT_TRUE(active(level->dialogs.LevelCompleteDialog));
  load->transform().setPosition(kVolume);
  runFrames(3);
  EXPECT_FALSE(active(level->dialogs.LevelFailDialog));
  // After the end the load is not even destroyed, so the script has to check for the finished
  // level before it does anything.
  EXPECT_TRUE(load.valid());
  EXPECT_FALSE(dropSound->getComponent<AudioSource>()->isPlaying());
  EXPECT_EQ(countEvents("User_Failed_LevelNo_8"), 0);
}

}  // namespace
}  // namespace bl::test
