/*
 * Turns a physical hit on a hurdle into a sound, leaving the lookup and sound setting to hazards.
 */
#include "missions/Colliding.h"

#include "missions/HazardSupport.h"
#include "platform/physics/Collision.h"

namespace bl {

void Colliding::onCollisionEnter(const Collision& collision) {
  if (hazards::isTagged(collision.collider(), "hurdle")) hazards::playNamedSound(*this, "Colliding");
}

}  // namespace bl
