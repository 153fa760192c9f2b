/*
 * Watches the driven vehicle, decides when it is stuck and puts it back on the road on request.
 * onUpdate runs the hold timer and switches the state through show, which keeps flag and button
 * together; ResetToRoad takes the route from currentRoute and the pose from poseOnRoute. Both
 * clear the timer when a rescue ends, so the next one needs a full new hold.
 */
#include "level/RoadRescue.h"

#include <algorithm>
#include <cmath>

#include "level/GameplayScript.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehiclekit/VehicleController.h"
#include "platform/vehiclekit/VehicleKit.h"
#include "state/GameConstant.h"

namespace bl {

namespace {
VehicleController* drivenVehicle(Engine& engine) {
  VehicleKit* kit = engine.services().get<VehicleKit>();
  return kit != nullptr ? kit->drivenVehicle() : nullptr;
}
}  // namespace

void RoadRescue::onEnable() { show(false); }

void RoadRescue::show(bool trapped) {
  trapped_ = trapped;
  if (resetButton && resetButton->activeSelf() != trapped) resetButton->setActive(trapped);
}

void RoadRescue::onUpdate() {
  const VehicleController* vehicle = drivenVehicle(engine());
  const GameplayScript* level = GameplayScript::gsh.get();
  const Rigidbody* body = vehicle != nullptr ? vehicle->rigidbody() : nullptr;
  if (body == nullptr || body->isKinematic() || (level != nullptr && level->isGameComplete)) {
    heldSeconds_ = 0.0f;
    show(false);
    return;
  }
  const float speed = vehicle->speedKmh();
  if (trapped_) {
    // Freeing takes more speed than trapping: at 2 km/h a shown button stays and a hidden one
    // stays hidden, so it does not flicker around a single limit.
    if (speed > kFreedSpeedKmh) {
      heldSeconds_ = 0.0f;
      show(false);
    }
    return;
  }
  // Held by its own handbrake, a vehicle is not trapped: letting go frees it.
  // What the last step drove with, which is what a replay gives again (the live input is the player's hands).
  const VehicleInput& input = vehicle->lastStepInput();
  const bool pushing = std::abs(input.throttle) >= kFullThrottle && !input.handbrake && speed < kTrappedSpeedKmh;
  // The hold must be unbroken: letting go after 2.9 s starts again from 0.
  heldSeconds_ = pushing ? heldSeconds_ + time().deltaTime() : 0.0f;
  show(heldSeconds_ >= kTrappedSeconds);
}

const std::vector<glm::vec2>* RoadRescue::currentRoute() const {
  const GameplayScript* level = GameplayScript::gsh.get();
  const int chapter = GameConstant::currentChapter;
  const int number = level != nullptr ? level->levelNumber : 0;
  if (chapter < 0 || chapter >= static_cast<int>(routes.size())) return nullptr;
  const auto& levels = routes[static_cast<std::size_t>(chapter)];
  // Levels count from 1, so the 0 used when there is no script is refused here.
  if (number < 1 || number > static_cast<int>(levels.size())) return nullptr;
  const auto& route = levels[static_cast<std::size_t>(number - 1)];
  // The pointer leads into routes, so it holds only while routes is unchanged.
  return route.size() >= 2 ? &route : nullptr;
}

// On the route (0,0), (0,10), (10,10), a vehicle at (4,11) is nearest to (4,10), 14 m along. Going
// back 6 m gives 8 m, which lies on the first segment: point (0,8), heading 0.
RoadRescue::Pose RoadRescue::poseOnRoute(const std::vector<glm::vec2>& route, glm::vec2 at, float backMetres) {
  BL_ASSERT(route.size() >= 2, "a route has at least two points");
  // The nearest point of the polyline, as a distance along it.
  float best = 1e30f;
  float bestAlong = 0.0f;
  float along = 0.0f;
  for (std::size_t i = 1; i < route.size(); ++i) {
    const glm::vec2 ab = route[i] - route[i - 1];
    const float length = glm::length(ab);
    // Repeated points would divide by zero below and have no direction.
    if (length < 1e-4f) continue;
    const float t = std::clamp(glm::dot(at - route[i - 1], ab) / (length * length), 0.0f, 1.0f);
    const float d = glm::length(at - (route[i - 1] + ab * t));
    if (d < best) {
      best = d;
      bestAlong = along + t * length;
    }
    along += length;
  }
  // Walk back from there.
  const float target = std::max(0.0f, bestAlong - backMetres);
  along = 0.0f;
  for (std::size_t i = 1; i < route.size(); ++i) {
    const glm::vec2 ab = route[i] - route[i - 1];
    const float length = glm::length(ab);
    if (length < 1e-4f) continue;
    // The last segment is accepted regardless, in case rounding leaves the target just past its
    // end.
    if (along + length >= target || i + 1 == route.size()) {
      const float t = std::clamp((target - along) / length, 0.0f, 1.0f);
      return {route[i - 1] + ab * t, std::atan2(ab.x, ab.y)};
    }
    along += length;
  }
  // Reached when no segment was accepted, for example when all points coincide.
  return {route.front(), 0.0f};
}

void RoadRescue::ResetToRoad() {
  VehicleController* vehicle = drivenVehicle(engine());
  if (vehicle == nullptr || vehicle->rigidbody() == nullptr) return;
  if (const std::vector<glm::vec2>* route = currentRoute()) {
    const glm::vec3 at = vehicle->rigidbody()->position();
    const Pose pose = poseOnRoute(*route, {at.x, at.z}, kBackMetres);
    // Route points are flat, so point.y is world z and the height stays the vehicle's own.
    vehicle->resetVehicleAt({pose.point.x, at.y, pose.point.y}, pose.yawRadians);
  } else {
    log::info("road rescue: no route for this level; the vehicle is righted where it stands");
    vehicle->resetVehicle();
  }
  if (GameplayScript* level = GameplayScript::gsh.get()) {
    // The clock stops at zero: with 3 s left, the penalty takes only those 3.
    level->totalTime = std::max(0.0f, level->totalTime - kPenaltySeconds);
  }
  heldSeconds_ = 0.0f;
  show(false);
}

}  // namespace bl
