#pragma once
// Pointer events on UI widgets. The UiSystem turns each pointer's presses, moves and releases into calls on the
// handlers of the topmost object under it:
//   down   the nearest object at or above the hit that has a PointerDownHandler (or, failing one, a
//          PointerClickHandler) becomes the pointer's press target and gets onPointerDown
//   drag   once the pointer has moved dragThreshold pixels, the nearest DragHandler at or above the hit gets
//          onBeginDrag and then onDrag for every move; if that is not the press target, the press target gets
//          onPointerUp at once and will not be clicked (a drag of a scroll view cancels its buttons)
//   up     the press target gets onPointerUp; if the nearest PointerClickHandler under the pointer now is still the
//          press target, it gets onPointerClick; a dragging target gets onEndDrag
//   wheel  the nearest ScrollHandler at or above the object under the mouse gets onScroll
// Only enabled components on active objects receive events. Handlers run on the main thread inside the UiSystem's
// onFrameBegin; they may activate, deactivate or destroy objects (destroy is deferred as always).

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

struct PointerEventData {
  int pointerId = 0;
  // Screen pixels, origin bottom-left, +Y up.
  glm::vec2 position{0.0f};
  // Since this pointer's previous event.
  glm::vec2 delta{0.0f};
  glm::vec2 pressPosition{0.0f};
  // The object hit under the pointer at this event (null over nothing).
  Handle<GameObject> pointerCurrentRaycast;
  // The press target (gets up and click) and the drag target, while the pointer is down.
  Handle<GameObject> pointerPress;
  Handle<GameObject> pointerDrag;
  bool dragging = false;
  bool eligibleForClick = false;
  // Consecutive clicks on one target within half a second.
  int clickCount = 0;
};

class PointerDownHandler {
 public:
  virtual void onPointerDown(PointerEventData& event) = 0;

 protected:
  ~PointerDownHandler() = default;
};

class PointerUpHandler {
 public:
  virtual void onPointerUp(PointerEventData& event) = 0;

 protected:
  ~PointerUpHandler() = default;
};

class PointerClickHandler {
 public:
  virtual void onPointerClick(PointerEventData& event) = 0;

 protected:
  ~PointerClickHandler() = default;
};

class DragHandler {
 public:
  virtual void onBeginDrag(PointerEventData& /*event*/) {}
  virtual void onDrag(PointerEventData& event) = 0;
  virtual void onEndDrag(PointerEventData& /*event*/) {}

 protected:
  ~DragHandler() = default;
};

class ScrollHandler {
 public:
  // notches: the mouse wheel's turn, +y away from the player.
  virtual void onScroll(glm::vec2 notches) = 0;

 protected:
  ~ScrollHandler() = default;
};

}  // namespace bl
