// The traffic of the shipped worlds: the lanes join up, each level brings its density onto the roads, and the rush
// hour of chapter 0 level 10 runs for ten minutes of game time around a parked player without a vehicle stuck past
// its 20 s, without two vehicles (or a vehicle and the player, or a pedestrian) in one place, and with traffic
// moving, stopping at lights and pedestrians crossing.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "platform/paths/PathFollower.h"
#include "platform/paths/WaypointPath.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"
#include "vehicle/WheelSpinners.h"
#include "world/TrafficAI.h"
#include "world/TrafficSystem.h"

namespace bl::test {
namespace {

class TrafficTest : public GameplaySceneFixture {
 protected:
  TrafficSystem& traffic() {
    TrafficSystem* system = engine.findObjectOfType<TrafficSystem>();
    EXPECT_NE(system, nullptr);
    return *system;
  }
};

glm::vec2 perpendicularOf(glm::vec2 d) { return {d.y, -d.x}; }

bool overlap(glm::vec2 ca, glm::vec2 fa, glm::vec2 ha, glm::vec2 cb, glm::vec2 fb, glm::vec2 hb) {
  const glm::vec2 d = cb - ca;
  auto extent = [](glm::vec2 axis, glm::vec2 f, glm::vec2 h) {
    return std::abs(glm::dot(f, axis)) * h.y + std::abs(glm::dot(perpendicularOf(f), axis)) * h.x;
  };
  for (const glm::vec2 axis : {fa, perpendicularOf(fa), fb, perpendicularOf(fb)}) {
    if (std::abs(glm::dot(d, axis)) > extent(axis, fa, ha) + extent(axis, fb, hb)) return false;
  }
  return true;
}

TEST_F(TrafficTest, EveryLaneLeadsOnAndEveryLevelBringsItsDensity) {
  const struct {
    int chapter;
    int level;
    int vehicles;
    bool pedestrians;
  } cases[] = {{0, 1, 4, true}, {0, 10, 30, true}, {1, 6, 6, false}, {1, 10, 10, false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(enter({.chapter = c.chapter, .level = c.level, .vehicle = 1}).ok());
    TrafficSystem& system = traffic();
    for (std::size_t i = 0; i < system.lanes.size(); ++i) {
      const TrafficLane& lane = system.lanes[i];
      EXPECT_FALSE(lane.next.empty()) << "chapter " << c.chapter << " lane " << i << " is a dead end";
      for (const int next : lane.next) {
        // Each lane ends where the next begins.
        const glm::vec3 end = lane.path->worldPoint(lane.path->pointCount() - 1);
        const glm::vec3 start = system.lanes[static_cast<std::size_t>(next)].path->worldPoint(0);
        EXPECT_LT(glm::length(end - start), 0.01f) << "chapter " << c.chapter << " lane " << i;
      }
    }
    EXPECT_FALSE(system.signals.empty());
    EXPECT_FALSE(system.stopLines.empty());
    runFrames(2);
    EXPECT_EQ(system.vehiclesOnRoad(), c.vehicles) << "chapter " << c.chapter << " level " << c.level;
    const auto walking = std::count_if(system.pedestrianStates().begin(), system.pedestrianStates().end(),
                                       [](const TrafficSystem::PedestrianState& p) { return p.onPavement; });
    EXPECT_EQ(walking > 0, c.pedestrians) << "chapter " << c.chapter << " level " << c.level;
    engine.scenes().unloadAll();
    runFrames(1);
  }
}

TEST_F(TrafficTest, RushHourRunsTenMinutesAroundAParkedPlayer) {
  ASSERT_TRUE(enter({.chapter = 0, .level = 10, .vehicle = 1}).ok());
  TrafficSystem& system = traffic();
  const GameObject* player = GameplayScript::gsh->vehicles.BUS.get();
  ASSERT_NE(player, nullptr);
  const std::size_t count = system.vehicles.size();
  std::vector<double> lastMoved(count, 0.0);
  std::vector<glm::vec2> lastPlace(count, glm::vec2(1e9f));
  double worstStuck = 0.0;
  double travelled = 0.0;
  int overlaps = 0;
  int pedestrianHits = 0;
  int redStops = 0;
  bool someoneWaitedToCross = false;
  std::map<int, bool> crossed;
  constexpr int kFrames = 10 * 60 * 60;
  for (int frame = 0; frame < kFrames; ++frame) {
    runFrames(1);
    const double now = engine.time().time();
    const auto& states = system.vehicleStates();
    std::vector<std::size_t> onRoad;
    for (std::size_t i = 0; i < count; ++i) {
      if (!states[i].onRoad) {
        lastPlace[i] = glm::vec2(1e9f);
        continue;
      }
      onRoad.push_back(i);
      glm::vec2 c;
      glm::vec2 f;
      system.vehiclePose(i, c, f);
      const float moved = glm::length(c - lastPlace[i]);
      if (moved > 0.02f || states[i].heldForPlayer) lastMoved[i] = now;
      if (moved < 100.0f) travelled += moved;
      lastPlace[i] = c;
      worstStuck = std::max(worstStuck, now - lastMoved[i]);
    }
    if (frame % 3 != 0) continue;
    for (std::size_t a = 0; a < onRoad.size(); ++a) {
      glm::vec2 ca;
      glm::vec2 fa;
      system.vehiclePose(onRoad[a], ca, fa);
      // A little short of the bodies: touching bumpers in a queue are not an overlap.
      const glm::vec2 ha = system.vehicles[onRoad[a]].halfSize - glm::vec2(0.1f);
      for (std::size_t b = a + 1; b < onRoad.size(); ++b) {
        glm::vec2 cb;
        glm::vec2 fb;
        system.vehiclePose(onRoad[b], cb, fb);
        if (overlap(ca, fa, ha, cb, fb, system.vehicles[onRoad[b]].halfSize - glm::vec2(0.1f))) {
          if (++overlaps < 3) {
            auto describe = [&](std::size_t v) {
              const auto& st = states[v];
              const TrafficLane& l = system.lanes[static_cast<std::size_t>(st.lane)];
              glm::vec2 c;
              glm::vec2 f;
              system.vehiclePose(v, c, f);
              std::ostringstream out;
              out << "vehicle " << v << " at (" << c.x << ", " << c.y << ") facing (" << f.x << ", " << f.y << ") lane "
                  << st.lane << (l.connector ? " (connector)" : "") << " junction " << l.junction << " travelled "
                  << st.travelled << "/" << l.lengthMetres << " speed " << st.speed << " holds " << st.reserved << "; ";
              return out.str();
            };
            ADD_FAILURE() << "at " << now << ": " << describe(onRoad[a]) << describe(onRoad[b]);
          }
        }
      }
      const glm::vec3 p = player->transform().position();
      const glm::vec3 pf = player->transform().forward();
      if (overlap(ca, fa, ha, {p.x, p.z}, glm::normalize(glm::vec2(pf.x, pf.z)), {1.2f, 5.8f})) {
        if (++overlaps < 5) ADD_FAILURE() << "vehicle " << onRoad[a] << " ran into the player at " << now;
      }
      for (std::size_t k = 0; k < system.pedestrians.size(); ++k) {
        if (!system.pedestrianStates()[k].onPavement) continue;
        if (overlap(ca, fa, ha, system.pedestrianPosition(k), {0.0f, 1.0f}, {0.2f, 0.2f})) {
          if (++pedestrianHits < 3) {
            const auto& p = system.pedestrianStates()[k];
            const auto& st = states[onRoad[a]];
            ADD_FAILURE() << "at " << now << ": pedestrian " << k << " on edge " << p.edge << " (crossing "
                          << system.walkEdges[static_cast<std::size_t>(p.edge)].crossing << ") walked " << p.walked
                          << " waiting " << p.waiting << " at (" << system.pedestrianPosition(k).x << ", "
                          << system.pedestrianPosition(k).y << ") in vehicle " << onRoad[a] << " at (" << ca.x << ", "
                          << ca.y << ") facing (" << fa.x << ", " << fa.y << ") speed " << st.speed << " lane "
                          << st.lane << (system.lanes[static_cast<std::size_t>(st.lane)].connector ? " connector" : "");
          }
        }
      }
      if (states[onRoad[a]].speed < 0.05f) {
        float metres = 0.0f;
        SignalLight light = SignalLight::Green;
        if (system.signalAhead(ca, fa, system.vehicles[onRoad[a]].halfSize.y + 3.0f, metres, light) &&
            light == SignalLight::Red) {
          ++redStops;
        }
      }
    }
    for (std::size_t k = 0; k < system.pedestrians.size(); ++k) {
      const auto& p = system.pedestrianStates()[k];
      if (!p.onPavement || p.edge < 0) continue;
      someoneWaitedToCross = someoneWaitedToCross || p.waiting;
      if (system.walkEdges[static_cast<std::size_t>(p.edge)].crossing >= 0 && p.walked > 3.0f) crossed[p.edge] = true;
    }
  }
  EXPECT_LE(worstStuck, TrafficSystem::kStuckSeconds + 1.0) << "a vehicle stood still for longer than its 20 s";
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(pedestrianHits, 0) << "frames with a pedestrian inside a vehicle";
  // Traffic flows: thirty vehicles for ten minutes make tens of kilometres, and most of it is not taken off.
  EXPECT_GT(travelled, 30000.0);
  EXPECT_LT(system.retiredCount(), 60);
  EXPECT_GT(redStops, 0) << "nobody ever waited at a red light";
  EXPECT_TRUE(someoneWaitedToCross);
  EXPECT_GE(crossed.size(), 3u) << "pedestrians use the crossings";
}

// The wheels of the shipped traffic: each is spun by its moveTyre alone (none is tagged "tyre", so TrafficAI's own
// spin stays off and no wheel turns twice), and the front ones steer with the curve the vehicle drives: into a turn
// at a junction by its side, the rear ones never.
TEST_F(TrafficTest, TrafficWheelsSpinOnceAndTheFrontOnesSteerIntoTheTurns) {
  ASSERT_TRUE(enter({.chapter = 0, .level = 10, .vehicle = 1}).ok());
  TrafficSystem& system = traffic();
  for (const TrafficVehicleRig& rig : system.vehicles) {
    SCOPED_TRACE(rig.root->name());
    EXPECT_EQ(rig.tyres.size(), 4u);
    EXPECT_EQ(rig.steering.size(), 2u) << "the front wheels steer";
    for (const Handle<moveTyre>& tyre : rig.tyres) {
      EXPECT_FALSE(tyre->gameObject().compareTag("tyre"));
      std::vector<moveTyre*> spinners;
      tyre->gameObject().getComponents(spinners);
      EXPECT_EQ(spinners.size(), 1u);
    }
    if (const TrafficAI* ai = rig.ai.get()) {
      EXPECT_FALSE(ai->TyreJeep);
    }
  }

  // Which way each connector turns, from its ends' headings: + to the right.
  auto turnOf = [](const TrafficLane& lane) {
    const std::size_t n = lane.path->pointCount();
    const glm::vec3 a = lane.path->worldPoint(1) - lane.path->worldPoint(0);
    const glm::vec3 b = lane.path->worldPoint(n - 1) - lane.path->worldPoint(n - 2);
    return glm::degrees(std::atan2(a.z * b.x - a.x * b.z, a.x * b.x + a.z * b.z));
  };
  int intoTurns = 0;
  int wrongWay = 0;
  int rearSteered = 0;
  for (int frame = 0; frame < 90 * 60; ++frame) {
    runFrames(1);
    for (std::size_t i = 0; i < system.vehicles.size(); ++i) {
      const TrafficSystem::VehicleState& s = system.vehicleStates()[i];
      const TrafficVehicleRig& rig = system.vehicles[i];
      if (!s.onRoad) continue;
      for (const Handle<moveTyre>& tyre : rig.tyres) {
        const Transform& wheel = tyre->transform();
        if (wheel.parent() == &rig.root->transform() && std::abs(wheel.localEulerAngles().y - 90.0f) > 0.5f)
          ++rearSteered;
      }
      const TrafficLane& lane = system.lanes[static_cast<std::size_t>(s.lane)];
      const float turn = turnOf(lane);
      // Half-way round a corner of a junction, under way.
      if (!lane.connector || std::abs(turn) < 60.0f || s.speed < 2.0f) continue;
      if (s.travelled < lane.lengthMetres * 0.4f || s.travelled > lane.lengthMetres * 0.6f) continue;
      for (const Handle<GameObject>& pivot : rig.steering) {
        float yaw = pivot->transform().localEulerAngles().y;
        if (yaw > 180.0f) yaw -= 360.0f;
        if (std::abs(yaw) >= 3.0f && (yaw > 0.0f) == (turn > 0.0f)) {
          ++intoTurns;
        } else {
          ++wrongWay;
        }
      }
    }
  }
  EXPECT_GT(intoTurns, 100) << "front wheels seen steering into a turn";
  EXPECT_LT(wrongWay, intoTurns / 10) << "front wheels straight or the wrong way half-way round a corner";
  EXPECT_EQ(rearSteered, 0);
}

// A driver who waits at the junction while traffic crosses it and goes on once it is clear, again and again along
// one arm of the junction at (200, 0): a vehicle turning through it that halts there for the bus in its zone holds
// the junction for as long as the bus waits, so the driver must not count it as traffic crossing. Nothing makes
// it wait longer than a stuck vehicle is given before it is taken off the road.
TEST_F(TrafficTest, ADriverAtAJunctionNeverWaitsForTrafficThatWaitsForIt) {
  ASSERT_TRUE(enter({.chapter = 0, .level = 7, .vehicle = 1}).ok());
  TrafficSystem& system = traffic();
  GameObject* player = GameplayScript::gsh->vehicles.BUS.get();
  ASSERT_NE(player, nullptr);
  player->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
  constexpr glm::vec2 kForward{1.0f, 0.0f};
  constexpr glm::vec2 kHalfSize = TrafficSystem::kPlayerHalfSize;
  constexpr float kSpeedMps = 8.0f;
  float x = 120.0f;
  double standingSince = -1.0;
  double longestStand = 0.0;
  int passes = 0;
  for (int frame = 0; frame < 6 * 60 * 60; ++frame) {
    const glm::vec2 at{x, -3.5f};
    float metres = 0.0f;
    const bool junctionTaken = system.junctionTakenAhead(at, kForward, 45.0f, metres) && metres < kHalfSize.y + 1.5f;
    bool waitsForUs = false;
    const bool blocked = system.gapAhead(at, kForward, kHalfSize, 45.0f, &waitsForUs) < 4.0f && !waitsForUs;
    const double now = engine.time().time();
    if (junctionTaken || blocked) {
      if (standingSince < 0.0) standingSince = now;
      longestStand = std::max(longestStand, now - standingSince);
    } else {
      standingSince = -1.0;
      x += kSpeedMps / 60.0f;
    }
    if (x > 250.0f) {
      x = 120.0f;
      ++passes;
    }
    player->transform().setPosition({x, 0.0f, -3.5f});
    runFrames(1);
  }
  EXPECT_LT(longestStand, TrafficSystem::kStuckSeconds + 1.0);
  EXPECT_GT(passes, 10);
}

}  // namespace
}  // namespace bl::test
