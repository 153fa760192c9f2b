// Two-stage levels resume at their second stage after a restart, not after going home; markers and barriers answer
// to the bus only.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "missions/CheckPointScript.h"
#include "platform/anim/Animation.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/LevelFixture.h"

namespace bl::test {
namespace {

// Checks what a level remembers between plays and how triggers react to a tagged box. The first
// test carries the stage through the store: it writes kCheckPointStatus, leaves the level through
// GameplayScript, then builds the stage objects afresh and sees which ones CheckPointScript leaves
// on. The other two place a kinematic box in and out of trigger volumes and run a few frames after
// each move, so that the engine can report the overlap. Barriers are judged by the clips their
// Animation plays and by the state and wall of a BarrierBoom.
class CheckPointTest : public LevelFixture {
 protected:
  struct Stages {
    Handle<GameObject> start;
    Handle<GameObject> end;
    Handle<GameObject> goal;
  };
  // A level object with its two stages, activated as the level's start activates it.
  Stages twoStageLevel() {
    GameObject& levelObject = engine.createObject("Two-stage level");
    // Kept inactive until the script has its three objects, so that the activation at the end
    // finds them set.
    levelObject.setActive(false);
    Stages s{engine.createObject("Tractor and trailer", &levelObject.transform()),
             engine.createObject("Hitched truck", &levelObject.transform()),
             engine.createObject("Final position", &levelObject.transform())};
    // The second stage and the goal start hidden, so finding them shown later proves that the
    // script switched them on.
    s.end->setActive(false);
    s.goal->setActive(false);
    auto& checkpoint = levelObject.addComponent<CheckPointScript>();
    checkpoint.StartTruck = s.start;
    checkpoint.EndTruck = s.end;
    checkpoint.FinalPostion = s.goal;
    levelObject.setActive(true);
    return s;
  }
  GameObject& busCollider(const char* tag, glm::vec3 at) {
    GameObject& made = engine.createObject(std::string(tag) + " collider");
    made.setTag(tag);
    made.transform().setPosition(at);
    made.addComponent<BoxCollider>(BoxColliderSettings{.size = {2, 2, 4}});
    // Kinematic and without gravity, so the box moves only when a test sets its position. Its
    // length of 4 reaches 2 either way: at z 100 it covers 98 to 102.
    made.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true, .useGravity = false});
    return made;
  }
};

