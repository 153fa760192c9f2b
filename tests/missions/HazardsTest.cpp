// Road hazards: which of the vehicle's tags sets each one off, that each ends the level once and in time, and what
// it leaves behind (rocks falling, a warning, a copy of the explosion or splash, the pedestrian messages).

#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "missions/CameraShake.h"
#include "missions/CharacterAnimScript.h"
#include "missions/CollisiionDetection.h"
#include "missions/LandSliding.h"
#include "missions/LandSlindingTriger.h"
#include "missions/RemoveWarning.h"
#include "missions/StoneHit.h"
#include "missions/collideWithHumen.h"
#include "platform/anim/Animation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/LevelFixture.h"

namespace bl::test {
namespace {

// Brings tagged vehicle parts into trigger volumes or under falling stones on a running level, and
// checks what each hazard does and when the level fails. Parts are made at kAway and, but for the
// rock strike of the tag test, moved to the hazard before time is run. The parameterised test
// pairs each hazard with both tags; the single tests follow one hazard through to its ending, with
// a check shortly before a delay is over and one after it. StoneHit::isExplode is static and would
// pass from one test to the next if SetUp did not clear it.
constexpr glm::vec3 kHazard{0.0f, 0.0f, 200.0f};
// 200 beyond the hazard, whose trigger reaches only 3 either way along z, so a part parked here is
// well outside it.
constexpr glm::vec3 kAway{0.0f, 0.0f, 400.0f};

class HazardsTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    StoneHit::isExplode = false;
    startLevel();
    confirmObjective();
  }

  // A vehicle part: a box on a body, tagged "Bus" (the body) or "Car" (the roof), parked away from the hazards.
  GameObject& vehiclePart(const char* tag, bool kinematic = true) {
    GameObject& made = engine.createObject(std::string(tag) + " part");
    made.setTag(tag);
    made.transform().setPosition(kAway);
    made.addComponent<BoxCollider>(BoxColliderSettings{.size = {2, 2, 4}});
    // A kinematic part goes exactly where a test puts it. The stone test asks for a dynamic one,
    // so that it can see the hit make it kinematic.
    made.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = kinematic, .useGravity = false});
    return made;
  }
  GameObject& triggerAt(const char* name, const glm::vec3& position) {
    GameObject& made = engine.createObject(name);
    made.transform().setPosition(position);
    made.addComponent<BoxCollider>(BoxColliderSettings{.size = {6, 4, 6}, .isTrigger = true});
    return made;
  }
  // An inactive effect template (an explosion, a splash) to be copied.
  GameObject& effectTemplate(const char* name) {
    GameObject& made = engine.createObject(name);
    made.addComponent<ParticleSystem>(ParticleSettings::explosion());
    // Left inactive, so that objectsNamed does not count the template but only the copies that a
    // hazard switches on.
    made.setActive(false);
    return made;
  }
  // A dynamic stone over `position`, with the given StoneHit template.
  GameObject& stoneOver(const glm::vec3& position, GameObject& explosion, GameObject* parent = nullptr) {
    GameObject& stone =
        parent != nullptr ? scene().createObject("Stone", &parent->transform()) : engine.createObject("Stone");
    // The stone's underside starts at 3.4 and the top of a part at 1, so it falls 2.4 and lands
    // after about 0.7 s under normal gravity.
    stone.transform().setPosition(position + glm::vec3(0.0f, 4.0f, 0.0f));
    stone.addComponent<SphereCollider>(SphereColliderSettings{.radius = 0.6f});
    stone.addComponent<Rigidbody>(RigidbodySettings{.mass = 200.0f});
    stone.addComponent<StoneHit>().explosion = explosion;
    return stone;
  }
  GameObject& pedestrian(bool animated) {
    GameObject& man = triggerAt("Pedestrian", kHazard);
    if (animated) {
      AnimationClip death(CharacterAnimScript::kDeathClip, 1.0f);
      man.addComponent<Animation>().addClip(std::move(death));
      man.addComponent<CharacterAnimScript>();
    } else {
      man.addComponent<collideWithHumen>().GPScript = level;
    }
    return man;
  }
  void moveTo(GameObject& object, const glm::vec3& position) {
    object.transform().setPosition(position);
    runFrames(3);
  }
  Scene& scene() { return engine.activeScene(); }
  int objectsNamed(const std::string& name) {
    int count = 0;
    // The && binds before the ?:, so an object adds 1 only if it has the name and is active along
    // with its parents.
    scene().forEachObject([&](GameObject& o) { count += o.name() == name && o.activeInHierarchy() ? 1 : 0; });
    return count;
  }
  std::string failureText() const { return level->dialogs.GameOverText->text(); }
  bool failed() const { return level->isGameComplete && active(level->dialogs.LevelFailDialog); }
};

