/*
 * Builds a timed tour of the waypoints as a single sequence of moves and turns each time the
 * object is activated.
 */
#include "menus/PathTweener.h"

#include "menus/internal/MenuHelpers.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace bl {

void PathTweener::onEnable() {
  TweenSystem* tweens = menus_detail::tweens(engine(), "PathTweener");
  if (tweens == nullptr) return;
  Sequence path = tweens->sequence();
  for (std::size_t i = 0; i < pathTransforms.size(); ++i) {
    const GameObject* waypoint = pathTransforms[i].get();
    // A skipped waypoint still counts in i: at 1 second each, with the second of three unset, the
    // third keeps its waits of 2 seconds.
    if (waypoint == nullptr) continue;
    const float wait = tweenDuration * static_cast<float>(i);
    path.append(tweens->move(transform(), waypoint->transform().position(), tweenDuration).setDelay(wait));
    path.append(tweens->rotate(transform(), waypoint->transform().rotation(), tweenDuration).setDelay(wait));
  }
}

}  // namespace bl
