#pragma once
// ScrollRect: a scroll view. Dragging anywhere over it (also over its buttons, which then do not click) moves its
// content along the enabled axes; released, the content coasts on and slows down (inertia). With Clamped movement
// the content never leaves a gap at an edge of the viewport (the scroll view's own rectangle; add a RectMask to clip
// to it). The content is a RectTransform that is a direct child of the scroll view's object; game code may also set
// its position directly, which the scroll view leaves as it is until the next drag. Unscaled time: it scrolls while
// the game is paused.
//
// Snapping (setSnap): a list of equal cards comes to rest with a card in place: after a drag (a flick goes on to the
// next card), and after each mouse-wheel notch or arrow key (setArrowKeys), which move it by one card.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace bl {

enum class ScrollMovement : std::uint8_t { Unrestricted, Clamped };

class ScrollRect : public Component, public PointerDownHandler, public DragHandler, public ScrollHandler {
 public:
  RectTransform* content() const { return content_.get(); }
  void setContent(RectTransform* content) { content_ = content; }
  bool horizontal() const { return horizontal_; }
  void setHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void setVertical(bool on) { vertical_ = on; }
  ScrollMovement movement() const { return movement_; }
  void setMovement(ScrollMovement movement) { movement_ = movement; }
  bool inertia() const { return inertia_; }
  void setInertia(bool on) { inertia_ = on; }
  // The share of its speed the content keeps after one second of coasting.
  float decelerationRate() const { return deceleration_; }
  void setDecelerationRate(float rate);

  // Rest points along the scrolling axis (x when horizontal, else y): origin, then every intervalUnits towards the
  // content's end, count in all. An interval of 0 switches snapping off.
  void setSnap(float intervalUnits, float originUnits, int count);
  // The card shown at rest, or heading there (0 = the one at the origin); -1 without snapping.
  int snapIndex() const;
  // Goes steps cards towards the content's end (back when negative), within the cards there are.
  void step(int steps);
  // The Left and Right keys step the list while it is active: for the one list a screen shows.
  void setArrowKeys(bool on) { arrowKeys_ = on; }

  // UI units per second.
  glm::vec2 velocity() const { return velocity_; }
  void stopMovement() { velocity_ = glm::vec2(0.0f); }

  void onPointerDown(PointerEventData& event) override;
  void onBeginDrag(PointerEventData& event) override;
  void onDrag(PointerEventData& event) override;
  void onEndDrag(PointerEventData& event) override;
  void onScroll(glm::vec2 notches) override;
  void onUpdate() override;
  void onLateUpdate() override;
  void onDisable() override;

 private:
  // Moves the content to position (its anchored position), limited to the viewport when clamped; returns the
  // correction applied.
  glm::vec2 moveContent(glm::vec2 position);
  int axis() const { return horizontal_ ? 0 : 1; }
  // Towards the content's end: left for a row, up for a column.
  float forward() const { return horizontal_ ? -1.0f : 1.0f; }
  // The nearest card to the content's position now (fractional, not clamped).
  float cardsFromOrigin() const;
  void snapTo(int index);

  Handle<RectTransform> content_;
  bool horizontal_ = true;
  bool vertical_ = false;
  ScrollMovement movement_ = ScrollMovement::Clamped;
  bool inertia_ = true;
  float deceleration_ = 0.135f;

  bool dragging_ = false;
  glm::vec2 dragStartPointer_{0.0f};
  glm::vec2 dragStartContent_{0.0f};
  glm::vec2 previousPosition_{0.0f};
  bool hasPrevious_ = false;
  glm::vec2 velocity_{0.0f};

  float snapInterval_ = 0.0f;
  float snapOrigin_ = 0.0f;
  int snapCount_ = 0;
  int snapTarget_ = 0;
  bool snapping_ = false;
  bool arrowKeys_ = false;
  float wheelNotches_ = 0.0f;
};

}  // namespace bl
