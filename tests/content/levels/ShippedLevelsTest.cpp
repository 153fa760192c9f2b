// The level files the game ships: two chapters of ten levels that the autopilot and a player can drive. Each
// level's bays and spawn lie on a carriageway and clear of junctions, its route runs from the spawn through its
// stops to the destination, and no landmark stands on a road.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "content/gameplay/RoadNetwork.h"
#include "content/levels/LevelData.h"
#include "content/levels/MissionData.h"

namespace bl::content {
namespace {

// Checks the shipped chapters by measurement: each test loads them anew and stops if loading
// fails. Positions are flattened to the ground, where a vec2's y holds the world's z, and then
// measured against a RoadNetwork built from the chapter's roads or against the level's route.
// Distances to a road edge are signed, negative on the carriageway and positive beside it. One
// test holds the network's answers against a plain loop over the roads, and the placement checks
// build on those same answers.
glm::vec2 ground(const glm::vec3& p) { return {p.x, p.z}; }

TEST(ShippedLevelsTest, TwoChaptersOfTenLevelsWithTheLargerWorldSecond) {
  auto chapters = loadChapters(BUSLINE_SOURCE_ASSETS);
  ASSERT_TRUE(chapters.ok()) << chapters.error();
  ASSERT_EQ(chapters.value().size(), 2u);
  for (const ChapterData& c : chapters.value()) EXPECT_EQ(c.levels.size(), 10u) << "chapter " << c.chapter;
  const glm::vec2 small = chapters.value()[0].environment.sizeMetres;
  const glm::vec2 large = chapters.value()[1].environment.sizeMetres;
  // The worlds are compared by area, so neither side alone has to be longer in the second chapter.
  EXPECT_GT(large.x * large.y, small.x * small.y);
}

// The network's cells answer as every road asked in turn would, inside the world, at its edges and beyond.
TEST(ShippedLevelsTest, RoadEdgeDistanceIsEveryRoadsNearest) {
  auto chapters = loadChapters(BUSLINE_SOURCE_ASSETS);
  ASSERT_TRUE(chapters.ok()) << chapters.error();
  for (const ChapterData& chapter : chapters.value()) {
    SCOPED_TRACE("chapter " + std::to_string(chapter.chapter));
    const auto& roads = chapter.environment.roads;
    const RoadNetwork network(roads);
    // Half the world and 150 metres more on each side, so the grid of points also takes in ground
    // outside the world.
    const glm::vec2 half = chapter.environment.sizeMetres * 0.5f + glm::vec2(150.0f);
    for (float x = -half.x; x <= half.x; x += 23.0f) {
      for (float z = -half.y; z <= half.y; z += 23.0f) {
        const glm::vec2 p{x, z};
        // No road has the index -1, so the first pass counts them all; the second leaves out road
        // 0.
        for (const int except : {-1, 0}) {
          // Starting from kNearMetres caps the result. A point further than that from every edge
          // keeps this value, and the network must give the same figure there.
          float nearest = RoadNetwork::kNearMetres;
          for (std::size_t r = 0; r < roads.size(); ++r) {
            if (static_cast<int>(r) == except) continue;
            // Distance to the centre line less half the width: 3 metres from the middle of a road
            // 10 wide gives 3 - 5 = -2, two metres inside its edge.
            nearest = std::min(nearest, distanceToPolyline(roads[r].points, p) - roads[r].widthMetres * 0.5f);
          }
          ASSERT_NEAR(network.distanceToRoadEdge(p, except), nearest, 1e-3f) << x << ", " << z << " except " << except;
        }
        // The placement's early answer agrees with the distance, at every clearance it asks for and beyond.
        for (const float metres : {-2.0f, 0.3f, 2.5f, 4.0f, 10.0f, RoadNetwork::kNearMetres, 60.0f}) {
          // The comparison is strict. Where no road is nearer than kNearMetres the distance is
          // kNearMetres itself, so the answer must be false for that clearance and true for a
          // larger one.
          ASSERT_EQ(network.nearRoadEdge(p, metres), network.distanceToRoadEdge(p) < metres)
              << x << ", " << z << " within " << metres;
        }
      }
    }
  }
}

TEST(ShippedLevelsTest, BaysSpawnsAndRoutesLieOnTheRoads) {
  auto chapters = loadChapters(BUSLINE_SOURCE_ASSETS);
  ASSERT_TRUE(chapters.ok()) << chapters.error();
  for (const ChapterData& chapter : chapters.value()) {
    const RoadNetwork roads(chapter.environment.roads);
    for (const LevelData& level : chapter.levels) {
      SCOPED_TRACE("chapter " + std::to_string(chapter.chapter) + " level " + std::to_string(level.number));
      // A trailer level is measured from the coupling instead of the spawn, because the tractor's
      // spawn lies further along the route than the route's start.
      if (const auto* trailer = findMission<TrailerMission>(level)) {
        // The tractor starts ahead of the trailer and backs onto it; the route starts at the coupling.
        const glm::vec2 eye = ground(trailer->coupling.position);
        EXPECT_LT(glm::length(level.route.front() - eye), 1.0f) << "the route starts at the trailer's coupling";
        EXPECT_LT(distanceToPolyline(level.route, ground(level.spawn.position)), 1.0f) << "the tractor starts on it";
        const float yaw = glm::radians(trailer->coupling.yawDegrees);
        for (const float back : {0.0f, 7.0f, 15.0f}) {
          // Steps back from the coupling against its heading. At yaw 0 the heading is (0, 1), so
          // the samples lie 0, 7 and 15 metres towards smaller z; at yaw 90 they lie towards
          // smaller x.
          const glm::vec2 at = eye - glm::vec2(std::sin(yaw), std::cos(yaw)) * back;
          // Below -1 means more than a metre inside the carriageway's edge, not merely on the
          // road.
          EXPECT_LT(roads.distanceToRoadEdge(at), -1.0f) << "the trailer stands off the road " << back << " m back";
          EXPECT_GT(roads.distanceToJunction(at), 3.0f) << "the trailer stands in a junction " << back << " m back";
        }
      } else {
        EXPECT_LT(glm::length(level.route.front() - ground(level.spawn.position)), 1.0f)
            << "the route starts at the spawn";
      }
      EXPECT_LT(glm::length(level.route.back() - ground(level.destination.pose.position)), 1.0f)
          << "the route ends in the destination";
      // Collects the level's bays so that one loop can test them all. The pointers refer into the
      // level, which stays in place for the whole pass.
      std::vector<const BayData*> bays{&level.destination};
      if (const auto* passengers = findMission<PassengerStopMission>(level)) {
        for (const BayData* bay : {&passengers->pickUp, &passengers->dropOff}) {
          bays.push_back(bay);
          EXPECT_LT(distanceToPolyline(level.route, ground(bay->pose.position)), 1.0f) << "the route passes the bay";
        }
      }
      for (const BayData& stop : level.stops) {
        bays.push_back(&stop);
        EXPECT_LT(distanceToPolyline(level.route, ground(stop.pose.position)), 1.0f) << "the route passes the stop";
      }
      for (const BayData* bay : bays) {
        const glm::vec2 at = ground(bay->pose.position);
        EXPECT_LT(roads.distanceToRoadEdge(at), -1.0f) << "bay at " << at.x << ", " << at.y << " is off the road";
        // Half of size.y has to fit between the bay's centre and the junction: a bay with a size.y
        // of 14 needs more than 7 metres.
        EXPECT_GT(roads.distanceToJunction(at), bay->size.y * 0.5f)
            << "bay at " << at.x << ", " << at.y << " in a junction";
      }
      EXPECT_LT(roads.distanceToRoadEdge(ground(level.spawn.position)), -1.0f);
      EXPECT_GT(roads.distanceToJunction(ground(level.spawn.position)), 5.0f) << "the vehicle starts in a junction";
      for (const glm::vec2& point : level.route) {
        // The limit is 0 here, not -1, so a route point may come closer to the edge than a bay or
        // a spawn may.
        EXPECT_LT(roads.distanceToRoadEdge(point), 0.0f)
            << "route point " << point.x << ", " << point.y << " is off the road";
      }
      // Comparing the two truth values fails both a level that lacks a needed revive and one that
      // has a revive without needing it.
      EXPECT_EQ(level.revive.has_value(), levelNeedsRevive(level.number));
      EXPECT_GT(level.timeLimitSeconds, 30.0f);
      EXPECT_FALSE(level.objective.empty());
    }
    for (const AreaData& area : chapter.environment.areas) {
      // The corners and the middle of every edge keep a metre from the carriageways.
      const float yaw = glm::radians(area.pose.yawDegrees);
      // The area's own two axes laid on the ground. At yaw 0 they are the world's x and z; at yaw
      // 90 they become (0, -1) and (1, 0), so the area's width then runs along the world's z.
      const glm::vec2 x(std::cos(yaw), -std::sin(yaw));
      const glm::vec2 z(std::sin(yaw), std::cos(yaw));
      // The factors give nine points: four corners, four edge middles and the centre. For an area
      // 20 wide, u = -0.5 lies 10 metres from the middle along its x axis.
      for (const float u : {-0.5f, 0.0f, 0.5f}) {
        for (const float v : {-0.5f, 0.0f, 0.5f}) {
          const glm::vec2 p = ground(area.pose.position) + x * (u * area.sizeMetres.x) + z * (v * area.sizeMetres.y);
          EXPECT_GT(roads.distanceToRoadEdge(p), 1.0f) << areaKindName(area.kind) << " stands on a road";
        }
      }
    }
  }
}

TEST(ShippedLevelsTest, EveryLevelHasItsArrowAndThePassengerLevelsTheirBays) {
  auto chapters = loadChapters(BUSLINE_SOURCE_ASSETS);
  ASSERT_TRUE(chapters.ok()) << chapters.error();
  for (const ChapterData& chapter : chapters.value()) {
    for (const LevelData& level : chapter.levels) {
      SCOPED_TRACE("chapter " + std::to_string(chapter.chapter) + " level " + std::to_string(level.number));
      const auto* arrow = findMission<GuidanceArrowMission>(level);
      // An assertion that ends the test, because the arrow is dereferenced in every branch below.
      ASSERT_NE(arrow, nullptr);
      EXPECT_EQ(arrow->destination, level.destination.pose.position);
      const auto* passengers = findMission<PassengerStopMission>(level);
      // Checks both directions: level 2 of each chapter must have the passengers, and no other
      // level may.
      EXPECT_EQ(passengers != nullptr, level.number == 2);
      // The order of the branches decides what the arrow's first stop is compared with: the
      // pick-up, then the trailer, the switch bay, the first plain stop, and the destination when
      // the level has none of these.
      if (passengers != nullptr) {
        EXPECT_EQ(arrow->stop, passengers->pickUp.pose.position) << "the arrow shows the pick-up first";
        // The drop-off comes after the pick-up, and the police car waits behind it.
        EXPECT_LT(arcLengthAt(level.route, ground(passengers->pickUp.pose.position)),
                  arcLengthAt(level.route, ground(passengers->dropOff.pose.position)));
        EXPECT_LT(distanceToPolyline(level.route, ground(passengers->police.position)), 1.0f);
      } else if (const auto* trailer = findMission<TrailerMission>(level)) {
        EXPECT_EQ(arrow->stop, trailer->coupling.position) << "the arrow shows the trailer first";
      } else if (const auto* change = findMission<VehicleSwitchMission>(level)) {
        EXPECT_EQ(arrow->stop, change->bay.pose.position) << "the arrow shows the switch bay first";
        // The truck waits on the route beyond the bay, where the second stage starts.
        EXPECT_LT(distanceToPolyline(level.route, ground(change->truck.position)), 1.0f);
        EXPECT_LT(arcLengthAt(level.route, ground(change->bay.pose.position)),
                  arcLengthAt(level.route, ground(change->truck.position)));
      } else if (!level.stops.empty()) {
        EXPECT_EQ(arrow->stop, level.stops.front().pose.position);
      } else {
        // With nothing to visit on the way, the stop and the destination are the same place.
        EXPECT_EQ(arrow->stop, level.destination.pose.position);
      }
      EXPECT_EQ(findMission<TypedHintMission>(level) != nullptr, level.number == 1);
      EXPECT_EQ(findMission<TrailerMission>(level) != nullptr, level.number == (chapter.chapter == 0 ? 6 : 9))
          << "the container trailer in chapter 0 level 6, the supply trailer in chapter 1 level 9";
    }
  }
}

}  // namespace
}  // namespace bl::content
