// The traffic. Sections: geometry / set-up and pools / vehicles / pedestrians / queries.

#include "world/TrafficSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "level/GameplayScript.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/paths/PathFollower.h"
#include "platform/vehiclekit/VehicleController.h"
#include "platform/vehiclekit/VehicleKit.h"
#include "vehicle/WheelSpinners.h"
#include "world/Simple_TrafficSystem.h"
#include "world/TrafficAI.h"

namespace bl {

namespace {

// ---- geometry

glm::vec2 ground(const glm::vec3& v) { return {v.x, v.z}; }
// A quarter turn to the right seen from above, with x right and z forward: (0, 1) gives (1, 0).
glm::vec2 perpendicular(glm::vec2 d) { return {d.y, -d.x}; }

// A transform pointing almost straight up or down has no usable direction on the ground; it gets
// +z, which avoids dividing by a length near zero.
glm::vec2 flatForward(const Transform& t) {
  const glm::vec2 f = ground(t.forward());
  const float length = glm::length(f);
  return length > 1e-4f ? f / length : glm::vec2(0.0f, 1.0f);
}

// Half the extent of a box (axes forward / side, half size) along a unit axis.
float extentAlong(glm::vec2 axis, glm::vec2 forward, glm::vec2 halfSize) {
  // halfSize.x is half the width and halfSize.y half the length. A box of (1, 2.5) reaches 2.5
  // along its own forward, 1 along its side and about 2.47 along a diagonal between them.
  return std::abs(glm::dot(forward, axis)) * halfSize.y + std::abs(glm::dot(perpendicular(forward), axis)) * halfSize.x;
}

// Two boxes on the ground (centre, forward, half width and length) overlap: no separating axis among their four.
bool boxesOverlap(glm::vec2 ca, glm::vec2 fa, glm::vec2 ha, glm::vec2 cb, glm::vec2 fb, glm::vec2 hb) {
  const glm::vec2 d = cb - ca;
  for (const glm::vec2 axis : {fa, perpendicular(fa), fb, perpendicular(fb)}) {
    // One axis with a space between the projections proves the boxes apart. The comparison is
    // strict, so boxes that just touch count as overlapping.
    if (std::abs(glm::dot(d, axis)) > extentAlong(axis, fa, ha) + extentAlong(axis, fb, hb)) return false;
  }
  return true;
}

// The gap from the front of box a to box b when b lies ahead of a and in its way (lateral overlap with a margin);
// infinity otherwise.
float gapInWay(glm::vec2 ca, glm::vec2 fa, glm::vec2 ha, glm::vec2 cb, glm::vec2 fb, glm::vec2 hb) {
  constexpr float kSideMargin = 0.35f;
  const glm::vec2 d = cb - ca;
  const float along = glm::dot(d, fa);
  if (along <= 0.0f) return std::numeric_limits<float>::infinity();
  const glm::vec2 side = perpendicular(fa);
  if (std::abs(glm::dot(d, side)) > ha.x + extentAlong(side, fb, hb) + kSideMargin)
    return std::numeric_limits<float>::infinity();
  // Centres 10 m apart with half lengths 2.5 and 2 leave 5.5. The result goes negative once the
  // boxes overlap lengthwise, and callers treat that like any gap that is too small.
  return along - ha.y - extentAlong(fa, fb, hb);
}

// The speed from which a stop in `metres` at `deceleration` is just possible.
float stoppingSpeed(float metres, float deceleration) {
  // From v * v = 2 * a * s: 9 m at 2 m/s2 allows 6 m/s. A negative distance, a line already
  // passed, gives 0 instead of the root of a negative number.
  return std::sqrt(2.0f * deceleration * std::max(metres, 0.0f));
}

constexpr glm::vec2 kPedestrianHalfSize{0.35f, 0.35f};

}  // namespace

// ---- set-up and pools

void TrafficSystem::onCreate() {
  // These lists run parallel to the wired ones and share their indices, so the wired lists must
  // keep their size and order afterwards. byX_ and crossers_ are refilled each frame, and
  // reserving here keeps that from allocating.
  states_.assign(vehicles.size(), {});
  walkers_.assign(pedestrians.size(), {});
  bodies_.assign(vehicles.size(), {});
  byX_.reserve(vehicles.size());
  crossers_.reserve(pedestrians.size());
  junctionUse_.assign(junctions.size(), {});
  crossingInUse_.assign(crossings.size(), 0);
  for (std::size_t i = 0; i < vehicles.size(); ++i) {
    if (PathFollower* follower = vehicles[i].follower.get()) {
      // The follower stores this callback, so it captures a handle and tests it at the call
      // instead of trusting a bare pointer to a system that may be gone.
      Handle<TrafficSystem> self(this);
      follower->onPathEnd = [self, i] {
        if (TrafficSystem* system = self.get()) system->laneEnded(i);
      };
    }
  }
}

// Seeding has to come before the first draw. populateForLevel runs from the first onUpdate, after
// this, so the placing of vehicles and walkers already uses the seeded sequence.
void TrafficSystem::onStart() { random_.seed(engine().random().derivedSeed(seedStream)); }

void TrafficSystem::populateForLevel() {
  // Level numbers count from 1, so level 1 reads densities[0]. Without a level, or with a number
  // outside the table, the default TrafficDensity is used.
  populated_ = true;
  TrafficDensity density;
  if (const GameplayScript* level = GameplayScript::gsh.get()) {
    const int number = level->levelNumber;
    if (number >= 1 && number <= static_cast<int>(densities.size()))
      density = densities[static_cast<std::size_t>(number - 1)];
  }
  populate(density.vehicles, density.pedestrians);
}

void TrafficSystem::onDisable() {
  // The junction counts live apart from the vehicle states, so a reservation kept while the system
  // is off would go on blocking the other approaches.
  for (VehicleState& s : states_) release(s);
}

// Can be called again at any time after onCreate: it clears the road first, then places vehicles
// and walkers afresh. Negative counts are taken as zero and counts above the wired numbers are cut
// to them.
void TrafficSystem::populate(int vehicleCount, int pedestrianCount) {
  for (std::size_t i = 0; i < vehicles.size(); ++i) {
    retire(i);
    states_[i].offSeconds = 0.0f;
  }
  // retire has just counted the vehicles that were on the road. Clearing the road is not to show
  // up as removals, so the counter is reset after the loop and not before it.
  retired_ = 0;
  const std::size_t wanted =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(vehicleCount, 0)), vehicles.size());
  // offSeconds carries three meanings for a vehicle off the road: from zero up it is the time
  // spent off, at kReenterSeconds or more it may try to return, and below zero it is never tried.
  for (std::size_t i = 0; i < wanted; ++i) {
    // A vehicle that finds no room now comes on later, like one that was taken off.
    if (!spawnVehicle(i, true)) states_[i].offSeconds = kReenterSeconds;
  }
  // Those beyond the density stay off for good.
  for (std::size_t i = wanted; i < vehicles.size(); ++i) states_[i].offSeconds = -1.0f;

  const std::size_t walkers =
      walkEdges.empty()
          ? 0
          : std::min<std::size_t>(static_cast<std::size_t>(std::max(pedestrianCount, 0)), pedestrians.size());
  for (std::size_t i = 0; i < pedestrians.size(); ++i) {
    PedestrianState& p = walkers_[i];
    GameObject* root = pedestrians[i].root.get();
    p = {};
    if (i >= walkers || root == nullptr) {
      if (root != nullptr && root->activeSelf()) root->setActive(false);
      continue;
    }
    // Along a pavement, somewhere on it.
    for (int attempt = 0; attempt < 20; ++attempt) {
      // Edges that lead over a crossing are drawn again, so nobody starts out in the middle of the
      // road. After twenty such draws the walker is given up and does not take part in the
      // walking.
      const int edge = std::uniform_int_distribution<int>(0, static_cast<int>(walkEdges.size()) - 1)(random_);
      if (walkEdges[static_cast<std::size_t>(edge)].crossing >= 0) continue;
      p.edge = edge;
      break;
    }
    if (p.edge < 0) continue;
    const WalkEdge& e = walkEdges[static_cast<std::size_t>(p.edge)];
    const float length =
        glm::length(walkNodes[static_cast<std::size_t>(e.b)].point - walkNodes[static_cast<std::size_t>(e.a)].point);
    p.forward = std::uniform_int_distribution<int>(0, 1)(random_) == 0;
    p.walked = std::uniform_real_distribution<float>(0.0f, std::max(length, 0.0f))(random_);
    p.phase = std::uniform_real_distribution<float>(0.0f, 6.28f)(random_);
    p.onPavement = true;
    if (!root->activeSelf()) root->setActive(true);
    // A step of zero seconds puts the figure at the position just drawn and turns it along its
    // edge without advancing it.
    walk(i, 0.0f);
  }
}

