#include "missions/LandSlindingTriger.h"

#include "missions/HazardSupport.h"

namespace bl {

void LandSlindingTriger::onTriggerEnter(const Collider& other) {
  if (!hazards::isTagged(other, "Bus")) return;
  hazards::vibrate(*this);
  if (stones) stones->setActive(true);
}

}  // namespace bl
