#include "level/PlayerDriving.h"

#include <algorithm>

#include "level/GameplayScript.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehiclekit/MobileInput.h"
#include "platform/vehiclekit/VehicleController.h"
#include "platform/vehiclekit/VehicleKit.h"

namespace bl {
namespace {

// A key reaches a button only where a finger would: showing, and not under a dialog, an advert or another widget.
bool reachable(const Engine& engine, const Button& button) {
  if (!button.isActiveAndEnabled()) return false;
  const UiSystem* ui = engine.services().get<UiSystem>();
  const auto* rect = button.gameObject().getComponent<RectTransform>();
  if (ui == nullptr || rect == nullptr) return true;
  return ui->clickTargetAt(rect->screenCenter()) == &button.gameObject();
}

}  // namespace

void PlayerDriving::onUpdate() {
  const InputSystem* input = engine().services().get<InputSystem>();
  if (input == nullptr) return;
  for (const Shortcut& shortcut : shortcuts) {
    if (!input->pressed(shortcut.action)) continue;
    for (const Handle<Button>& button : shortcut.buttons) {
      if (Button* b = button.get(); b != nullptr && reachable(engine(), *b)) {
        b->press();
        break;
      }
    }
  }
  VehicleKit* kit = engine().services().get<VehicleKit>();
  VehicleController* vehicle = kit != nullptr ? kit->drivenVehicle() : nullptr;
  if (vehicle == nullptr) return;
  const GameplayScript* level = GameplayScript::gsh.get();
  const bool engineRunning = !engineStart || !engineStart->activeInHierarchy();
  if (!engineRunning || (level != nullptr && level->isGameComplete)) {
    vehicle->setInput({});
    keys_.reset();
    return;
  }
  // The gear button sets which way the throttle drives, for the pedals and the keys alike.
  const MobileInput* mobile = kit->mobileInput();
  const float direction = mobile != nullptr ? mobile->throttleDirectionFactor() : 1.0f;
  // Keys ramp like a stick and a pedal would; analogue input (a gamepad, the autopilot's virtual device) is already
  // smooth and drives as it is, its brake reversing once stopped through the gearbox.
  const DrivingKeys pressed{input->keyAxis(Axis::Steer), input->keyAxis(Axis::Throttle), input->keyAxis(Axis::Brake)};
  const VehicleInput fromKeys = keys_.step(pressed, vehicle->forwardSpeedKmh(), direction, time().deltaTime());
  VehicleInput in;
  in.throttle =
      std::clamp(fromKeys.throttle + input->analogueAxis(Axis::Throttle) * direction - input->analogueAxis(Axis::Brake),
                 -1.0f, 1.0f);
  in.brake = fromKeys.brake;
  in.steer = std::clamp(fromKeys.steer + input->analogueAxis(Axis::Steer), -1.0f, 1.0f);
  vehicle->setInput(in);
}

}  // namespace bl