int TrafficSystem::vehiclesOnRoad() const {
  return static_cast<int>(
      std::count_if(states_.begin(), states_.end(), [](const VehicleState& s) { return s.onRoad; }));
}

// Walks the segments, using up metres on the way: with segments of 10 and 5 m, 12 m ends 2 m into
// the second. Past the end it returns the last point. Segments of almost no length are skipped,
// and a path made of nothing else leaves *direction as the caller set it.
glm::vec2 TrafficSystem::lanePoint(int lane, float metres, glm::vec2* direction) const {
  const WaypointPath* path = lanes[static_cast<std::size_t>(lane)].path.get();
  if (path == nullptr || path->pointCount() == 0) return glm::vec2(0.0f);
  glm::vec2 at = ground(path->worldPoint(0));
  for (std::size_t i = 0; i < path->segmentCount(); ++i) {
    const glm::vec2 a = ground(path->worldPoint(i));
    const glm::vec2 b = ground(path->worldPoint(i + 1));
    const float length = glm::length(b - a);
    if (length < 1e-5f) continue;
    if (direction != nullptr) *direction = (b - a) / length;
    at = a + (b - a) * (std::min(metres, length) / length);
    if (metres <= length) break;
    metres -= length;
  }
  return at;
}

bool TrafficSystem::playerBody(Body& out) const {
  const VehicleKit* kit = engine().services().get<VehicleKit>();
  const VehicleController* driven = kit != nullptr ? kit->drivenVehicle() : nullptr;
  if (driven == nullptr || !driven->isActiveAndEnabled()) return false;
  const Transform& t = driven->transform();
  // The speed is made positive because crossingBusy widens the box by it, and a player in reverse
  // claims room as well. 36 km/h becomes 10 m/s.
  out = {ground(t.position()), flatForward(t), kPlayerHalfSize, std::abs(driven->forwardSpeedKmh()) / 3.6f};
  return true;
}

