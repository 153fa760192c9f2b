/*
 * Moves an object along a WaypointPath and turns it towards its direction of travel. setPath or
 * setPathAt resets the progress; onUpdate then hands speed times frame time to advance, which
 * spends that distance over one or more segments and calls face on the way. Progress is segment_
 * plus the object's own position, and world points are read afresh on each pass, so a path that
 * moves is still followed.
 */
#include "platform/paths/PathFollower.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace bl {

// Restarts progress but leaves paused_ and waiting_ as they are, so a held follower stays held on
// its new path.
void PathFollower::setPath(WaypointPath* path) {
  path_ = path;
  segment_ = 0;
  along_ = 0.0f;
  finished_ = false;
  approaching_ = false;
  if (path == nullptr || path->pointCount() == 0) return;
  if (settings_.moveToPath) {
    approaching_ = glm::length(path->worldPoint(0) - transform().position()) > 1e-4f;
  } else {
    transform().setPosition(path->worldPoint(0));
  }
}

void PathFollower::setPathAt(WaypointPath* path, float metres) {
  path_ = path;
  segment_ = 0;
  along_ = 0.0f;
  finished_ = false;
  approaching_ = false;
  if (path == nullptr || path->pointCount() == 0) return;
  transform().setPosition(path->worldPoint(0));
  // Walks the segments, using up metres. With segments of 4 and 6 and metres 5, the first pass
  // places the object at 4 and leaves 1; the second places it 1 into segment 1 and returns. Too
  // large a value ends at the last point.
  for (std::size_t i = 0; i < path->segmentCount(); ++i) {
    const glm::vec3 a = path->worldPoint(i);
    const glm::vec3 b = path->worldPoint(i + 1);
    const float length = glm::length(b - a);
    segment_ = i;
    if (length > 1e-6f) {
      const float t = std::clamp(metres, 0.0f, length);
      along_ = t;
      transform().setPosition(a + (b - a) * (t / length));
      const float turn = settings_.turnDegreesPerSecond;
      // A limit of 0 makes face turn at once; with dt 0 any other limit would allow no turn.
      settings_.turnDegreesPerSecond = 0.0f;
      face((b - a) / length, 0.0f);
      settings_.turnDegreesPerSecond = turn;
    }
    if (metres <= length) return;
    metres -= length;
  }
}

void PathFollower::setSpeed(float unitsPerSecond) {
  // Rejected values keep the old speed; 0 is accepted and makes isMoving() false.
  if (!std::isfinite(unitsPerSecond) || unitsPerSecond < 0.0f) {
    log::warn("path follower \"{}\": speed {} ignored", gameObject().name(), unitsPerSecond);
    return;
  }
  settings_.speed = unitsPerSecond;
}

bool PathFollower::isMoving() const {
  const WaypointPath* p = path_.get();
  return isActiveAndEnabled() && p != nullptr && p->pointCount() > 0 && !paused_ && !waiting_ && !finished_ &&
         settings_.speed > 0.0f;
}

int PathFollower::targetWaypoint() const {
  const WaypointPath* p = path_.get();
  if (p == nullptr || p->pointCount() == 0) return -1;
  if (approaching_) return -1;
  // The modulo serves closed paths: with 4 points, segment 3 heads for waypoint 0.
  return static_cast<int>((segment_ + 1) % p->pointCount());
}

void PathFollower::onUpdate() {
  if (!isMoving()) return;
  advance(settings_.speed * time().deltaTime());
}

void PathFollower::advance(float distance) {
  const float dt = time().deltaTime();
  // Each pass moves to the next waypoint at most; callbacks may stop or redirect the follower between passes.
  // A path of coincident points gives zero-length segments: bound the passes so a frame always ends.
  for (std::size_t pass = 0; distance > 0.0f && isMoving(); ++pass) {
    WaypointPath& p = *path_;
    // With 3 points at most 9 passes run in a frame; distance left after that is dropped.
    if (pass > 2 * p.pointCount() + 2) return;
    const glm::vec3 here = transform().position();
    glm::vec3 target;
    if (approaching_) {
      target = p.worldPoint(0);
    } else if (p.segmentCount() == 0) {
      finished_ = settings_.end == PathEnd::Stop;
      return;
    } else {
      target = p.worldPoint(segment_ + 1);
    }
    const glm::vec3 toTarget = target - here;
    const float remaining = glm::length(toTarget);
    if (remaining > 1e-6f) face(toTarget / remaining, dt);
    if (distance < remaining) {
      transform().setPosition(here + toTarget * (distance / remaining));
      along_ += distance;
      return;
    }
    transform().setPosition(target);
    // The remainder carries into the next segment: distance 5 with 3 remaining reaches the point
    // and goes on for 2, so speed holds across corners.
    distance -= remaining;
    if (approaching_) {
      approaching_ = false;
      segment_ = 0;
      along_ = 0.0f;
      if (onWaypointReached) onWaypointReached(0);
      continue;
    }
    const std::size_t reached = (segment_ + 1) % p.pointCount();
    along_ = 0.0f;
    ++segment_;
    if (onWaypointReached) onWaypointReached(static_cast<int>(reached));
    // segment_ was just raised to at least 1, so 0 here means the callback restarted the path; p
    // must not be used for the old course then.
    if (!path_ || path_.get() != &p || approaching_ || segment_ == 0) continue;  // redirected by the callback
    if (segment_ < p.segmentCount()) continue;
    // The end of the path.
    if (p.closed()) {
      segment_ = 0;
      continue;
    }
    if (settings_.end == PathEnd::Loop) {
      segment_ = 0;
      transform().setPosition(p.worldPoint(0));
      continue;
    }
    // State is settled before onPathEnd runs, so the callback can start a new path without having
    // it overwritten. segment_ steps back to the last real segment, which keeps targetWaypoint()
    // valid.
    finished_ = true;
    segment_ = p.segmentCount() - 1;
    if (onPathEnd) onPathEnd();
    return;
  }
}

void PathFollower::face(const glm::vec3& direction, float dt) {
  if (!settings_.orientToPath) return;
  glm::vec3 d = direction;
  if (settings_.keepUpright) {
    d.y = 0.0f;
    // A nearly vertical direction has no usable heading once flattened, so the object keeps its
    // rotation.
    if (glm::length(d) < 1e-4f) return;
    d = glm::normalize(d);
  }
  // Forward is +Z: the rotation that looks along d with +Y up (left-handed view of the same numbers).
  const glm::vec3 up = std::abs(d.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::vec3 right = glm::normalize(glm::cross(up, d));
  const glm::vec3 trueUp = glm::cross(d, right);
  const glm::quat wanted = glm::quat_cast(glm::mat3(right, trueUp, d));
  const glm::quat current = transform().rotation();
  if (settings_.turnDegreesPerSecond <= 0.0f) {
    transform().setRotation(wanted);
    return;
  }
  const float angle = glm::angle(glm::normalize(glm::inverse(current) * wanted));
  // At 360 degrees per second and a 0.1 s frame the step is 36 degrees: a 90 degree turn covers
  // 0.4 of the way.
  const float step = glm::radians(settings_.turnDegreesPerSecond) * dt;
  transform().setRotation(angle <= step || angle < 1e-5f ? wanted : glm::slerp(current, wanted, step / angle));
}

}  // namespace bl
