#include "missions/LandSlindingTriger.h"

#include "missions/HazardSupport.h"
#include "platform/core/Log.h"

namespace bl {

void LandSlindingTriger::onTriggerEnter(const Collider& other) {
  if (!hazards::isTagged(other, "Bus")) return;
  hazards::vibrate(*this);
  if (stones && !stones->activeSelf()) log::info("stone fall: \"{}\" lets the stones go", stones->name());
  if (stones) stones->setActive(true);
}

}  // namespace bl
