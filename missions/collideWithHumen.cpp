/*
 * Fails a running level when the bus enters a pedestrian's trigger, leaving a stored flag that
 * tells the cause.
 */
#include "missions/collideWithHumen.h"

#include "level/GameplayScript.h"
#include "missions/HazardSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "state/PrefKeys.h"

namespace bl {

void collideWithHumen::onTriggerEnter(const Collider& other) {
  if (!hazards::isTagged(other, "Bus")) return;
  GameplayScript* level = GPScript.get();
  if (level == nullptr || level->isGameComplete) return;
  const glm::vec3 at = transform().position();
  log::info("collideWithHumen: a pedestrian was run over at ({:.1f}, {:.1f})", at.x, at.z);
  // Stored before the dialog is opened, since the dialog's message depends on it.
  engine().services().require<Store>().setInt(keys::kHitWithMan, 1);
  level->ShowGameOverDialog();
}

}  // namespace bl