bool TrafficSystem::spawnVehicle(std::size_t i, bool farFromPlayer) {
  TrafficVehicleRig& rig = vehicles[i];
  GameObject* root = rig.root.get();
  PathFollower* follower = rig.follower.get();
  if (root == nullptr || follower == nullptr || lanes.empty()) return false;
  Body player{};
  const bool hasPlayer = playerBody(player);
  // Tries random places, and gives up after 24 so that a crowded road cannot hold up the frame.
  // Until a place passes all the tests nothing of the vehicle has been changed, so on false the
  // caller may simply try again later.
  for (int attempt = 0; attempt < 24; ++attempt) {
    const int lane = std::uniform_int_distribution<int>(0, static_cast<int>(lanes.size()) - 1)(random_);
    const TrafficLane& l = lanes[static_cast<std::size_t>(lane)];
    // Leaves 2 m behind the vehicle and at least 10 m in front. For a lane of 40 m and a half
    // length of 2.5, room is 23 and the centre falls between 4.5 and 27.5, its front at 30 at
    // most.
    const float room = l.lengthMetres - 2.0f * rig.halfSize.y - 12.0f;
    if (l.connector || room <= 0.0f || !l.path) continue;
    const float at = rig.halfSize.y + 2.0f + std::uniform_real_distribution<float>(0.0f, room)(random_);
    glm::vec2 direction(0.0f, 1.0f);
    const glm::vec2 point = lanePoint(lane, at, &direction);
    if (hasPlayer && glm::length(point - player.centre) < (farFromPlayer ? kSpawnAwayFromPlayerMetres : 25.0f))
      continue;
    bool clear = true;
    for (std::size_t j = 0; j < vehicles.size() && clear; ++j) {
      if (j == i || !states_[j].onRoad) continue;
      // Measured against bodies_, which a successful spawn fills in at once, so vehicles placed
      // earlier in the same populate are seen before their first update.
      clear = glm::length(bodies_[j].centre - point) >= kSpawnClearMetres + vehicles[j].halfSize.y + rig.halfSize.y;
    }
    if (!clear) continue;

    VehicleState& s = states_[i];
    // This wipes any junction reservation without giving it back. That works because a vehicle
    // comes here after retire, which has already released it.
    s = {};
    s.onRoad = true;
    s.lane = lane;
    s.travelled = at;
    s.speed = 0.0f;
    s.lastPosition = point;
    s.nextLane = pickNext(lane);
    if (!root->activeSelf()) root->setActive(true);
    // A vehicle taken off while TrafficAI had it paused lost the routine that would have resumed
    // it, so the pause must be lifted here or it would stand still for good.
    follower->resume();
    follower->setWaiting(false);
    follower->setSpeed(0.0f);
    follower->setPathAt(l.path.get(), at);
    bodies_[i] = {point, direction, rig.halfSize, 0.0f};
    setTyres(i, true);
    return true;
  }
  return false;
}

// Finds the steering angle from the path actually driven: yaw turned per metre is the curvature,
// and atan(wheelbase * curvature) the wheel angle. Turning 0.02 rad over 0.2 m is a curvature of
// 0.1; with a wheelbase of 3 m that gives atan(0.3), about 16.7 degrees.
void TrafficSystem::steerWheels(std::size_t i, glm::vec2 forward, float movedMetres, float dt) {
  VehicleState& s = states_[i];
  const TrafficVehicleRig& rig = vehicles[i];
  if (rig.steering.empty()) return;
  const glm::vec2 before = s.lastForward;
  s.lastForward = forward;
  // Just placed (straight, at rest), there is nothing to compare with.
  if (glm::length(before) > 0.5f) {
    // Yaw grows to the right (x right, z forward): atan2(x, z).
    const float turned = std::atan2(before.y * forward.x - before.x * forward.y, glm::dot(before, forward));
    // Capped at 1 so that a long frame lands on the new value and does not shoot past it. Both
    // sums are eased by the same factor, which keeps their ratio meaningful.
    const float ease = std::min(1.0f, dt / kSteerEaseSeconds);
    s.turnedRadians += (turned - s.turnedRadians) * ease;
    s.movedMetres += (movedMetres - s.movedMetres) * ease;
    // Standing, both ease towards nothing and their ratio holds: the wheels stay as they were.
    if (s.movedMetres > 1e-4f) {
      const float curvature = s.turnedRadians / s.movedMetres;
      s.steerDegrees =
          std::clamp(glm::degrees(std::atan(rig.wheelbaseMetres * curvature)), -kMaxSteerDegrees, kMaxSteerDegrees);
    }
  }
  for (const Handle<GameObject>& pivot : rig.steering) {
    if (GameObject* p = pivot.get()) p->transform().setLocalEulerAngles({0.0f, s.steerDegrees, 0.0f});
  }
}

// Does nothing for a vehicle that holds no junction, so it may be called more than once. When the
// last holder leaves, the approach is cleared and the junction is open to any direction.
void TrafficSystem::release(VehicleState& s) {
  if (s.reserved >= 0 && static_cast<std::size_t>(s.reserved) < junctionUse_.size()) {
    JunctionUse& use = junctionUse_[static_cast<std::size_t>(s.reserved)];
    use.count = std::max(use.count - 1, 0);
    if (use.count == 0) use.approach = -1;
  }
  s.reserved = -1;
  s.reservedFrom = -1;
}

