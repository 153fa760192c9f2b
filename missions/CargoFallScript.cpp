#include "missions/CargoFallScript.h"

#include "level/GameplayScript.h"
#include "missions/internal/MissionObjects.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "state/GameConstant.h"

namespace bl {

namespace {
constexpr int kLastBusVariant = 3;
}  // namespace

void CargoFallScript::onCollisionEnter(const Collision& collision) {
  if (collision.gameObject().compareTag("cargofall")) lost();
}

// The catch volumes are triggers where the ground must stay solid for the truck's wheels.
void CargoFallScript::onTriggerEnter(const Collider& other) {
  if (other.gameObject().compareTag("cargofall")) lost();
}

void CargoFallScript::lost() {
  GameplayScript* level = GameplayScript::gsh.get();
  // An ended level has nothing left to lose: no offer over the complete or failed dialog.
  if (level == nullptr || level->cargofalls || level->isGameComplete) return;
  level->cargofalls = true;
  log::info("CargoFallScript: \"{}\" fell off{}", gameObject().name(), level->afterreward_cargofal ? " again" : "");
  if (level->afterreward_cargofal) {
    missions::setActive(level->dialogs.RewardedVideoDialogue_cargofall, false);
    level->ShowGameOverDialog();
    level->showAds();
    return;
  }
  if (GameConstant::vehicleNo <= kLastBusVariant) missions::freeze(level->vehicles.truck.get(), true);
  missions::setActive(level->dialogs.RewardedVideoDialogue_cargofall, true);
  missions::setActive(level->cargo.drums, false);
  missions::setActive(level->cargo.woodlogs, false);
}

}  // namespace bl
