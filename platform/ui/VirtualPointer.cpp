/*
 * Queues the presses, moves and releases of a scripted pointer on the UiSystem, which acts on them
 * in its next frame.
 */
#include "platform/ui/VirtualPointer.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace bl {

bool VirtualPointer::click(const GameObject& target) {
  const RectTransform* rect = target.getComponent<RectTransform>();
  if (rect == nullptr) return false;
  clickAt(rect->screenCenter());
  return true;
}

void VirtualPointer::clickAt(glm::vec2 screenPoint) {
  press(screenPoint);
  release();
}

void VirtualPointer::press(glm::vec2 screenPoint) {
  position_ = screenPoint;
  ui_.injectPointer(id_, PointerPhase::Down, screenPoint);
}

void VirtualPointer::moveTo(glm::vec2 screenPoint) {
  position_ = screenPoint;
  ui_.injectPointer(id_, PointerPhase::Move, screenPoint);
}

// Takes no point: the Up lands where the last press or moveTo left position_, or at (0, 0) before
// either.
void VirtualPointer::release() { ui_.injectPointer(id_, PointerPhase::Up, position_); }

}  // namespace bl
