/*
 * Runs a paid refuelling stop as a coroutine started by the vehicle entering the trigger. refuel
 * moves through timed phases, while onTriggerStay fills the gauge alongside it during the phase
 * marked by once. running_ covers the whole run and usedUp_ closes the station for good, so a paid
 * run happens at most once. The price is checked at the start but taken at the end.
 */
#include "missions/GasFillingHandler.h"

#include <string>

#include "level/GameplayScript.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/Cash.h"
#include "state/GameConstant.h"

namespace bl {

namespace {
bool isBus(const Collider& other) { return other.gameObject().compareTag("Bus"); }
void setActive(const Handle<GameObject>& object, bool active) {
  if (object) object->setActive(active);
}
void freeze(GameObject* vehicle, bool frozen) {
  if (vehicle == nullptr) return;
  if (auto* body = vehicle->getComponent<Rigidbody>()) body->setKinematic(frozen);
}
}  // namespace

void GasFillingHandler::onEnable() {
  xp = cash::balance(engine().services().require<Store>());
  showBalance();
}

void GasFillingHandler::showBalance() {
  if (xpText) xpText->setText(std::to_string(xp));
}

GameObject* GasFillingHandler::drivenVehicle() const {
  // Numbers up to 3 use the wired bus; higher numbers, or an empty handle, fall back to the level
  // controller's vehicle.
  if (GameConstant::vehicleNo <= 3 && bus) return bus.get();
  const GameplayScript* level = GameplayScript::gsh.get();
  return level != nullptr ? level->drivenVehicle() : nullptr;
}

void GasFillingHandler::onTriggerEnter(const Collider& other) {
  if (!isBus(other) || running_ || usedUp_) return;
  startRoutine(refuel());
}

void GasFillingHandler::onTriggerStay(const Collider& other) {
  if (!isBus(other) || !once || !gasfilling || xp < kPrice) return;
  // At 0.3 per second an empty gauge is full after about 3.4 seconds, well within the 5 second
  // scene.
  if (gasfilling->fillAmount() < 1.0f)
    gasfilling->setFillAmount(gasfilling->fillAmount() + kGaugePerSecond * time().fixedDeltaTime());
}

Routine GasFillingHandler::refuel() {
  Store& store = engine().services().require<Store>();
  // What the vehicle can pay now: another station may have charged since this one was activated.
  xp = cash::balance(store);
  showBalance();
  GameplayScript* level = GameplayScript::gsh.get();
  // Leaves before running_ is set, so a later entry can try again with a new balance.
  if (xp < kPrice) {
    if (level != nullptr) level->NotEnoughCashDialgueActive();
    co_return;
  }
  // Set before the first wait, so another collider entering during the start delay cannot start a
  // second run.
  running_ = true;
  co_await seconds(kStartDelaySeconds);
  once = true;
  setActive(gasBar, true);
  freeze(drivenVehicle(), true);
  setActive(animCamera, true);
  setActive(BusCamera, false);
  co_await seconds(kSceneSeconds);

  // Fetched again because the controller may have gone during the waits.
  level = GameplayScript::gsh.get();
  if (level != nullptr) {
    if (level->hud.GasFiller) level->hud.GasFiller->setFillAmount(1.0f);
    level->totalTime += kExtraSeconds;
  }
  setActive(BusCamera, true);
  setActive(animCamera, false);
  freeze(drivenVehicle(), false);
  usedUp_ = true;
  if (auto* trigger = gameObject().getComponent<BoxCollider>()) trigger->setEnabled(false);
  if (auto* renderer = gameObject().getComponent<MeshRenderer>()) renderer->setEnabled(false);
  setActive(model, false);
  co_await seconds(kWrapUpSeconds);

  once = false;
  // The new balance comes back from cash::add, so xp and its label show what is stored and not a
  // local subtraction.
  xp = cash::add(store, -kPrice);
  showBalance();
  if (gasfilling) gasfilling->setFillAmount(0.0f);
  setActive(gasBar, false);
  running_ = false;
}

}  // namespace bl
