/*
 * Turns crashes into damage on the level's shared health bar and picks the consequence once the
 * bar is empty. The flags sit on the level controller, so contacts on different obstacles advance
 * the same sequence: offer first, ending later.
 */
#include "missions/PlayerHealthHandler.h"

#include "level/GameplayScript.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"

namespace bl {

void PlayerHealthHandler::onCollisionEnter(const Collision& collision) {
  if (!collision.gameObject().compareTag("Bus")) return;
  GameplayScript* level = GameplayScript::gsh.get();
  if (level == nullptr || level->isGameComplete || !level->hud.healthBar) return;
  Image& bar = *level->hud.healthBar;
  // From a full bar eight hits leave about 0.04 and the ninth empties it.
  bar.setFillAmount(bar.fillAmount() - kDamage);
  level->noteCrashDamage();
  if (bar.fillAmount() > 0.0f) return;
  if (!level->damageRewardo_once) {
    if (level->dialogs.RewardedVideoDialogue_health) level->dialogs.RewardedVideoDialogue_health->setActive(true);
    level->damageRewardo_once = true;
  } else if (!level->healthLossHandled) {
    level->healthLossHandled = true;
    startRoutine(healthLost());
  }
}

Routine PlayerHealthHandler::healthLost() {
  if (GameplayScript* level = GameplayScript::gsh.get()) {
    if (GameObject* vehicle = level->drivenVehicle()) {
      if (auto* body = vehicle->getComponent<Rigidbody>()) body->setKinematic(true);
    }
  }
  co_await seconds(kHealthLostDelaySeconds);
  // Looked up again because the level may have ended or gone during the wait.
  GameplayScript* level = GameplayScript::gsh.get();
  if (level != nullptr && !level->isGameComplete) level->Gameover_HealthLost();
}

}  // namespace bl
