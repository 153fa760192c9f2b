#pragma once
// PathTweener: on every activation its object travels the waypoints in order, one sequence: for waypoint i a move to
// its world position, then a turn to its rotation (the shortest way), each taking tweenDuration and each preceded by
// a wait of tweenDuration x i (scaled time). Three waypoints at 1 second take 12 seconds; no waypoints play an
// empty sequence and the object stays. Nothing is killed first. Needs the TweenSystem service.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class PathTweener : public Component {
 public:
  float tweenDuration = 1.0f;
  std::vector<Handle<GameObject>> pathTransforms;  // the waypoints, in order

  void onEnable() override;
};

}  // namespace bl
