/*
 * Resolves the chosen vehicle once in onStart and hands it to the pick-up bay, the drop-off bay
 * and the siren's fade, then mirrors the gauge's state onto its frame during updates. The bays get
 * the visible body, because they reach the rigid body through its parent.
 */
#include "missions/PassengerSceneBinding.h"

#include "missions/DistanceOfObjects.h"
#include "missions/DropPassenger.h"
#include "missions/PassengerPicking.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "state/GameConstant.h"
#include "vehicle/FinalSelectedBus.h"

namespace bl {

GameObject* visibleBody(int vehicleNo) {
  const FinalSelectedBus* selected = FinalSelectedBus::Sbh.get();
  // Slot 0 is refused too: with five entries, numbers 1 to 4 pass, while 0 and 5 give null.
  if (selected == nullptr || vehicleNo < 1 || static_cast<std::size_t>(vehicleNo) >= selected->Vehicles.size())
    return nullptr;
  GameObject* vehicle = selected->Vehicles[static_cast<std::size_t>(vehicleNo)].get();
  if (vehicle == nullptr || vehicleNo <= 3) return vehicle;
  Transform* look = vehicle->transform().find("Body Look");
  return look != nullptr ? &look->gameObject() : nullptr;
}

void PassengerSceneBinding::onStart() {
  GameObject* body = visibleBody(GameConstant::vehicleNo);
  if (PassengerPicking* p = pickUp.get()) p->PlayerTaxi = body;
  if (DropPassenger* d = dropOff.get()) d->PlayerTaxi = body;
  if (DistanceOfObjects* fade = sirenFade.get()) fade->target2 = FinalSelectedBus::drivenVehicle();
}

void PassengerSceneBinding::onUpdate() {
  GameObject* frame = gaugeFrame.get();
  const Image* bar = gauge.get();
  if (frame == nullptr || bar == nullptr) return;
  const bool filling = bar->fillAmount() > 0.0f;
  // The frame is switched only when its state differs, not on each update.
  if (frame->activeSelf() != filling) frame->setActive(filling);
}

void PassengerSceneBinding::onDisable() {
  if (GameObject* frame = gaugeFrame.get()) frame->setActive(false);
}

}  // namespace bl
