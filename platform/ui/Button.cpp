/*
 * Turns pointer events into a press count, a tint and click handlers. Pointer down raises the
 * count, pointer up lowers it, and both then go through refreshLook, which picks the tint. Pointer
 * clicks and direct activation meet in press, which checks the state again before the handlers
 * run.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiSystem.h"

namespace bl {

void Button::setInteractable(bool interactable) {
  interactable_ = interactable;
  // Held pointers are forgotten here; their later releases find a count of 0, which the check in
  // onPointerUp keeps from going negative.
  if (!interactable) pressCount_ = 0;
  refreshLook();
}

bool Button::isInteractable() const { return interactable_ && groupsAllowInteraction(gameObject()); }

Graphic* Button::targetGraphic() const {
  if (Graphic* target = target_.get()) return target;
  return gameObject().getComponent<Graphic>();
}

void Button::setLooks(const ButtonLooks& looks) {
  looks_ = looks;
  refreshLook();
}

void Button::refreshLook() const {
  Graphic* target = targetGraphic();
  if (target == nullptr) return;
  // Disabled wins over pressed, even while the count is above 0.
  if (!isInteractable()) {
    target->setTint(looks_.disabled);
  } else {
    target->setTint(pressCount_ > 0 ? looks_.pressed : looks_.normal);
  }
}

void Button::press() {
  if (isActiveAndEnabled() && isInteractable()) onClick.invoke();
}

void Button::onPointerDown(PointerEventData& /*event*/) {
  if (!isInteractable()) return;
  ++pressCount_;
  refreshLook();
}

void Button::onPointerUp(PointerEventData& /*event*/) {
  if (pressCount_ > 0) --pressCount_;
  refreshLook();
}

void Button::onPointerClick(PointerEventData& /*event*/) {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  if (const UiSystem* ui = engine().services().get<UiSystem>()) ui->notifyClick(*this);
  press();
}

void Button::onDisable() {
  pressCount_ = 0;
  refreshLook();
}

}  // namespace bl
