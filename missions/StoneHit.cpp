/*
 * Makes a rock's first hit on the vehicle freeze it, set off an explosion and sound, and end the
 * level after a delay. isExplode lets one hit through per activation.
 */
#include "missions/StoneHit.h"

#include "level/GameplayScript.h"
#include "missions/HazardSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace bl {

void StoneHit::onEnable() { isExplode = false; }

void StoneHit::onCollisionEnter(const Collision& collision) {
  if (isExplode || !hazards::isTagged(collision.collider(), "Car")) return;
  Rigidbody* body = collision.rigidbody();
  // Without a rigid body the struck object itself stands for the vehicle, and nothing is frozen.
  GameObject& vehicle = body != nullptr ? body->gameObject() : collision.gameObject();
  hitVehicle = vehicle;
  isExplode = true;
  log::info("a falling rock hit \"{}\", {:.1f} s", vehicle.name(), time().unscaledTime());
  if (body != nullptr) body->setKinematic(true);
  if (explosion) {
    engine().instantiate(*explosion,
                         {.position = vehicle.transform().position(), .rotation = vehicle.transform().rotation()});
  }
  hazards::playNamedSound(*this, "ExplosionSound");
  startRoutine(gameOverLater());
}

Routine StoneHit::gameOverLater() {
  co_await seconds(kGameOverDelaySeconds);
  // Asked after the wait, so a level no longer running by then gets no dialog.
  if (GameplayScript* level = hazards::runningLevel(*this)) level->ShowGameOverDialog();
}

}  // namespace bl