void TrafficSystem::retire(std::size_t i) {
  VehicleState& s = states_[i];
  release(s);
  if (s.onRoad) ++retired_;
  s.onRoad = false;
  // Starts the time off from zero; onUpdate counts it up until the vehicle may come back. populate
  // overwrites it with -1 for vehicles that are to stay away.
  s.offSeconds = 0.0f;
  s.speed = 0.0f;
  if (GameObject* root = vehicles[i].root.get(); root != nullptr && root->activeSelf()) root->setActive(false);
}

// Gives -1 for a lane with no continuation. laneEnded takes that as a dead end, and the look-ahead
// onto the next lane is left out.
int TrafficSystem::pickNext(int lane) {
  const std::vector<int>& next = lanes[static_cast<std::size_t>(lane)].next;
  if (next.empty()) return -1;
  return next[static_cast<std::size_t>(
      std::uniform_int_distribution<int>(0, static_cast<int>(next.size()) - 1)(random_))];
}

// Called by the follower at the end of its path. Moves the vehicle onto the lane chosen earlier,
// draws the one after it and hands the follower the new path.
void TrafficSystem::laneEnded(std::size_t i) {
  VehicleState& s = states_[i];
  PathFollower* follower = vehicles[i].follower.get();
  if (!s.onRoad || follower == nullptr) return;
  if (s.nextLane < 0 || !lanes[static_cast<std::size_t>(s.nextLane)].path) {
    retire(i);  // a dead end without a way round: it comes back elsewhere
    return;
  }
  // Off the far side of a junction it held: free however short the stretch after it.
  if (s.reserved >= 0 && !lanes[static_cast<std::size_t>(s.lane)].connector && s.lane != s.reservedFrom) release(s);
  s.lane = s.nextLane;
  s.travelled = 0.0f;
  // Drawn one lane early, so that drive and nearestGap can look past the end of the present lane
  // at crossings and vehicles there.
  s.nextLane = pickNext(s.lane);
  follower->setPath(lanes[static_cast<std::size_t>(s.lane)].path.get());
}

// Vehicles from one approach may hold the junction together, since they follow each other; another
// approach waits until the count is back to zero. The junction that belongs to the player this
// frame is closed to all traffic.
bool TrafficSystem::junctionFree(int junction, int approach, const Body* player) const {
  const JunctionUse& use = junctionUse_[static_cast<std::size_t>(junction)];
  if (use.count > 0 && use.approach != approach) return false;
  return player == nullptr || junction != playerJunction_;
}

// Returns the first junction, in list order, that the player is in or is about to enter, or -1.
// About to enter means at most 18 m from the rim and heading within roughly 45 degrees of the
// centre.
int TrafficSystem::junctionOfPlayer(const Body& player) const {
  for (std::size_t j = 0; j < junctions.size(); ++j) {
    const TrafficJunction& junction = junctions[j];
    const glm::vec2 toCentre = junction.centre - player.centre;
    const float distance = glm::length(toCentre);
    if (distance < junction.radiusMetres + player.halfSize.y) return static_cast<int>(j);
    // Facing it from close by, unless its own light is red: then the others have their turn.
    if (distance > junction.radiusMetres + player.halfSize.y + 18.0f ||
        glm::dot(toCentre, player.forward) < 0.7f * distance)
      continue;
    float metres = 0.0f;
    SignalLight light = SignalLight::Green;
    // Amber gives the junction away just as red does. Where no signal is found ahead, the player
    // keeps it as at a green.
    if (signalAhead(player.centre, player.forward, distance, metres, light) && light != SignalLight::Green) continue;
    return static_cast<int>(j);
  }
  return -1;
}

// Tells a caller on the road whether traffic is still passing through a junction ahead. metres is
// the way to the stop line, so 20 m from the centre of a junction of radius 6 gives 10. It can be
// written on the way to a false result and is to be read after true.
bool TrafficSystem::junctionTakenAhead(glm::vec2 centre, glm::vec2 forward, float rangeMetres, float& metres) const {
  for (std::size_t j = 0; j < junctions.size(); ++j) {
    if (junctionUse_[j].count == 0) continue;
    // Those halted for the player in it wait for the player to go by: waiting for them would be waiting for ever.
    const bool goingOn = std::any_of(states_.begin(), states_.end(), [j](const VehicleState& s) {
      return s.onRoad && s.reserved == static_cast<int>(j) && !s.heldForPlayer;
    });
    if (!goingOn) continue;
    const TrafficJunction& junction = junctions[j];
    const glm::vec2 toCentre = junction.centre - centre;
    const float distance = glm::length(toCentre);
    if (distance > rangeMetres || glm::dot(toCentre, forward) < 0.7f * distance) continue;
    // From its stop line: the rim, the crossing and a little.
    metres = distance - junction.radiusMetres - 4.0f;
    if (metres < 0.0f) continue;  // inside already: go on through
    return true;
  }
  return false;
}

void TrafficSystem::setTyres(std::size_t i, bool stopped) {
  // Remembered so that drive can compare and write to the tyres when the state changes, not in
  // each frame.
  states_[i].tyresStopped = stopped;
  for (const Handle<moveTyre>& tyre : vehicles[i].tyres) {
    if (moveTyre* t = tyre.get()) t->tyres = stopped;
  }
}

// ---- vehicles

