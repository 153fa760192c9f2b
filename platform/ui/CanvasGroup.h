#pragma once
// CanvasGroup: settings for a whole subtree of a canvas: its opacity (multiplied down the tree), whether its widgets
// are interactable, and whether its graphics catch pointer events at all.

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/ui/UiPart.h"

namespace bl {

class CanvasGroup : public Component, public UiPart {
 public:
  UiPartKind uiPartKind() const override { return UiPartKind::CanvasGroup; }

  float alpha() const { return alpha_; }
  void setAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }
  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void setBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

// False when an enabled canvas group on the object or above it is not interactable.
class GameObject;
bool groupsAllowInteraction(const GameObject& object);

}  // namespace bl
