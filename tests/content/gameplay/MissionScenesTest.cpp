// The mission builders in the gameplay scene as the game builds it: the guidance arrow over the driven vehicle and
// its targets, the minimap camera's follow, the passenger level's bays, scenes and police car, and the typed hint.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "missions/ArrowHandlerScript.h"
#include "missions/DistanceOfObjects.h"
#include "missions/DropPassenger.h"
#include "missions/PassengerPicking.h"
#include "missions/PoliceLights.h"
#include "missions/TextAnimation.h"
#include "missions/followMiniMap.h"
#include "platform/paths/PathFollower.h"
#include "platform/ui/Text.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"
#include "vehicle/DashBoardControls.h"
#include "vehicle/FinalSelectedBus.h"

namespace bl::test {
namespace {

class MissionScenesTest : public GameplaySceneFixture {
 protected:
  // The active one: every chapter's levels are built, only the played one is on.
  template <class T>
  T* find() {
    return engine.findObjectOfType<T>();
  }
  // Needs a level entered successfully, since the driven vehicle is dereferenced unchecked.
  glm::vec3 vehiclePosition() { return FinalSelectedBus::drivenVehicle()->transform().position(); }
};

TEST_F(MissionScenesTest, TheArrowFloatsOverTheDrivenVehicleAndPointsAtTheLevelsFirstGoal) {
  // One vehicle of each kind: the low numbers are driven through a shared bus parent, while 5 is
  // its own root object.
  for (const int vehicle : {1, 5}) {
    SCOPED_TRACE(vehicle);
    ASSERT_TRUE(enter({.chapter = 0, .level = 2, .vehicle = vehicle}).ok());
    // Lets the arrow take its place and aim before its position is read.
    runFrames(2);
    GameObject* arrow = engine.findWithTag("arrow");
    ASSERT_NE(arrow, nullptr);
    const glm::vec3 over = arrow->transform().position() - vehiclePosition();
    // Only the horizontal offset has to vanish, to within a centimetre; the height is checked
    // separately as more than 3 m above the vehicle's origin.
    EXPECT_NEAR(glm::length(glm::vec2(over.x, over.z)), 0.0f, 0.01f);
    EXPECT_GT(over.y, 3.0f);
    auto* handler = find<ArrowHandlerScript>();
    ASSERT_NE(handler, nullptr);
    ASSERT_NE(handler->target(), nullptr);
    // The pick-up bay of the level file.
    const auto* pickUp = find<PassengerPicking>();
    ASSERT_NE(pickUp, nullptr);
    const glm::vec3 goal = handler->target()->transform().position();
    // The target and the bay are compared on the ground plane only, so a difference in their
    // heights doesn't matter.
    EXPECT_LT(glm::distance(glm::vec2(goal.x, goal.z),
                            glm::vec2(pickUp->transform().position().x, pickUp->transform().position().z)),
              0.1f);
    const glm::vec3 toGoal = glm::normalize(goal - arrow->transform().position());
    // A dot product of 0.99 between unit vectors allows about 8 degrees of error in the aim.
    EXPECT_GT(glm::dot(arrow->transform().forward(), toGoal), 0.99f);
  }
}

TEST_F(MissionScenesTest, TheMinimapCameraFollowsTheDrivenVehicle) {
  ASSERT_TRUE(enter({.chapter = 1, .level = 4, .vehicle = 7}).ok());
  auto* follow = find<followMiniMap>();
  ASSERT_NE(follow, nullptr);
  ASSERT_NE(follow->player.get(), nullptr);
  // The camera follows an object in the driven vehicle's hierarchy, so the test asks for kinship
  // and not for the same object.
  EXPECT_TRUE(follow->player->transform().isChildOf(FinalSelectedBus::drivenVehicle()->transform()));
  const glm::vec3 camera = follow->transform().position();
  const glm::vec3 vehicle = vehiclePosition();
  EXPECT_NEAR(camera.x, vehicle.x, 0.01f);
  EXPECT_NEAR(camera.z, vehicle.z, 0.01f);
  // The height is measured from the vehicle, not from the world's zero: with the vehicle at 2 m
  // the camera belongs at kHeight + 2 m.
  EXPECT_NEAR(camera.y - vehicle.y, followMiniMap::kHeight, 0.01f);
}

TEST_F(MissionScenesTest, ThePassengerLevelWiresItsBaysScenesAndPoliceCar) {
  ASSERT_TRUE(enter({.chapter = 1, .level = 2, .vehicle = 6}).ok());
  auto* pickUp = find<PassengerPicking>();
  ASSERT_NE(pickUp, nullptr);
  ASSERT_NE(pickUp->DropPosition.get(), nullptr);
  // The drop-off is still inactive at the start, so find() would not return it; it is reached
  // through the pick-up bay's own link.
  auto* dropOff = pickUp->DropPosition->getComponent<DropPassenger>();
  ASSERT_NE(dropOff, nullptr);
  EXPECT_FALSE(dropOff->gameObject().activeInHierarchy());
  // The chosen vehicle's visible body, whose parent carries the rigid body.
  for (const Handle<GameObject>* taxi : {&pickUp->PlayerTaxi, &dropOff->PlayerTaxi}) {
    ASSERT_NE(taxi->get(), nullptr);
    EXPECT_EQ(&(*taxi)->transform().parent()->gameObject(), FinalSelectedBus::drivenVehicle());
  }
  // The list's type is spelled out because the two pointers have different classes and share only
  // the PassengerBay base.
  for (const PassengerBay* bay : std::initializer_list<const PassengerBay*>{pickUp, dropOff}) {
    EXPECT_TRUE(bay->parkingfill.valid());
    EXPECT_FALSE(bay->gameObject().compareTag("Destination"));
  }
  EXPECT_GT(PassengerBay::sceneSeconds(pickUp->FakeCar), 0.0f);
  EXPECT_TRUE(pickUp->MainCamera.valid());
  EXPECT_TRUE(pickUp->arrow.valid());
  EXPECT_TRUE(dropOff->Arrow.valid());
  ASSERT_NE(dropOff->PoliceCar.get(), nullptr);
  // The police car starts switched off, so its parts are read from the inactive object and none of
  // them has to run.
  GameObject& police = *dropOff->PoliceCar;
  EXPECT_FALSE(police.activeSelf());
  const auto* lights = police.getComponent<PoliceLights>();
  ASSERT_NE(lights, nullptr);
  EXPECT_EQ(lights->RedLights.size(), 2u);
  EXPECT_EQ(lights->BlueLights.size(), 2u);
  const auto* fade = police.getComponent<DistanceOfObjects>();
  ASSERT_NE(fade, nullptr);
  // The two ends of the measured distance are the police car itself and the vehicle being driven,
  // not the visible body that the bays hold.
  EXPECT_EQ(fade->target1.get(), &police);
  EXPECT_EQ(fade->target2.get(), FinalSelectedBus::drivenVehicle());
  ASSERT_NE(police.getComponent<PathFollower>(), nullptr);
  EXPECT_NE(police.getComponent<PathFollower>()->path(), nullptr);
  EXPECT_TRUE(dropOff->PoliceCamera.valid());
}

TEST_F(MissionScenesTest, LevelOneTypesItsHintAndOtherLevelsShowNone) {
  ASSERT_TRUE(enter({.chapter = 1, .level = 1, .vehicle = 1}).ok());
  auto* typing = find<TextAnimation>();
  ASSERT_NE(typing, nullptr);
  EXPECT_TRUE(typing->gameObject().activeInHierarchy());
  // Ten seconds is time enough for the whole hint to be typed; after that the shown text must
  // equal the full string, not just a part of it.
  runFor(10.0);
  EXPECT_EQ(typing->MyText->text(), typing->arr);
  // Level one's hint is active, so its scene is unloaded before the next entry and can't be met in
  // the search below.
  engine.scenes().unloadAll();
  ASSERT_TRUE(enter({.chapter = 1, .level = 3, .vehicle = 1}).ok());
  // Passing true brings inactive objects into the search, so hints that were built but left off
  // are checked too. Finding none at all also passes.
  for (TextAnimation* hint : engine.findObjectsOfType<TextAnimation>(true)) {
    EXPECT_FALSE(hint->gameObject().activeInHierarchy());
  }
}

// Runs the objective dialog twice in one level: first as the level opens, then as a mission
// reopens it. The second confirmation alone must bring the controls back, with no further press on
// the engine start.
TEST_F(MissionScenesTest, ConfirmingAnObjectiveAMissionOpenedBringsTheControlsBack) {
  ASSERT_TRUE(enter({.chapter = 0, .level = 2, .vehicle = 1}).ok());
  GameplayScript& g = level();
  click(*g.dialogs.ObjectiveDialog, "Card/OK Button");
  auto* dashboard = engine.findObjectOfType<DashBoardControls>();
  ASSERT_NE(dashboard, nullptr);
  click(*dashboard->engineStarUi, "");
  runFrames(2);
  // Shows that the controls were on before they are hidden, so the last checks speak of a return
  // and not of a first appearance.
  ASSERT_TRUE(g.hud.remainingControls[0]->activeSelf());
  // What a passenger bay does after its scene.
  g.HideControls();
  g.ShowObjectiveDialog();
  runFrames(2);
  click(*g.dialogs.ObjectiveDialog, "Card/OK Button");
  EXPECT_FALSE(g.dialogs.ObjectiveDialog->activeSelf());
  EXPECT_TRUE(g.hud.remainingControls[0]->activeSelf());
  EXPECT_TRUE(g.hud.controls[0]->activeSelf());
}

}  // namespace
}  // namespace bl::test