// What sets each hazard off: the landslide, the warning removal and the rock strike look for the roof ("Car");
// the stone fall, the water and both pedestrians for the body ("Bus").
struct TagCase {
  const char* hazard;
  const char* tag;
  bool fires;
};
// GoogleTest finds this by its argument type and uses it to print a parameter, which would
// otherwise appear as raw bytes.
void PrintTo(const TagCase& c, std::ostream* out) { *out << c.hazard << " with " << c.tag; }

class HazardTagTest : public HazardsTest, public ::testing::WithParamInterface<TagCase> {
 protected:
  // Builds the hazard at kHazard and returns whether it has fired.
  std::function<bool()> build(const std::string& hazard) {
    if (hazard == "landslide") {
      GameObject& rock = engine.createObject("Rock");
      rock.transform().setPosition({50, 0, 0});
      rock.addComponent<BoxCollider>();
      // The returned check runs after this function has ended, so it captures a handle by value
      // rather than a reference to the local.
      Handle<Rigidbody> body = &rock.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true});
      auto& slide = triggerAt("Slide", kHazard).addComponent<LandSliding>();
      slide.RockParnet = rock;
      return [body] { return !body->isKinematic(); };
    }
    if (hazard == "warning removal") {
      GameObject& sign = engine.createObject("Warning");
      triggerAt("Clear", kHazard).addComponent<RemoveWarning>().warning = sign;
      Handle<GameObject> shown = sign;
      return [shown] { return !shown->activeSelf(); };
    }
    if (hazard == "stone fall") {
      GameObject& stones = engine.createObject("Stones");
      stones.setActive(false);
      triggerAt("Fall", kHazard).addComponent<LandSlindingTriger>().stones = stones;
      Handle<GameObject> shown = stones;
      return [shown] { return shown->activeSelf(); };
    }
    if (hazard == "water") {
      auto& water = triggerAt("Water", kHazard).addComponent<CollisiionDetection>();
      water.WaterSplash = effectTemplate("Splash");
      Handle<CollisiionDetection> handle = water;
      return [handle] { return handle->gameOver(); };
    }
    if (hazard == "pedestrian" || hazard == "animated pedestrian") {
      pedestrian(hazard == "animated pedestrian");
      return [this] {
        // Asking moves time on: 3 s, more than the 2.5 s that the animated pedestrian takes to
        // fail the level.
        runFor(3.0);
        return level->isGameComplete;
      };
    }
    // The rock strike: a stone falls on the part parked under it.
    GameObject& explosion = effectTemplate("Explosion");
    // The stone hangs over kAway, where vehiclePart leaves the part, so the test does not move the
    // part for this hazard.
    stoneOver(kAway, explosion);
    return [] { return StoneHit::isExplode; };
  }
};

TEST_P(HazardTagTest, FiresOnlyForItsTag) {
  const TagCase& c = GetParam();
  const std::string hazard = c.hazard;
  std::function<bool()> fired = build(hazard);
  GameObject& part = vehiclePart(c.tag);
  if (hazard != "rock strike") moveTo(part, kHazard);
  // About twice the stone's fall of 0.7 s, so a strike that is to come has come.
  runFor(1.5);
  EXPECT_EQ(fired(), c.fires);
}

INSTANTIATE_TEST_SUITE_P(Hazards, HazardTagTest,
                         ::testing::Values(TagCase{"landslide", "Car", true}, TagCase{"landslide", "Bus", false},
                                           TagCase{"warning removal", "Car", true},
                                           TagCase{"warning removal", "Bus", false},
                                           TagCase{"rock strike", "Car", true}, TagCase{"rock strike", "Bus", false},
                                           TagCase{"stone fall", "Bus", true}, TagCase{"stone fall", "Car", false},
                                           TagCase{"water", "Bus", true}, TagCase{"water", "Car", false},
                                           TagCase{"pedestrian", "Bus", true}, TagCase{"pedestrian", "Car", false},
                                           TagCase{"animated pedestrian", "Bus", true},
                                           TagCase{"animated pedestrian", "Car", false}),
                         [](const auto& info) {
                           std::string name = std::string(info.param.hazard) + "_" + info.param.tag;
                           // GoogleTest allows no spaces in a test name, so animated pedestrian
                           // with Bus becomes animated_pedestrian_Bus.
                           for (char& ch : name) ch = ch == ' ' ? '_' : ch;
                           return name;
                         });

