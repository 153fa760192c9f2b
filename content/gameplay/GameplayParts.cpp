/*
 * Supplies the per-frame components that sit beside the game's own scripts, plus a bounds-checked
 * lookup of level data. The clock and the rating prompt read the running level through
 * GameplayScript's static handle and wait while it is unset, and the cameras follow whichever
 * vehicle FinalSelectedBus reports as driven. Several components remember what they last showed or
 * measured, so that work is repeated only on a change. Player input runs from InputSystem through
 * button presses and the key ramp to the VehicleController.
 */
#include "content/gameplay/GameplayParts.h"

#include <algorithm>

#include "content/gameplay/WorldPalette.h"
#include "level/GameplayScript.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehiclekit/MobileInput.h"
#include "platform/vehiclekit/VehicleController.h"
#include "platform/vehiclekit/VehicleKit.h"
#include "state/GameConstant.h"
#include "vehicle/FinalSelectedBus.h"

namespace bl::content {

const LevelData* LevelCatalog::level(int chapter, int level) const {
  // Chapters count from 0 but levels from 1: level(0, 1) returns the first entry of the first
  // chapter, and level(0, 0) returns null. The pointer leads into the shared chapter list and is
  // good only as long as that list lives.
  if (chapter < 0 || chapter >= static_cast<int>(chapters_->size())) return nullptr;
  const ChapterData& c = (*chapters_)[static_cast<std::size_t>(chapter)];
  if (level < 1 || level > static_cast<int>(c.levels.size())) return nullptr;
  return &c.levels[static_cast<std::size_t>(level - 1)];
}

void NightLook::onStart() { onUpdate(); }

void NightLook::onUpdate() {
  const int night = GameConstant::sceneChange == 1 ? 1 : 0;
  // The fog is scaled in place, so it must change only when the state flips; without this return
  // it would darken further every frame.
  if (night == shown_) return;
  const bool first = shown_ < 0;
  shown_ = night;
  palette_->setNight(night == 1);
  // By night the haze on the horizon is dark too, whatever fog the weather set.
  if (SceneEnvironment* environment = engine().findObjectOfType<SceneEnvironment>()) {
    Fog& fog = environment->settings().fog;
    if (night == 1) {
      fog.colour *= kNightFogShade;
    } else if (!first) {
      // Dividing by the same factor undoes the night shade. A first run by day skips this, because
      // nothing has been darkened yet.
      fog.colour /= kNightFogShade;
    }
  }
}

void ClockPreview::onUpdate() {
  const GameplayScript* level = GameplayScript::gsh.get();
  if (level == nullptr || level->IsGameStarted || level->isGameComplete || !level->TimeText) return;
  if (level->totalTime == shown_) return;
  shown_ = level->totalTime;
  level->TimeText->setText(GameplayScript::ToMinuteSeconds(shown_));
}

void RatePromptOpener::onUpdate() {
  GameplayScript* level = GameplayScript::gsh.get();
  if (done_ || level == nullptr || !level->LevelCompleteDialog || !level->RateUsDialogue) return;
  // A frame with the dialog hidden or cash still counting restarts the wait, so delaySeconds
  // measures unbroken time after the count.
  if (!level->LevelCompleteDialog->activeInHierarchy() || level->pendingCountUps() > 0) {
    waited_ = 0.0f;
    return;
  }
  if (std::find(levels.begin(), levels.end(), level->levelNumber) == levels.end()) {
    done_ = true;
    return;
  }
  waited_ += time().deltaTime();
  if (waited_ < delaySeconds) return;
  done_ = true;
  level->RateUsDialogue->setActive(true);
}

namespace {

// A key reaches a button only where a finger would: showing, and not under a dialog, an advert or another widget.
bool reachable(const Engine& engine, const Button& button) {
  if (!button.isActiveAndEnabled()) return false;
  const UiSystem* ui = engine.services().get<UiSystem>();
  const auto* rect = button.gameObject().getComponent<RectTransform>();
  // Without a UI system or a rectangle there is nothing to test for cover, so being active and
  // enabled is enough.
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
        // With an on/off pair, pressing one button may bring up the other; going on would press
        // that too and undo the first.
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
    // The ramp is cleared along with the input, so that driving does not resume from a
    // half-pressed key.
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
  // Analogue brake counts as negative throttle: throttle 0.2 and brake 0.8 in forward gear give
  // -0.6. Keys and stick add up, so 1.0 and 0.5 together are held to 1.0.
  in.throttle =
      std::clamp(fromKeys.throttle + input->analogueAxis(Axis::Throttle) * direction - input->analogueAxis(Axis::Brake),
                 -1.0f, 1.0f);
  in.brake = fromKeys.brake;
  in.steer = std::clamp(fromKeys.steer + input->analogueAxis(Axis::Steer), -1.0f, 1.0f);
  vehicle->setInput(in);
}

void MinimapFollow::onStart() {
  // Set once only, since the late update writes just the position; the map therefore does not turn
  // with the vehicle.
  transform().setEulerAngles({90.0f, 0.0f, 0.0f});
  onLateUpdate();
}

void MinimapFollow::onLateUpdate() {
  if (const GameObject* vehicle = FinalSelectedBus::drivenVehicle()) {
    const glm::vec3 at = vehicle->transform().position();
    transform().setPosition({at.x, heightMetres, at.z});
  }
}

void RearView::onLateUpdate() {
  GameObject* vehicle = FinalSelectedBus::drivenVehicle();
  if (vehicle == nullptr) return;
  if (vehicle_.get() != vehicle) {
    // Measured once per vehicle: the camera sits above the back of its body.
    vehicle_ = vehicle;
    if (const auto* body = vehicle->getComponentInChildren<BoxCollider>()) {
      // For a body 12 long and 3 high, centred at 1.5, this gives 6 and a height of 3.3, so the
      // camera sits at z -5.5, just inside the back edge.
      halfLength_ = body->size().z * 0.5f;
      height_ = body->center().y + body->size().y * 0.5f + 0.3f;
    }
  }
  const Transform& t = vehicle->transform();
  const glm::vec3 back = t.position() + t.rotation() * glm::vec3(0.0f, height_, -halfLength_ + 0.5f);
  // The half turn is multiplied on the right, so it goes round the vehicle's own up axis and still
  // looks straight back on a slope.
  transform().setPositionAndRotation(back, t.rotation() * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
}

}  // namespace bl::content
