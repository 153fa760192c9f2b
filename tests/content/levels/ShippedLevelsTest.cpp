// The level files the game ships: two chapters of ten levels that the autopilot and a player can drive. Each
// level's bays and spawn lie on a carriageway and clear of junctions, its route runs from the spawn through its
// stops to the destination, and no landmark stands on a road.

#include <gtest/gtest.h>

#include "content/gameplay/RoadNetwork.h"
#include "content/levels/LevelData.h"

namespace bl::content {
namespace {

glm::vec2 ground(const glm::vec3& p) { return {p.x, p.z}; }

TEST(ShippedLevelsTest, TwoChaptersOfTenLevelsWithTheLargerWorldSecond) {
  auto chapters = loadChapters(BUSLINE_SOURCE_ASSETS);
  ASSERT_TRUE(chapters.ok()) << chapters.error();
  ASSERT_EQ(chapters.value().size(), 2u);
  for (const ChapterData& c : chapters.value()) EXPECT_EQ(c.levels.size(), 10u) << "chapter " << c.chapter;
  const glm::vec2 small = chapters.value()[0].environment.sizeMetres;
  const glm::vec2 large = chapters.value()[1].environment.sizeMetres;
  EXPECT_GT(large.x * large.y, small.x * small.y);
}

TEST(ShippedLevelsTest, BaysSpawnsAndRoutesLieOnTheRoads) {
  auto chapters = loadChapters(BUSLINE_SOURCE_ASSETS);
  ASSERT_TRUE(chapters.ok()) << chapters.error();
  for (const ChapterData& chapter : chapters.value()) {
    const RoadNetwork roads(chapter.environment.roads);
    for (const LevelData& level : chapter.levels) {
      SCOPED_TRACE("chapter " + std::to_string(chapter.chapter) + " level " + std::to_string(level.number));
      EXPECT_LT(glm::length(level.route.front() - ground(level.spawn.position)), 1.0f)
          << "the route starts at the spawn";
      EXPECT_LT(glm::length(level.route.back() - ground(level.destination.pose.position)), 1.0f)
          << "the route ends in the destination";
      std::vector<const BayData*> bays{&level.destination};
      for (const BayData& stop : level.stops) {
        bays.push_back(&stop);
        EXPECT_LT(distanceToPolyline(level.route, ground(stop.pose.position)), 1.0f) << "the route passes the stop";
      }
      for (const BayData* bay : bays) {
        const glm::vec2 at = ground(bay->pose.position);
        EXPECT_LT(roads.distanceToRoadEdge(at), -1.0f) << "bay at " << at.x << ", " << at.y << " is off the road";
        EXPECT_GT(roads.distanceToJunction(at), bay->size.y * 0.5f)
            << "bay at " << at.x << ", " << at.y << " in a junction";
      }
      EXPECT_LT(roads.distanceToRoadEdge(ground(level.spawn.position)), -1.0f);
      EXPECT_GT(roads.distanceToJunction(ground(level.spawn.position)), 5.0f) << "the vehicle starts in a junction";
      for (const glm::vec2& point : level.route) {
        EXPECT_LT(roads.distanceToRoadEdge(point), 0.0f)
            << "route point " << point.x << ", " << point.y << " is off the road";
      }
      EXPECT_EQ(level.revive.has_value(), levelNeedsRevive(level.number));
      EXPECT_GT(level.timeLimitSeconds, 30.0f);
      EXPECT_FALSE(level.objective.empty());
    }
    for (const AreaData& area : chapter.environment.areas) {
      // The corners and the middle of every edge keep a metre from the carriageways.
      const float yaw = glm::radians(area.pose.yawDegrees);
      const glm::vec2 x(std::cos(yaw), -std::sin(yaw));
      const glm::vec2 z(std::sin(yaw), std::cos(yaw));
      for (const float u : {-0.5f, 0.0f, 0.5f}) {
        for (const float v : {-0.5f, 0.0f, 0.5f}) {
          const glm::vec2 p = ground(area.pose.position) + x * (u * area.sizeMetres.x) + z * (v * area.sizeMetres.y);
          EXPECT_GT(roads.distanceToRoadEdge(p), 1.0f) << areaKindName(area.kind) << " stands on a road";
        }
      }
    }
  }
}

}  // namespace
}  // namespace bl::content
