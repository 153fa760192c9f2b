#pragma once
// Pointers: the left mouse button and every finger on a touch screen. The input system reports each frame's pointer
// changes in the order they happened; the UI turns them into pointer events on widgets.

#include <cstdint>

#include <glm/glm.hpp>

namespace bl {

// The mouse is pointer -1; fingers get the smallest free number from 0 while they touch.
inline constexpr int kMousePointerId = -1;

enum class PointerPhase : std::uint8_t {
  Down,
  Move,  // only while down
  Up,
  Cancel,  // the pointer was lost (focus lost, touch cancelled): no click
};

struct PointerInput {
  int pointerId = kMousePointerId;
  PointerPhase phase = PointerPhase::Down;
  // Window pixels, origin top-left, +Y down (as the platform reports them).
  glm::vec2 windowPosition{0.0f};
};

}  // namespace bl
