/*
 * Turns the stored vehicle number into one active vehicle and keeps track of which vehicle is
 * driven. onCreate publishes the instance in Sbh and the number in GameConstant::vehicleNo, and
 * the later lookups depend on both. A substitute can take over through driveSubstitute and hand
 * back through endSubstitute; follow then moves the camera and the vehicle kit along.
 */
#include "vehicle/FinalSelectedBus.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Store.h"
#include "platform/vehiclekit/VehicleCamera.h"
#include "platform/vehiclekit/VehicleCameraConfig.h"
#include "platform/vehiclekit/VehicleController.h"
#include "platform/vehiclekit/VehicleKit.h"
#include "state/GameConstant.h"
#include "state/PrefKeys.h"

namespace bl {

namespace {

constexpr int kFirstOwnVehicle = 4;  // 1-3 share the bus body
constexpr int kLastVehicle = 9;

void setActive(const Handle<GameObject>& object, bool active) {
  if (object) object->setActive(active);
}

// The vehicle number is the index itself, without an offset; a number outside the list gives null.
GameObject* entry(const std::vector<Handle<GameObject>>& vehicles, int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= vehicles.size()) return nullptr;
  return vehicles[n].get();
}

void setActive(GameObject* object, bool active) {
  if (object != nullptr) object->setActive(active);
}

}  // namespace

// Vehicles 1-3 need busParent as well as their own entry, because the entry is only a variant on
// the shared body.
bool FinalSelectedBus::isUsable(int vehicleNo) const {
  if (vehicleNo < 1 || vehicleNo > kLastVehicle) return false;
  if (static_cast<std::size_t>(vehicleNo) >= Vehicles.size() || !Vehicles[vehicleNo]) return false;
  return vehicleNo >= kFirstOwnVehicle || busParent.valid();
}

void FinalSelectedBus::onCreate() {
  Sbh = this;

  const int stored = engine().services().require<Store>().getInt(keys::kSelectedBus, keys::kSelectedBusDefault);
  int n = stored;
  if (!isUsable(n)) {
    log::warn("FinalSelectedBus: \"Selected Bus\" {} is not a vehicle of this scene; vehicle {} is used", stored,
              keys::kSelectedBusDefault);
    n = keys::kSelectedBusDefault;
  }
  GameConstant::vehicleNo = n;

  VehicleKit* kit = engine().services().get<VehicleKit>();
  HandlingPreset preset = HandlingPreset::Custom;
  if (n < kFirstOwnVehicle) {
    setActive(busParent, true);
    // The variants share one body, so the others are switched off: choosing 2 deactivates 1 and 3.
    for (int variant = 1; variant < kFirstOwnVehicle; ++variant) {
      if (variant != n) setActive(entry(Vehicles, variant), false);
    }
    setActive(entry(Vehicles, n), true);
    if (busParent) {
      if (auto* config = busParent->getComponentInChildren<VehicleCameraConfig>(true)) {
        // The camera table starts at 0, so vehicle 1 uses entry 0.
        config->setDistance(kBusCameras[n - 1].distance);
        config->setHeight(kBusCameras[n - 1].height);
      }
    }
  } else {
    setActive(busParent, false);
    setActive(entry(Vehicles, n), true);
    if (vehicleCam) vehicleCam->setTarget(entry(Vehicles, n));
    // Vehicles 4-7 get SemiArcade; 1-3, 8 and 9 keep Custom.
    if (n <= 7) preset = HandlingPreset::SemiArcade;
  }
  if (kit != nullptr) kit->setHandlingPreset(preset);
}

// For 1-3 this is the shared parent rather than the variant, and callers look for the Rigidbody on
// the object returned.
GameObject* FinalSelectedBus::chosenVehicle() const {
  const int n = GameConstant::vehicleNo;
  if (n >= 1 && n < kFirstOwnVehicle) return busParent.get();
  return entry(Vehicles, n);
}

GameObject* FinalSelectedBus::drivenVehicle() {
  FinalSelectedBus* live = Sbh.get();
  if (live == nullptr) return nullptr;
  if (GameObject* instead = substitute()) return instead;
  return live->chosenVehicle();
}

// A substitute that is registered but inactive counts as none, so drivenVehicle falls back to the
// chosen vehicle.
GameObject* FinalSelectedBus::substitute() {
  FinalSelectedBus* live = Sbh.get();
  GameObject* instead = live != nullptr ? live->substitute_.get() : nullptr;
  return instead != nullptr && instead->activeInHierarchy() ? instead : nullptr;
}

void FinalSelectedBus::follow(GameObject* vehicle) {
  if (vehicleCam) vehicleCam->setTarget(vehicle);
  VehicleKit* kit = engine().services().get<VehicleKit>();
  auto* controller = vehicle != nullptr ? vehicle->getComponent<VehicleController>() : nullptr;
  if (kit != nullptr && controller != nullptr) kit->setDrivenVehicle(controller);
}

void FinalSelectedBus::driveSubstitute(GameObject& vehicle) {
  FinalSelectedBus* live = Sbh.get();
  if (live == nullptr) return;
  live->substitute_ = vehicle;
  GameObject* chosen = live->chosenVehicle();
  // Kinematic, so that physics forces no longer move the chosen vehicle while the substitute is
  // driven.
  if (auto* body = chosen != nullptr ? chosen->getComponent<Rigidbody>() : nullptr) body->setKinematic(true);
  live->follow(&vehicle);
}

void FinalSelectedBus::endSubstitute(const GameObject& vehicle) {
  FinalSelectedBus* live = Sbh.get();
  // Only the registered substitute can end the takeover; a call for any other vehicle changes
  // nothing.
  if (live == nullptr || live->substitute_.get() != &vehicle) return;
  live->substitute_ = nullptr;
  GameObject* chosen = live->chosenVehicle();
  // The chosen vehicle comes back still held. DashBoardControls::StartEngine releases it when its
  // own body handle is empty and it looks up the driven vehicle.
  if (auto* body = chosen != nullptr ? chosen->getComponent<Rigidbody>() : nullptr) body->setKinematic(true);
  live->follow(chosen);
}

}  // namespace bl
