/*
 * Hides a warning once the vehicle passes; the destroy-request check ignores further contacts
 * before the object is gone.
 */
#include "missions/RemoveWarning.h"

#include "missions/HazardSupport.h"
#include "platform/core/Engine.h"

namespace bl {

void RemoveWarning::onTriggerEnter(const Collider& other) {
  if (!hazards::isTagged(other, "Car") || gameObject().isDestroyRequested()) return;
  if (warning) warning->setActive(false);
  engine().destroy(gameObject());
}

}  // namespace bl
