/*
 * Checks a ghost that replays a run as a list of poses, first as plain arithmetic and then in a
 * loaded level. The arithmetic part asks for the pose at a step count, with no engine involved.
 * The level part gives a ghost component its poses, the steps between them and the step it starts
 * from, lets a frame pass, and then examines the body it has made and where that body ends up.
 */
#include <gtest/gtest.h>

#include "vehicle/GhostVehicle.h"

namespace bl {
namespace {

TEST(GhostVehicleTest, TheGhostIsWhereItsRunWasAtThatStep) {
  using Pose = GhostVehicle::Pose;
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  const std::vector<Pose> poses = {{{0, 0, 0}, glm::quat(1, 0, 0, 0)}, {{10, 0, 0}, turned}, {{10, 0, 20}, turned}};
  struct Case {
    double steps;
    glm::vec3 position;
  };
  const Case cases[] = {
      {-5.0, {0, 0, 0}},     // before the start: the first pose
      {0.0, {0, 0, 0}},      //
      {5.0, {5, 0, 0}},      // halfway between two poses
      {10.0, {10, 0, 0}},    //
      {15.0, {10, 0, 10}},   //
      {20.0, {10, 0, 20}},   // the last pose
      {900.0, {10, 0, 20}},  // the run is over: it waits where it ended
  };
  for (const Case& c : cases) {
    // With ten steps to a pose, step 15 is 1.5 poses in: halfway from the second pose to the
    // third, so z is 10 while x stays at 10.
    const Pose p = GhostVehicle::poseAt(poses, 10, c.steps);
    EXPECT_NEAR(glm::distance(p.position, c.position), 0.0f, 1e-4f) << c.steps;
  }
  // A quaternion and its negative are the same rotation, so the sign of the dot product is dropped
  // before comparing with 1.
  EXPECT_NEAR(std::abs(glm::dot(GhostVehicle::poseAt(poses, 10, 10.0).rotation, turned)), 1.0f, 1e-5f);
  EXPECT_EQ(GhostVehicle::poseAt({}, 10, 3.0).position, glm::vec3(0.0f)) << "no poses: nowhere in particular";
}

}  // namespace
}  // namespace bl

#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/LevelFixture.h"

namespace bl::test {
namespace {

// The ghost beside a driven vehicle: a see-through copy of what it shows, nothing that collides, at the run's poses.
class GhostVehicleSceneTest : public LevelFixture {};

TEST_F(GhostVehicleSceneTest, ACopyOfTheShownBodyFollowsTheRunThroughNothing) {
  startLevel();
  confirmObjective();
  GameObject& look = engine.createObject("Look", &selection->Vehicles[1]->transform());
  look.transform().setLocalPosition({0.0f, 1.5f, 0.0f});
  look.addComponent<MeshRenderer>(
      MeshRendererSettings{.mesh = Mesh::box(), .materials = {Material::lit({1, 1, 0, 1})}});
  GameObject& hidden = engine.createObject("Hidden", &selection->Vehicles[1]->transform());
  hidden.addComponent<MeshRenderer>(
      MeshRendererSettings{.mesh = Mesh::box(), .materials = {Material::lit({1, 0, 0, 1})}});
  // Switched off before the ghost exists, so the copy has one part to take and one to leave out.
  hidden.setActive(false);

  auto& ghost = engine.createObject("Ghost").addComponent<GhostVehicle>();
  ghost.stepsPerPose = 10;
  // Poses count from this step, so the run starts now however long the level has already been
  // running.
  ghost.firstStep = engine.time().fixedStepCount();
  const glm::vec3 from = bus->transform().position() + glm::vec3(4, 0, 0);
  ghost.poses = {{from, glm::quat(1, 0, 0, 0)}, {from + glm::vec3(0, 0, 10), glm::quat(1, 0, 0, 0)}};
  runFrames(1);
  GameObject* body = ghost.body();
  ASSERT_NE(body, nullptr);
  std::vector<MeshRenderer*> renderers;
  body->getComponentsInChildren(renderers);
  ASSERT_EQ(renderers.size(), 1u) << "the shown parts only";
  ASSERT_FALSE(renderers[0]->materials().empty());
  EXPECT_TRUE(renderers[0]->materials()[0]->transparent);
  EXPECT_LT(renderers[0]->materials()[0]->baseColour.a, 1.0f);
  EXPECT_FALSE(renderers[0]->castShadows());
  std::vector<Collider*> colliders;
  ghost.gameObject().getComponentsInChildren(colliders);
  EXPECT_TRUE(colliders.empty()) << "a ghost touches nothing";

  // Ten steps in, it has reached the second pose, and waits there.
  runFor(0.5);
  // The last pose holds once the run is over, so running past the tenth step does not change the
  // expected place.
  EXPECT_NEAR(glm::distance(body->transform().position(), from + glm::vec3(0, 0, 10)), 0.0f, 1e-3f);
  EXPECT_EQ(ghost.body(), body) << "made once";
}

}  // namespace
}  // namespace bl::test
