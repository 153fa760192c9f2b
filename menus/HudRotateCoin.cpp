/*
 * Scales the turn by the frame's duration, so speed does not follow frame rate.
 */
#include "menus/HudRotateCoin.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace bl {

void HudRotateCoin::onUpdate() {
  transform().rotateAroundOwnAxis({0.0f, 1.0f, 0.0f}, kDegreesPerSecond * time().deltaTime());
}

}  // namespace bl