void TrafficSystem::onUpdate() {
  // After every start of the first frame: the level controller has chosen the level and placed the player.
  if (!populated_) populateForLevel();
  const float dt = time().deltaTime();
  Body player{};
  const bool hasPlayer = playerBody(player);
  // Worked out once, ahead of the drive loop, because junctionFree reads it for each vehicle that
  // asks for a junction.
  playerJunction_ = hasPlayer ? junctionOfPlayer(player) : -1;
  // Walkers move at the end of the update, so vehicles react to where they stood after the
  // previous frame.
  std::fill(crossingInUse_.begin(), crossingInUse_.end(), 0);
  for (const PedestrianState& p : walkers_) {
    if (outOnCrossing(p))
      crossingInUse_[static_cast<std::size_t>(walkEdges[static_cast<std::size_t>(p.edge)].crossing)] = 1;
  }
  byX_.clear();
  byXFinite_ = true;
  for (std::size_t i = 0; i < vehicles.size(); ++i) {
    if (!states_[i].onRoad) continue;
    const Transform& t = vehicles[i].root->transform();
    bodies_[i] = {ground(t.position()), flatForward(t), vehicles[i].halfSize, states_[i].speed};
    byX_.push_back({bodies_[i].centre.x, i});
    // A centre that is not a number has no place in an order, and sorting with it would break
    // std::sort's requirements. One such value makes nearestGap look at all vehicles for this
    // frame.
    byXFinite_ = byXFinite_ && std::isfinite(bodies_[i].centre.x);
  }
  if (byXFinite_) std::sort(byX_.begin(), byX_.end(), [](const ByX& a, const ByX& b) { return a.x < b.x; });
  crossers_.clear();
  for (std::size_t j = 0; j < pedestrians.size(); ++j) {
    if (outOnCrossing(walkers_[j])) crossers_.push_back(pedestrianPosition(j));
  }
  // Box gaps use the bodies gathered above, whatever the order of this loop. Junctions are taken
  // as it runs, so if two approaches ask for a free one in the same frame, the lower index gets
  // it.
  for (std::size_t i = 0; i < vehicles.size(); ++i) {
    VehicleState& s = states_[i];
    if (s.onRoad) {
      drive(i, dt, hasPlayer ? &player : nullptr);
    } else if (s.offSeconds >= 0.0f) {
      s.offSeconds += dt;
    }
  }
  // One vehicle a second tries to come back, so that a crowd does not all arrive in one frame.
  retryTimer_ += dt;
  // The break follows the attempt, not its success. A vehicle that found no place keeps its time
  // off and is tried again a second later.
  if (retryTimer_ >= 1.0f) {
    retryTimer_ = 0.0f;
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
      if (!states_[i].onRoad && states_[i].offSeconds >= kReenterSeconds) {
        spawnVehicle(i, true);
        break;
      }
    }
  }
  for (std::size_t i = 0; i < pedestrians.size(); ++i) {
    if (walkers_[i].onPavement) walk(i, dt);
  }
}

// The result is at most range, which stands for a free road, and may be negative. isPlayer is set
// when the player is strictly nearer than everything else looked at.
float TrafficSystem::nearestGap(std::size_t self, const Body& me, float range, const Body* player,
                                bool& isPlayer) const {
  float best = range;
  isPlayer = false;
  const VehicleState& mine = states_[self];
  const float leftOnLane = lanes[static_cast<std::size_t>(mine.lane)].lengthMetres - mine.travelled;
  // Centres are compared with this, while the gap runs between the ends of the bodies; the extra
  // 15 m makes up for the two half lengths.
  const float reach = range + 15.0f;
  auto consider = [&](std::size_t j) {
    if (j == self || !states_[j].onRoad) return;
    const Body& other = bodies_[j];
    if (std::abs(other.centre.x - me.centre.x) > reach || std::abs(other.centre.y - me.centre.y) > reach) return;
    best = std::min(best, gapInWay(me.centre, me.forward, me.halfSize, other.centre, other.forward, other.halfSize));
    // Along the lane too, which sees round a bend: one ahead on this lane or on the next.
    const VehicleState& theirs = states_[j];
    const float bodies = me.halfSize.y + other.halfSize.y;
    // At 30 and 42 m along the lane, with 5 m for the two half lengths, the gap is 7. Requiring
    // the other to be farther on keeps a follower behind from stopping the vehicle in front.
    if (theirs.lane == mine.lane && theirs.travelled > mine.travelled) {
      best = std::min(best, theirs.travelled - mine.travelled - bodies);
    } else if (theirs.lane == mine.nextLane && mine.nextLane >= 0) {
      // With 8 m left here and the other 6 m into the next lane, the way between centres is 14,
      // and the gap 9 after 5 m for the bodies.
      best = std::min(best, leftOnLane + theirs.travelled - bodies);
    }
  };
  // The nearest is a minimum, the same in whatever order the others are looked at. Those beyond reach in x (a
  // metre more for rounding) are left out before they are looked at.
  if (byXFinite_) {
    auto it = std::lower_bound(byX_.begin(), byX_.end(), me.centre.x - reach - 1.0f,
                               [](const ByX& e, float x) { return e.x < x; });
    for (; it != byX_.end() && it->x <= me.centre.x + reach + 1.0f; ++it) consider(it->index);
  } else {
    for (std::size_t j = 0; j < vehicles.size(); ++j) consider(j);
  }
  for (const glm::vec2 p : crossers_) {
    // A walker has no heading that matters here; using the vehicle's own keeps the small square
    // lined up with it.
    best = std::min(best, gapInWay(me.centre, me.forward, me.halfSize, p, me.forward, kPedestrianHalfSize));
  }
  if (player != nullptr) {
    const float gap = gapInWay(me.centre, me.forward, me.halfSize, player->centre, player->forward, player->halfSize);
    if (gap < best) {
      best = gap;
      isPlayer = true;
    }
  }
  return best;
}

