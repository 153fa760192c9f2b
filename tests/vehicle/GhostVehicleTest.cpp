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
    const Pose p = GhostVehicle::poseAt(poses, 10, c.steps);
    EXPECT_NEAR(glm::distance(p.position, c.position), 0.0f, 1e-4f) << c.steps;
  }
  EXPECT_NEAR(std::abs(glm::dot(GhostVehicle::poseAt(poses, 10, 10.0).rotation, turned)), 1.0f, 1e-5f);
  EXPECT_EQ(GhostVehicle::poseAt({}, 10, 3.0).position, glm::vec3(0.0f)) << "no poses: nowhere in particular";
}

}  // namespace
}  // namespace bl
