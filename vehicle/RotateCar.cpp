/*
 * Scales the turn by frame time: a full circle takes 14.4 seconds.
 */
#include "vehicle/RotateCar.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace bl {

void RotateCar::onUpdate() {
  transform().rotateAroundOwnAxis({0.0f, 1.0f, 0.0f}, kDegreesPerSecond * time().deltaTime());
}

}  // namespace bl
