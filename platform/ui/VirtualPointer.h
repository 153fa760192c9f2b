#pragma once
// VirtualPointer: a finger for the autopilot and tests. Its presses go through the UiSystem's event dispatch like a
// real touch, at the next frame: clicking a button presses and releases at the centre of its rectangle, so an
// inactive, disabled, non-interactable or covered button does not react, exactly as for a player.

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"

namespace bl {

class UiSystem;

class VirtualPointer {
 public:
  static constexpr int kDefaultPointerId = 100;

  explicit VirtualPointer(UiSystem& ui, int pointerId = kDefaultPointerId) : ui_(ui), id_(pointerId) {}

  // Press and release at the centre of target's RectTransform (screen space); false when it has none.
  bool click(const GameObject& target);
  void clickAt(glm::vec2 screenPoint);
  // A press, moves and a release, for drags (screen pixels, origin bottom-left, +Y up).
  void press(glm::vec2 screenPoint);
  void moveTo(glm::vec2 screenPoint);
  void release();
  glm::vec2 position() const { return position_; }

 private:
  UiSystem& ui_;
  int id_;
  glm::vec2 position_{0.0f};
};

}  // namespace bl