// Starts from the cruising speed and lets each reason to slow down lower the target, so the
// strictest one wins. The order of those checks does not change the minimum, but the distance
// driven has to be brought up to date first, since they all measure from it.
void TrafficSystem::drive(std::size_t i, float dt, const Body* player) {
  VehicleState& s = states_[i];
  TrafficVehicleRig& rig = vehicles[i];
  PathFollower* follower = rig.follower.get();
  if (follower == nullptr || s.lane < 0) {
    retire(i);
    return;
  }
  const Body& me = bodies_[i];
  // Taken from where the vehicle really is and not from speed times dt, so it stays true while the
  // follower is paused.
  const float moved = glm::length(me.centre - s.lastPosition);
  s.travelled += moved;
  s.lastPosition = me.centre;
  steerWheels(i, me.forward, moved, dt);
  const TrafficLane& lane = lanes[static_cast<std::size_t>(s.lane)];

  // Free once the whole vehicle is past the junction it held.
  if (s.reserved >= 0 && !lane.connector && s.lane != s.reservedFrom && s.travelled > rig.halfSize.y * 2.0f + 1.0f)
    release(s);

  float target = rig.cruiseMps;
  if (lane.connector) target = std::min(target, 7.0f);  // round the corner
  const float v = s.speed;
  // The distance needed to stop from the present speed: at 10 m/s and a braking of 5 m/s2 it is 10
  // m.
  const float stopping = v * v / (2.0f * kBrakingMps2);

  // The junction at the end of this stretch.
  if (!lane.connector && lane.junction >= 0 && s.reserved != lane.junction) {
    const float remaining = lane.lengthMetres - s.travelled;
    const float toLine = remaining - rig.halfSize.y - 0.5f;
    // Asked for only from 6 m before braking must begin. Earlier, a distant vehicle would keep the
    // other approaches waiting; later, a refusal would come too late for a normal stop.
    if (toLine < stopping + 6.0f) {
      bool allowed = junctionFree(lane.junction, lane.approach, player);
      if (allowed && lane.signal >= 0) {
        const TrafficSignal* signal = signals[static_cast<std::size_t>(lane.signal)].get();
        const SignalLight light = signal != nullptr ? signal->light(lane.group) : SignalLight::Green;
        // On amber it goes on if the line is nearer than 60% of the stopping distance. With 10 m
        // needed, it drives on at 5 m and brakes at 7 m.
        allowed = light == SignalLight::Green || (light == SignalLight::Amber && toLine < stopping * 0.6f);
      }
      if (allowed) {
        release(s);  // the one before, if the stretch between was too short to see it off
        JunctionUse& use = junctionUse_[static_cast<std::size_t>(lane.junction)];
        ++use.count;
        use.approach = lane.approach;
        s.reserved = lane.junction;
        // The lane in front of the junction is remembered because the vehicle is still on it after
        // reserving. Without this, the test for being past the junction would release it before it
        // was entered.
        s.reservedFrom = s.lane;
      } else {
        // The allowed speed falls with the remaining distance and reaches zero at the line itself;
        // within 0.3 m it is cut to zero, which ends the creeping.
        target = std::min(target, toLine < 0.3f ? 0.0f : stoppingSpeed(toLine, kBrakingMps2));
      }
    }
  }
  // Signals part of the way along.
  for (const TrafficLane::Stop& stop : lane.stops) {
    const float toLine = stop.arcMetres - s.travelled - rig.halfSize.y;
    // A vehicle whose front is more than half a metre over the line has passed it, and a change to
    // red must not halt it there.
    if (toLine < -0.5f) continue;
    const TrafficSignal* signal = signals[static_cast<std::size_t>(stop.signal)].get();
    const SignalLight light = signal != nullptr ? signal->light(stop.group) : SignalLight::Green;
    if (light == SignalLight::Red || (light == SignalLight::Amber && toLine > stopping * 0.6f))
      target = std::min(target, toLine < 0.3f ? 0.0f : stoppingSpeed(toLine, kBrakingMps2));
  }
  // Pedestrians out on a crossing ahead, on this lane or the next.
  auto crossingsAhead = [&](const TrafficLane& on, float offset) {
    for (const TrafficLane::CrossingSpan& span : on.crossingSpans) {
      if (crossingInUse_[static_cast<std::size_t>(span.crossing)] == 0) continue;
      // offset is 0 for this lane and this lane's length for the next. On a lane of 50 m at 40, a
      // crossing 5 m into the next is 50 + 5 - 40 - 2.5 - 0.5 = 12 m from the front of a vehicle
      // of half length 2.5.
      const float toCrossing = offset + span.fromMetres - s.travelled - rig.halfSize.y - 0.5f;
      // Already on it: drive on off it.
      if (toCrossing < -0.5f || toCrossing > 40.0f) continue;
      target = std::min(target, toCrossing < 0.3f ? 0.0f : stoppingSpeed(toCrossing, kBrakingMps2));
    }
  };
  crossingsAhead(lane, 0.0f);
  if (s.nextLane >= 0) crossingsAhead(lanes[static_cast<std::size_t>(s.nextLane)], lane.lengthMetres);
  // Whatever is in the way.
  bool playerAhead = false;
  const float gap = nearestGap(i, me, 40.0f, player, playerAhead);
  // The speed is that for a stop kGapMetres short of the obstacle. A result of 40 is the search
  // limit and means that nothing was found.
  if (gap < 40.0f) target = std::min(target, gap < kGapMetres ? 0.0f : stoppingSpeed(gap - kGapMetres, kBrakingMps2));

  const bool held = follower->isPaused() || follower->waiting();
  // Any pause of the follower counts as waiting for the player. The flag keeps the stuck timer
  // from running, and junctionTakenAhead and gapAhead use it to spare the player from waiting for
  // a vehicle that waits in turn.
  s.heldForPlayer = held || (playerAhead && target < 0.5f);
  if (held) {
    // The follower is not moving now, so on release the vehicle picks up speed from rest instead
    // of jumping to its old speed.
    s.speed = 0.0f;
  } else {
    // Limits the change per frame. Targets are planned with kBrakingMps2 while the limit is
    // kHardBrakingMps2, so something that turns up suddenly can be braked for at the harder rate.
    const float change = std::clamp(target - s.speed, -kHardBrakingMps2 * dt, kAccelerationMps2 * dt);
    s.speed = std::max(s.speed + change, 0.0f);
    if (target <= 0.0f && s.speed < 0.4f) s.speed = 0.0f;
  }
  follower->setSpeed(s.speed);
  const bool stopped = s.speed < 0.05f;
  if (stopped != s.tyresStopped) setTyres(i, stopped);

  if (stopped && !s.heldForPlayer) {
    s.stuckSeconds += dt;
    // A wait at a red light counts here as well, so kStuckSeconds has to be longer than the
    // ordinary waits. Retiring also frees the vehicle's junction, which can loosen a jam behind
    // it.
    if (s.stuckSeconds > kStuckSeconds) retire(i);
  } else {
    s.stuckSeconds = 0.0f;
  }
}

