/*
 * Sets off a landslide once when the vehicle's roof enters: warning, shake and falling rocks,
 * after which the trigger removes itself.
 */
#include "missions/LandSliding.h"

#include <vector>

#include "missions/CameraShake.h"
#include "missions/HazardSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace bl {

void LandSliding::onTriggerEnter(const Collider& other) {
  // Destruction is only requested below, so a second collider may still enter before the object
  // goes; this check ignores it.
  if (!hazards::isTagged(other, "Car") || gameObject().isDestroyRequested()) return;
  hazards::vibrate(*this);
  log::info("landslide: the rocks come down at ({:.0f}, {:.0f}), {:.1f} s", transform().position().x,
            transform().position().z, time().unscaledTime());
  if (Warning) Warning->setActive(true);
  if (auto* shake = engine().findObjectOfType<CameraShake>()) shake->Shake();
  if (RockParnet) {
    std::vector<Rigidbody*> rocks;
    RockParnet->getComponentsInChildren(rocks);
    // Kinematic bodies ignore gravity, so clearing the flag lets the rocks fall.
    for (Rigidbody* rock : rocks) rock->setKinematic(false);
  }
  engine().destroy(gameObject());
}

}  // namespace bl
