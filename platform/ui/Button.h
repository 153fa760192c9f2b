#pragma once
// Button: runs its click handlers when clicked (a press and a release on it, see PointerEvents.h) while it is
// interactable, enabled and on an active object, and no canvas group above it forbids interaction. Its target
// graphic (by default the graphic on its own object) shows the state: normal, pressed while a pointer holds it
// down, disabled while not interactable. The looks are tints multiplied with the graphic's own colour.

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiPart.h"

namespace bl {

struct ButtonLooks {
  glm::vec4 normal{1.0f};
  glm::vec4 pressed{0.72f, 0.72f, 0.72f, 1.0f};
  glm::vec4 disabled{0.62f, 0.62f, 0.62f, 0.55f};
};

class Button : public Component,
               public UiPart,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
 public:
  UiPartKind uiPartKind() const override { return UiPartKind::Button; }

  // The click handlers, run in the order added (UiEvent.h).
  UiEvent<> onClick;

  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable);
  // Interactable, and no canvas group above says otherwise.
  bool isInteractable() const;
  bool isPressed() const { return pressCount_ > 0; }

  // Null: the graphic on this object.
  void setTargetGraphic(Graphic* graphic) { target_ = graphic; }
  Graphic* targetGraphic() const;
  const ButtonLooks& looks() const { return looks_; }
  void setLooks(const ButtonLooks& looks);
  // Puts the current look on the target graphic (the UI walk calls it before drawing).
  void refreshLook() const;

  // Runs the click handlers as a click would (for keyboard or gamepad activation), if interactable.
  void press();

  void onPointerDown(PointerEventData& event) override;
  void onPointerUp(PointerEventData& event) override;
  void onPointerClick(PointerEventData& event) override;
  void onDisable() override;

 private:
  bool interactable_ = true;
  int pressCount_ = 0;  // pointers holding it down
  ButtonLooks looks_;
  Handle<Graphic> target_;
};

}  // namespace bl