TEST_F(HazardsTest, TheLandslideDropsTheRocksShowsTheWarningShakesTheCameraOnce) {
  GameObject& rocks = engine.createObject("Rocks");
  Handle<Rigidbody> own = &rocks.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true});
  rocks.addComponent<BoxCollider>();
  rocks.transform().setPosition({60, 5, 0});
  GameObject& rock = scene().createObject("Rock", &rocks.transform());
  rock.transform().setLocalPosition({0, 0, 3});
  Handle<Rigidbody> child = &rock.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true});
  rock.addComponent<BoxCollider>();
  GameObject& resting = scene().createObject("Resting rock", &rocks.transform());
  resting.setActive(false);
  // Three bodies cover the cases: the parent itself, an active child and an inactive one. Only the
  // first two may be let go.
  Handle<Rigidbody> inactive = &resting.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true});
  GameObject& sign = engine.createObject("Warning");
  sign.setActive(false);
  CameraShake& shake = level->vehicles.vehicleCam->addComponent<CameraShake>();
  const glm::vec3 cameraHome = level->vehicles.vehicleCam->transform().localPosition();

  GameObject& slide = triggerAt("Slide", kHazard);
  slide.addComponent<LandSliding>().RockParnet = rocks;
  slide.getComponent<LandSliding>()->Warning = sign;
  // The trigger is destroyed on firing, so slide may not be used after that; the handle can still
  // be asked whether the object lives.
  Handle<GameObject> slideHandle = slide;
  GameObject& roof = vehiclePart("Car");
  roof.transform().setPosition(kHazard);
  // Two frames are enough to fire and few enough that the 18 frames of shaking are still running
  // when checked.
  runFrames(2);

  EXPECT_FALSE(slideHandle.valid()) << "the trigger fires once and goes";
  EXPECT_FALSE(own->isKinematic());
  EXPECT_FALSE(child->isKinematic());
  EXPECT_TRUE(inactive->isKinematic()) << "inactive children stay";
  EXPECT_TRUE(sign.activeSelf());
  EXPECT_TRUE(shake.isShaking());
  const float height = rock.transform().position().y;
  // Free fall covers about 1.2 in half a second, well over the 0.5 asked for.
  runFor(0.5);
  EXPECT_LT(rock.transform().position().y, height - 0.5f) << "the rocks come down";
  EXPECT_FALSE(shake.isShaking()) << "18 frames";
  EXPECT_EQ(level->vehicles.vehicleCam->transform().localPosition(), cameraHome) << "the camera goes back to its rig";

  GameObject& clear = triggerAt("Clear", kHazard + glm::vec3(0, 0, 30));
  clear.addComponent<RemoveWarning>().warning = sign;
  moveTo(roof, kHazard + glm::vec3(0, 0, 30));
  EXPECT_FALSE(sign.activeSelf());
  EXPECT_FALSE(level->isGameComplete) << "a landslide alone fails nothing";
}

TEST_F(HazardsTest, OnlyTheFirstStoneBlowsTheVehicleUpAndTheLevelFailsTwoSecondsLater) {
  GameObject& explosion = effectTemplate("Explosion");
  GameObject& sound = engine.createObject("ExplosionSound");
  sound.addComponent<AudioSource>().setClip(clip);
  GameObject& roof = vehiclePart("Car", false);
  roof.transform().setPosition(kHazard);
  GameObject& stones = engine.createObject("Stones");
  stones.setActive(false);
  stoneOver(kHazard, explosion, &stones);
  // Three higher than the first, this one needs about 1.05 s against 0.7 s, so both are down
  // before the check at 1.4 s and the second has had its chance to explode.
  stoneOver(kHazard + glm::vec3(0.5f, 3.0f, 0.0f), explosion, &stones);
  stones.setActive(true);
  runFor(1.4);

  EXPECT_TRUE(StoneHit::isExplode);
  EXPECT_EQ(StoneHit::hitVehicle.get(), &roof);
  EXPECT_TRUE(body(&roof).isKinematic()) << "the vehicle stops dead";
  EXPECT_EQ(objectsNamed("Explosion"), 1) << "one copy, however many stones land";
  EXPECT_FALSE(explosion.activeSelf());
  EXPECT_TRUE(sound.getComponent<AudioSource>()->isPlaying());
  EXPECT_FALSE(level->isGameComplete);
  // The hit at about 0.7 s puts the failure near 2.7 s: not yet due at 1.4 s, past at 3.2 s.
  runFor(1.8);
  EXPECT_TRUE(failed());
  EXPECT_EQ(countEvents("User_Failed_LevelNo_1"), 1);
}