// ---- pedestrians

bool TrafficSystem::outOnCrossing(const PedestrianState& p) const {
  // At walked == 0 the walker stands at the kerb, and vehicles do not stop for it; they do from
  // its first step onto the road.
  return p.onPavement && p.edge >= 0 && p.walked > 0.0f && walkEdges[static_cast<std::size_t>(p.edge)].crossing >= 0;
}

glm::vec2 TrafficSystem::pedestrianPosition(std::size_t i) const {
  const PedestrianState& p = walkers_[i];
  if (p.edge < 0) return glm::vec2(0.0f);
  const WalkEdge& e = walkEdges[static_cast<std::size_t>(p.edge)];
  const glm::vec2 from = walkNodes[static_cast<std::size_t>(p.forward ? e.a : e.b)].point;
  const glm::vec2 to = walkNodes[static_cast<std::size_t>(p.forward ? e.b : e.a)].point;
  const float length = glm::length(to - from);
  // The share of the edge is capped at 1, so a walker that has gone past the end is placed on the
  // node. An edge of almost no length gives its start and avoids the division.
  return length < 1e-4f ? from : from + (to - from) * std::min(p.walked / length, 1.0f);
}

bool TrafficSystem::crossingBusy(std::size_t crossing) const {
  const ZebraCrossing& c = crossings[crossing];
  const glm::vec2 half(c.halfAcross, c.halfAlong);
  auto covers = [&](const Body& b) {
    // A moving vehicle claims the road round it for a second and a half of its speed, whichever way it turns.
    const float reach = b.speed * 1.5f + 0.3f;
    // At 10 m/s the box grows by 15.3 m on all sides, at rest by 0.3. A vehicle halted short of
    // the crossing therefore lets the walkers go.
    return boxesOverlap(b.centre, b.forward, b.halfSize + glm::vec2(reach), c.centre, c.along, half);
  };

  for (std::size_t j = 0; j < vehicles.size(); ++j) {
    if (states_[j].onRoad && covers(bodies_[j])) return true;
  }
  // Asked for afresh because populate can reach this through walk before onUpdate has gathered its
  // own player body.
  Body player{};
  return playerBody(player) && covers(player);
}