TEST_F(CheckPointTest, ARestartResumesAtTheSecondStageAndGoingHomeDoesNot) {
  struct Case {
    const char* name;
    std::function<void(GameplayScript&)> leave;
    bool secondStage;
  };
  const Case cases[] = {
      {"restart after failing",
       [](GameplayScript& g) {
         g.TimeOver();
         g.restartButtonClicked();
       },
       true},
      {"restart from the pause dialog",
       [](GameplayScript& g) {
         g.pauseButtonClicked();
         g.restartButtonClicked();
       },
       true},
      {"home, then the level again", [](GameplayScript& g) { g.homeButtonClicked(); }, false},
      {"completed, then restart",
       [](GameplayScript& g) {
         g.GameComplete();
         g.restartButtonClicked();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store outlives each pass, so a status left at 1 by one case would make the next case's
    // first play start at the second stage.
    store->setInt(keys::kCheckPointStatus, 0);
    startLevel();
    Stages first = twoStageLevel();
    EXPECT_TRUE(active(first.start)) << "a first play starts at the first stage";
    EXPECT_FALSE(active(first.end));
    // The mission reaches its second stage (the hitch, the vehicle switch).
    store->setInt(keys::kCheckPointStatus, 1);
    c.leave(*level);
    runFrames(1);
    // A restart that is already back in GamePlay is used as it stands; with another scene active,
    // as after going home, the level has to be started again.
    if (engine.activeScene().name() != "GamePlay") startLevel();
    // A known text set before activation: if it is still there afterwards, the script did not
    // announce the second stage.
    level->dialogs.objectiveText->setText("Objective 1");
    Stages again = twoStageLevel();
    EXPECT_EQ(active(again.start), !c.secondStage);
    EXPECT_EQ(active(again.end), c.secondStage);
    EXPECT_EQ(active(again.goal), c.secondStage);
    EXPECT_EQ(level->dialogs.objectiveText->text(), c.secondStage ? CheckPointScript::kObjective : "Objective 1");
  }
}

TEST_F(CheckPointTest, MarkersAndBarriersAnswerOnlyToTheBus) {
  for (const char* tag : {"Bus", "Car", "Player", "Untagged"}) {
    SCOPED_TRACE(tag);
    const bool bus = std::string(tag) == "Bus";
    startLevel();
    level->sounds.checkpointSound->stop();

    GameObject& marker = engine.createObject("Marker");
    marker.transform().setPosition({0, 0, 100});
    marker.addComponent<BoxCollider>(BoxColliderSettings{.size = {6, 4, 2}, .isTrigger = true});
    marker.addComponent<CheckPointSCollection>();

    // Both barrier kinds, each with clips that only record their name.
    GameObject& boom = engine.createObject("Boom");
    // One Animation serves both barriers. The clip names tell them apart: the entrance is given
    // none and must use OpenRod and CloseRod, while the post gets its own pair.
    auto& animation = boom.addComponent<Animation>();
    for (const char* clip : {"OpenRod", "CloseRod", "LiftBoom", "LowerBoom"})
      animation.addClip(AnimationClip(clip, 1.0f));
    GameObject& entrance = engine.createObject("Entrance");
    entrance.transform().setPosition({0, 0, 200});
    entrance.addComponent<BoxCollider>(BoxColliderSettings{.size = {6, 4, 6}, .isTrigger = true});
    entrance.addComponent<CheckPointAtEntrance>().gate = animation;
    GameObject& post = engine.createObject("Post");
    post.transform().setPosition({0, 0, 300});
    post.addComponent<BoxCollider>(BoxColliderSettings{.size = {6, 4, 6}, .isTrigger = true});
    auto& lever = post.addComponent<liverCheckPost>();
    lever.checkpost = animation;
    lever.openClip = "LiftBoom";
    lever.closeClip = "LowerBoom";

    GameObject& vehicle = busCollider(tag, {0, 0, 500});
    runFrames(2);
    vehicle.transform().setPosition({0, 0, 100});
    runFrames(3);
    EXPECT_EQ(marker.activeSelf(), !bus) << "collected once";
    EXPECT_EQ(playing(level->sounds.checkpointSound), bus);

    vehicle.transform().setPosition({0, 0, 200});
    runFrames(3);
    EXPECT_EQ(animation.isPlaying("OpenRod"), bus);
    // At 250 the box covers 248 to 252, clear of the entrance, 197 to 203, and of the post, 297 to
    // 303, so this is a pure exit.
    vehicle.transform().setPosition({0, 0, 250});
    runFrames(3);
    EXPECT_EQ(animation.isPlaying("CloseRod"), bus);
    vehicle.transform().setPosition({0, 0, 300});
    runFrames(3);
    EXPECT_EQ(animation.isPlaying("LiftBoom"), bus);
    vehicle.transform().setPosition({0, 0, 500});
    runFrames(3);
    EXPECT_EQ(animation.isPlaying("LowerBoom"), bus);
  }
}

// The boom's wall stands while the boom is down or rising from down, and never while it is up or coming down, so a
// boom closing over a vehicle cannot trap it.
TEST_F(CheckPointTest, AClosedBoomBlocksAndAnOpenOneDoesNot) {
  startLevel();
  GameObject& barrier = engine.createObject("Barrier");
  barrier.transform().setPosition({0, 0, 200});
  auto& animation = barrier.addComponent<Animation>();
  for (const char* clip : {"OpenRod", "CloseRod"}) animation.addClip(AnimationClip(clip, 1.0f));
  auto& wall = barrier.addComponent<BoxCollider>(BoxColliderSettings{.size = {6, 4, 0.5f}});
  auto& boom = barrier.addComponent<BarrierBoom>();
  boom.animation = animation;
  boom.openClip = "OpenRod";
  boom.closeClip = "CloseRod";
  boom.blocker = wall;
  GameObject& zone = engine.createObject("Zone", &barrier.transform());
  // The offset centre puts the zone from 198 to 208 when measured from the barrier's z of 200. A
  // bus at 197 covers 195 to 199, so it opens the boom before reaching the wall at 199.75.
  zone.addComponent<BoxCollider>(BoxColliderSettings{.size = {6, 4, 10}, .center = {0, 0, 3}, .isTrigger = true});
  zone.addComponent<CheckPointAtEntrance>().gate = animation;

  GameObject& bus = busCollider("Bus", {0, 0, 100});
  runFrames(2);
  EXPECT_EQ(boom.state(), BarrierBoom::State::Closed);
  EXPECT_TRUE(wall.enabled()) << "down at the start";

  bus.transform().setPosition({0, 0, 197});
  runFrames(3);
  EXPECT_EQ(boom.state(), BarrierBoom::State::Opening);
  EXPECT_TRUE(wall.enabled()) << "still in the way while it rises";
  runFor(1.5);
  EXPECT_TRUE(boom.isOpen());
  EXPECT_FALSE(wall.enabled()) << "up";

  bus.transform().setPosition({0, 0, 300});
  runFrames(3);
  EXPECT_EQ(boom.state(), BarrierBoom::State::Closing);
  EXPECT_FALSE(wall.enabled()) << "coming down";
  runFor(1.5);
  EXPECT_EQ(boom.state(), BarrierBoom::State::Closed);
  EXPECT_TRUE(wall.enabled()) << "down again";

  // Called back while coming down: it may stand over the bus, so it lets it through until it is up.
  bus.transform().setPosition({0, 0, 197});
  runFrames(3);
  runFor(1.5);
  bus.transform().setPosition({0, 0, 300});
  runFrames(3);
  // Less than the closing clip's one second, so the bus returns while the boom is still coming
  // down.
  runFor(0.4);
  bus.transform().setPosition({0, 0, 200});
  runFrames(3);
  EXPECT_EQ(boom.state(), BarrierBoom::State::Opening);
  // Opening again, yet without the wall, unlike the rise from a closed boom: the state alone does
  // not decide it, the state before it counts too. The bus at 200 now stands right in the wall's
  // place.
  EXPECT_FALSE(wall.enabled());
}

}  // namespace
}  // namespace bl::test