TEST_F(HazardsTest, WaterSplashesWhereTheBusEntersAndFailsOneSecondLaterOnce) {
  auto& water = triggerAt("Water", kHazard).addComponent<CollisiionDetection>();
  water.WaterSplash = effectTemplate("Splash");
  GameObject& busPart = vehiclePart("Bus");
  // Off the trigger's centre by 1, so the splash can be seen to appear at the bus and not at the
  // middle of the water.
  moveTo(busPart, kHazard + glm::vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(objectsNamed("Splash"), 1);
  GameObject* splash = engine.find("Splash");  // the active copy
  ASSERT_NE(splash, nullptr);
  EXPECT_NEAR(glm::distance(splash->transform().position(), kHazard + glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
  EXPECT_FALSE(level->isGameComplete);

  moveTo(busPart, kAway);
  moveTo(busPart, kHazard);  // a second entry meanwhile
  // The frames of the moves count as well: they and 0.7 s stay below one second from the first
  // entry, and 0.3 s more goes past it.
  runFor(0.7);
  EXPECT_FALSE(level->isGameComplete);
  runFor(0.3);
  EXPECT_TRUE(failed());
  EXPECT_EQ(objectsNamed("Splash"), 1);
  // Time for a second ending to show, had the second entry started one.
  runFor(3.0);
  EXPECT_EQ(countEvents("User_Failed_LevelNo_1"), 1);
  EXPECT_EQ(interstitialRequests(), 1);
}

TEST_F(HazardsTest, ThePedestrianTriggerFailsAtOnceWithThePedestrianMessageAndOnlyOnce) {
  pedestrian(false);
  GameObject& busPart = vehiclePart("Bus");
  moveTo(busPart, kHazard);
  EXPECT_TRUE(failed());
  EXPECT_EQ(failureText(), GameplayScript::kPedestrianText);
  // 5 is what a missing key would give, so 0 shows that the flag was stored and then cleared.
  EXPECT_EQ(store->getInt(keys::kHitWithMan, 5), 0) << "the dialog consumes the flag";

  moveTo(busPart, kAway);
  moveTo(busPart, kHazard);
  EXPECT_EQ(store->getInt(keys::kHitWithMan, 5), 0) << "a later entry leaves no flag for the next level";
  EXPECT_EQ(countEvents("User_Failed_LevelNo_1"), 1);
}

TEST_F(HazardsTest, TheAnimatedPedestrianFallsAndFailsTheLevelTwoAndAHalfSecondsLater) {
  GameObject& man = pedestrian(true);
  // The man is destroyed by the time the level has failed, so only the handle may be asked about
  // him at the end.
  Handle<GameObject> handle = man;
  GameObject& busPart = vehiclePart("Bus");
  moveTo(busPart, kHazard);
  EXPECT_TRUE(man.getComponent<Animation>()->isPlaying(CharacterAnimScript::kDeathClip));
  EXPECT_TRUE(playing(level->sounds.deathsound));
  moveTo(busPart, kAway);
  moveTo(busPart, kHazard);  // its own routine, ended with the first
  // With the frames of the three moves this is still short of 2.5 s from the first contact; the
  // next 0.3 s goes past it.
  runFor(2.2);
  EXPECT_FALSE(level->isGameComplete);
  runFor(0.3);
  EXPECT_TRUE(failed());
  EXPECT_EQ(failureText(), GameplayScript::kHitManText);
  EXPECT_FALSE(handle.valid());
  // The second entry's routine would end only a few frames after the first, so one second is
  // enough to show that it adds no failure.
  runFor(1.0);
  EXPECT_EQ(countEvents("User_Failed_LevelNo_1"), 1);
}

}  // namespace
}  // namespace bl::test
