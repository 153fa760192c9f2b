#include "missions/collideWithHumen.h"

#include "level/GameplayScript.h"
#include "missions/HazardSupport.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "state/PrefKeys.h"

namespace bl {

void collideWithHumen::onTriggerEnter(const Collider& other) {
  if (!hazards::isTagged(other, "Bus")) return;
  GameplayScript* level = GPScript.get();
  if (level == nullptr || level->isGameComplete) return;
  engine().services().require<Store>().setInt(keys::kHitWithMan, 1);
  level->ShowGameOverDialog();
}

}  // namespace bl