void TrafficSystem::walk(std::size_t i, float dt) {
  PedestrianState& p = walkers_[i];
  const PedestrianRig& rig = pedestrians[i];
  GameObject* root = rig.root.get();
  if (root == nullptr || p.edge < 0) return;
  const WalkEdge* e = &walkEdges[static_cast<std::size_t>(p.edge)];
  // At the kerb of a crossing: wait while a vehicle is on it or coming onto it.
  p.waiting = e->crossing >= 0 && p.walked < 0.01f && crossingBusy(static_cast<std::size_t>(e->crossing));
  if (!p.waiting) p.walked += rig.speedMps * dt;
  // A long step may run past more than one short edge, so the rest is carried over; three passes
  // bound the work in a frame.
  for (int pass = 0; pass < 3; ++pass) {
    const int fromNode = p.forward ? e->a : e->b;
    const int toNode = p.forward ? e->b : e->a;
    const float length = glm::length(walkNodes[static_cast<std::size_t>(toNode)].point -
                                     walkNodes[static_cast<std::size_t>(fromNode)].point);
    if (p.walked < length) break;
    // At a corner: on along another edge, back the way it came only where there is no other.
    p.walked -= length;
    const std::vector<int>& choices = walkNodes[static_cast<std::size_t>(toNode)].edges;
    int next = p.edge;
    if (choices.size() > 1) {
      for (int attempt = 0; attempt < 4 && next == p.edge; ++attempt) {
        next = choices[static_cast<std::size_t>(
            std::uniform_int_distribution<int>(0, static_cast<int>(choices.size()) - 1)(random_))];
      }
      // Four draws can all hit the edge just walked. With two or more choices, the first one that
      // differs is then taken.
      if (next == p.edge) next = choices[0] != p.edge ? choices[0] : choices[1];
    }
    p.edge = next;
    e = &walkEdges[static_cast<std::size_t>(next)];
    // The new edge is walked away from the node just reached, whichever end that is. With a single
    // edge at the node this flips the direction, and the walker turns back.
    p.forward = e->a == toNode;
    // The distance left over is dropped, since any positive value would already count as being out
    // on the road. The next call finds the walker at the kerb and checks for traffic.
    if (e->crossing >= 0) p.walked = 0.0f;  // stop at the kerb and look first
  }
  const int toNode = p.forward ? e->b : e->a;
  const int fromNode = p.forward ? e->a : e->b;
  const glm::vec2 heading =
      walkNodes[static_cast<std::size_t>(toNode)].point - walkNodes[static_cast<std::size_t>(fromNode)].point;
  // The step phase stands still while waiting, and the height is then held at zero.
  if (!p.waiting) p.phase += dt * rig.speedMps * 5.0f;
  const glm::vec2 at = pedestrianPosition(i);
  Transform& t = root->transform();
  // A little bob with each step.
  t.setPosition({at.x, p.waiting ? 0.0f : 0.05f * std::abs(std::sin(p.phase)), at.y});
  // Without a heading the old rotation is kept. heading.y holds the world z, so atan2(x, z) gives
  // the yaw, with zero facing +z.
  if (glm::length(heading) > 1e-3f)
    t.setRotation(glm::angleAxis(std::atan2(heading.x, heading.y), glm::vec3(0.0f, 1.0f, 0.0f)));
}

// ---- queries

void TrafficSystem::vehiclePose(std::size_t i, glm::vec2& centre, glm::vec2& forward) const {
  // Reads the transform as it is now, not the body stored in onUpdate. The root must exist; for
  // vehicles on the road spawnVehicle has made sure of that.
  const Transform& t = vehicles[i].root->transform();
  centre = ground(t.position());
  forward = flatForward(t);
}

// Measures from any box and reads live positions, so it does not depend on when in the frame it is
// called. The player is not among the obstacles. rangeMetres comes back when nothing is nearer,
// and *waitsForPlayer describes the nearest obstacle alone.
float TrafficSystem::gapAhead(glm::vec2 centre, glm::vec2 forward, glm::vec2 halfSize, float rangeMetres,
                              bool* waitsForPlayer) const {
  float best = rangeMetres;
  if (waitsForPlayer != nullptr) *waitsForPlayer = false;
  for (std::size_t j = 0; j < vehicles.size(); ++j) {
    if (!states_[j].onRoad) continue;
    glm::vec2 c;
    glm::vec2 f;
    vehiclePose(j, c, f);
    const float gap = gapInWay(centre, forward, halfSize, c, f, vehicles[j].halfSize);
    if (gap < best) {
      best = gap;
      if (waitsForPlayer != nullptr) *waitsForPlayer = states_[j].heldForPlayer;
    }
  }
  for (std::size_t j = 0; j < pedestrians.size(); ++j) {
    if (!outOnCrossing(walkers_[j])) continue;
    const float gap = gapInWay(centre, forward, halfSize, pedestrianPosition(j), forward, kPedestrianHalfSize);
    if (gap < best) {
      best = gap;
      if (waitsForPlayer != nullptr) *waitsForPlayer = false;
    }
  }
  return best;
}

// Finds the nearest stop line with a signal that faces this direction of travel. If there is none,
// metres and light are left untouched.
bool TrafficSystem::signalAhead(glm::vec2 centre, glm::vec2 forward, float rangeMetres, float& metres,
                                SignalLight& light) const {
  bool found = false;
  for (const TrafficStopLine& line : stopLines) {
    // Accepts headings within about 37 degrees of the line's direction, which leaves out the lines
    // for oncoming and crossing traffic.
    if (glm::dot(forward, line.direction) < 0.8f) continue;
    const glm::vec2 d = line.point - centre;
    const float along = glm::dot(d, line.direction);
    // metres doubles as the best distance so far; found guards it, since before the first hit it
    // holds whatever the caller passed in.
    if (along <= 0.0f || along > rangeMetres || (found && along >= metres)) continue;
    if (std::abs(glm::dot(d, perpendicular(line.direction))) > 2.5f) continue;
    const TrafficSignal* signal = line.signal >= 0 ? signals[static_cast<std::size_t>(line.signal)].get() : nullptr;
    if (signal == nullptr) continue;
    metres = along;
    light = signal->light(line.group);
    found = true;
  }
  return found;
}

}  // namespace bl
