/*
 * Checks routeLegs, which cuts a route into one leg per stop plus a last leg to the route's end,
 * and widenCorners, which pushes sharp right-hand corners outwards. Both take plain lists of 2D
 * points, so no engine or scene is needed. Points are compared by distance with a small tolerance,
 * because the results are computed in floating point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/autopilot/RoutePlan.h"

namespace bl::content {
namespace {

TEST(RoutePlanTest, CutsTheRouteAtEachStopInDrivingOrder) {
  const std::vector<glm::vec2> square{{0, 0}, {0, 100}, {100, 100}, {100, 0}};
  struct Case {
    const char* what;
    std::vector<glm::vec2> stops;
    // The stop's nearest point on the route, not the stop itself: {60, 101} lies beside the street
    // at z = 100, so its leg ends at {60, 100}.
    std::vector<glm::vec2> legEnds;
  };
  const Case cases[] = {
      {"no stops", {}, {{100, 0}}},
      {"one stop beside a segment", {{2, 50}}, {{0, 50}, {100, 0}}},
      {"a stop on a corner", {{0, 100}}, {{0, 100}, {100, 0}}},
      {"two stops", {{0, 30}, {60, 101}}, {{0, 30}, {60, 100}, {100, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto legs = routeLegs(square, c.stops);
    ASSERT_EQ(legs.size(), c.legEnds.size());
    glm::vec2 start = square.front();
    for (std::size_t i = 0; i < legs.size(); ++i) {
      ASSERT_GE(legs[i].size(), 2u);
      EXPECT_LT(glm::length(legs[i].front() - start), 1e-3f) << "leg " << i << " starts where the last one ended";
      EXPECT_LT(glm::length(legs[i].back() - c.legEnds[i]), 1e-3f) << "leg " << i;
      start = legs[i].back();
    }
  }
}

TEST(RoutePlanTest, ARoutePassingAStopTwiceStopsAtThePassAfterThePreviousStop) {
  // Out along z, back again and on: the stop at z = 20 is passed on the way out and on the way back.
  const std::vector<glm::vec2> route{{0, 0}, {0, 50}, {10, 50}, {10, 0}, {20, 0}};
  // The first stop is 5 away from both the way out and the way back, and the earlier pass is
  // expected to win, at {0, 40}.
  const auto legs = routeLegs(route, {{5, 40}, {10, 20}});
  ASSERT_EQ(legs.size(), 3u);
  EXPECT_LT(glm::length(legs[0].back() - glm::vec2(0, 40)), 1e-3f);
  EXPECT_LT(glm::length(legs[1].back() - glm::vec2(10, 20)), 1e-3f) << "on the way back, not the way out";
}

// Towing, the sharp right turns move outwards along their bisector; left turns, the ends and gentle bends stay.
TEST(RoutePlanTest, WideCornersSwingOutAtSharpRightTurnsOnly) {
  struct Case {
    const char* what;
    std::vector<glm::vec2> route;
    std::vector<glm::vec2> wide;
  };
  // A shift of 2 along the diagonal of a right-angled corner changes each axis by 2 / sqrt(2),
  // about 1.414, so {0, 50} becomes about {-1.414, 51.414}.
  const float d = 2.0f / std::sqrt(2.0f);
  const Case cases[] = {
      {"a right turn swings out to the left", {{0, 0}, {0, 50}, {50, 50}}, {{0, 0}, {-d, 50 + d}, {50, 50}}},
      {"a left turn stays", {{0, 0}, {0, 50}, {-50, 50}}, {{0, 0}, {0, 50}, {-50, 50}}},
      {"a right turn heading east swings out to the north",
       {{0, 0}, {50, 0}, {50, -50}},
       {{0, 0}, {50 + d, d}, {50, -50}}},
      {"a gentle bend stays", {{0, 0}, {0, 50}, {10, 100}}, {{0, 0}, {0, 50}, {10, 100}}},
      {"a straight stays", {{0, 0}, {0, 50}, {0, 100}}, {{0, 0}, {0, 50}, {0, 100}}},
      {"two points stay", {{0, 0}, {0, 50}}, {{0, 0}, {0, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<glm::vec2> wide = widenCorners(c.route, 2.0f);
    // Corners are moved, never added or dropped, so points can be compared index by index.
    ASSERT_EQ(wide.size(), c.wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) EXPECT_LT(glm::length(wide[i] - c.wide[i]), 1e-4f) << "point " << i;
  }
}

}  // namespace
}  // namespace bl::content
