#pragma once
// PathFollower: moves its object along a WaypointPath at a speed (world units per second of scaled game time), every
// frame. Followers move their object's Transform; give the object a kinematic Rigidbody and colliders and the
// physics world carries them along at each step, so triggers and contacts see the follower.
//
// - setPath(path): starts along the path from its first point: first straight from where the object is to that
//   point (moveToPath, the default), or by jumping there. The component's enabled state starts and stops it:
//   disabled, it stays where it is; enabled again, it carries on from there. setPathAt(path, metres) starts
//   part of the way along instead, placed there.
// - pause() / resume(): hold and continue the current movement where it is. setWaiting(true) is a second, separate
//   hold (the waiting mark traffic uses); the follower moves only while neither is set.
// - At the end of an open path: Stop (the follower stays at the last point, finished() turns true, onPathEnd runs
//   once) or Loop (it jumps back to the first point and goes round again). A closed path loops by itself.
// - Orientation: with orientToPath the object turns to face where it is going (about +Y only when keepUpright), at
//   most turnDegreesPerSecond (0: at once).
// - onWaypointReached(i) runs on arriving at waypoint i (0 only after moving to the path from elsewhere).
// Callbacks run inside the follower's update; they may pause, change the path or disable the follower.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/paths/WaypointPath.h"

namespace bl {

enum class PathEnd { Stop, Loop };

struct PathFollowerSettings {
  float speed = 2.0f;
  PathEnd end = PathEnd::Stop;
  bool moveToPath = true;
  bool orientToPath = true;
  bool keepUpright = true;
  float turnDegreesPerSecond = 360.0f;
};

class PathFollower : public Component {
 public:
  explicit PathFollower(const PathFollowerSettings& settings = {}) : settings_(settings) {}

  void setPath(WaypointPath* path);
  // Starts along the path at `metres` from its first point (clamped to the path), placed and facing there at once.
  void setPathAt(WaypointPath* path, float metres);
  WaypointPath* path() const { return path_.get(); }
  float speed() const { return settings_.speed; }
  void setSpeed(float unitsPerSecond);
  PathEnd end() const { return settings_.end; }
  void setEnd(PathEnd end) { settings_.end = end; }

  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  void setWaiting(bool waiting) { waiting_ = waiting; }
  bool waiting() const { return waiting_; }

  // Moving now: enabled, a path, not held, not finished, speed above 0.
  bool isMoving() const;
  bool finished() const { return finished_; }
  // The waypoint the follower is heading for; −1 while it moves to the path.
  int targetWaypoint() const;

  std::function<void(int)> onWaypointReached;
  std::function<void()> onPathEnd;

  void onUpdate() override;

 private:
  void advance(float distance);
  void face(const glm::vec3& direction, float dt);

  PathFollowerSettings settings_;
  Handle<WaypointPath> path_;
  bool approaching_ = false;  // moving straight to the first point
  std::size_t segment_ = 0;   // from point segment_ to segment_ + 1
  float along_ = 0.0f;        // distance travelled on the segment
  bool paused_ = false;
  bool waiting_ = false;
  bool finished_ = false;
};

}  // namespace bl
