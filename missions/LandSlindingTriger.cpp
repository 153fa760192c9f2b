/*
 * Rumbles and activates the stones whenever the vehicle enters.
 */
#include "missions/LandSlindingTriger.h"

#include "missions/HazardSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace bl {

void LandSlindingTriger::onTriggerEnter(const Collider& other) {
  if (!hazards::isTagged(other, "Bus")) return;
  hazards::vibrate(*this);
  // Logged only while the stones are still inactive, so later entries do not repeat the message.
  if (stones && !stones->activeSelf())
    log::info("stone fall: \"{}\" lets the stones go, {:.1f} s", stones->name(), time().unscaledTime());
  if (stones) stones->setActive(true);
}

}  // namespace bl
