/*
 * Turns a filled parking gauge into a change of vehicle. The trigger callbacks only note whether
 * the car is in the bay; onUpdate combines that with the stored speed, fills the gauge and calls
 * startSwitchScene, which schedules PlayNow. From then on onUpdate watches the scripted car until
 * SwitchCar ends the scene. The flags keep the stages in order: isParked bars a second start,
 * playing_ lets the clock run and isCarSwitched bars a second finish.
 */
#include "missions/SwitchToTruck.h"

#include <algorithm>
#include <cmath>

#include "missions/CheckPointScript.h"
#include "missions/internal/MissionObjects.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "state/PrefKeys.h"

namespace bl {

using missions::setActive;

void SwitchToTruck::onEnable() {
  isCarSwitched = false;
  startFilling = false;
  isParked = false;
  playing_ = false;
  playedSeconds_ = 0.0f;
}

void SwitchToTruck::onTriggerEnter(const Collider& other) {
  if (other.gameObject().compareTag("Car")) startFilling = true;
}

void SwitchToTruck::onTriggerExit(const Collider& other) {
  if (other.gameObject().compareTag("Car")) startFilling = false;
}

void SwitchToTruck::onUpdate() {
  const float speed = engine().services().require<Store>().getFloat(keys::kCarSpeed, keys::kCarSpeedDefault);
  if (startFilling && !isParked && speed < kStoppedSpeedKmh) {
    // With no gauge wired there is nothing to fill, so the scene starts on the first frame the car
    // is stopped in the bay.
    if (parkingfill && parkingfill->fillAmount() < 1.0f) {
      // From empty, 0.3 per second means about 3.3 s of standing still.
      parkingfill->setFillAmount(parkingfill->fillAmount() + kFillPerSecond * time().deltaTime());
    } else {
      startSwitchScene();
    }
  } else {
    // This branch also runs once isParked is set, so the gauge stays empty during the scene.
    missions::emptyGauge(parkingfill);
  }

  GameObject* fake = FakeCar.get();
  if (isCarSwitched || fake == nullptr || !fake->activeInHierarchy()) return;
  const auto* animator = fake->getComponent<Animator>();
  if (animator != nullptr && animator->controller() != nullptr && animator->currentStateName(0) == kEndState) {
    SwitchCar();
    // Without this return the timer below could call SwitchCar again in the same frame.
    return;
  }
  if (!playing_) return;
  playedSeconds_ += time().deltaTime();
  if (playedSeconds_ >= parkingClipSeconds()) {
    log::info("SwitchToTruck: the parking animation did not reach \"{}\" in {:.1f} s; the switch completes", kEndState,
              playedSeconds_);
    SwitchCar();
  }
}

// Returns 0 when there is no controller or clip, so the first update after PlayNow finishes the
// switch.
float SwitchToTruck::parkingClipSeconds() const {
  const GameObject* fake = FakeCar.get();
  const auto* animator = fake != nullptr ? fake->getComponent<Animator>() : nullptr;
  const AnimatorController* controller = animator != nullptr ? animator->controller() : nullptr;
  float longest = 0.0f;
  if (controller != nullptr && !controller->layers.empty()) {
    for (const AnimatorState& state : controller->layers[0].states) {
      // A 4 s clip played at speed 2 or -2 counts as 2 s; the floor keeps a speed of 0 from
      // dividing by zero.
      if (state.clip) longest = std::max(longest, state.clip->length() / std::max(std::abs(state.speed), 1e-3f));
    }
  }
  return longest;
}

void SwitchToTruck::startSwitchScene() {
  log::debug("SwitchToTruck: the bay is filled; the switch scene starts");
  // Only the mesh is hidden: the object stays active because onUpdate and the pending PlayNow
  // still have work to do.
  if (auto* mesh = gameObject().getComponent<MeshRenderer>()) mesh->setEnabled(false);
  setActive(MainCamera, false);
  setActive(ParkingCamera, true);
  setActive(Car, false);
  setActive(FakeCar, true);
  isParked = true;
  invoke(&SwitchToTruck::PlayNow, kPlayDelaySeconds);
}

void SwitchToTruck::PlayNow() {
  if (GameObject* fake = FakeCar.get()) {
    if (auto* animator = fake->getComponent<Animator>()) animator->setEnabled(true);
  }
  playing_ = true;
  playedSeconds_ = 0.0f;
}

void SwitchToTruck::SwitchCar() {
  log::debug("SwitchToTruck: the switch is done");
  setActive(FakeCar, false);
  setActive(FakeCar2, true);
  setActive(ParkingCamera, false);
  setActive(MainCamera, true);
  isCarSwitched = true;
  setActive(FinalParking, true);
  setActive(playerDot, true);
  setActive(openGate, false);
  setActive(closeGate, true);
  gameObject().setActive(false);
  checkpoint::reachSecondStage(engine().services().require<Store>());
}

}  // namespace bl
