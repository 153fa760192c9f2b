#pragma once
// ScrollRect: a scroll view. Dragging anywhere over it (also over its buttons, which then do not click) moves its
// content along the enabled axes; released, the content coasts on and slows down (inertia). With Clamped movement
// the content never leaves a gap at an edge of the viewport (the scroll view's own rectangle; add a RectMask to clip
// to it). The content is a RectTransform that is a direct child of the scroll view's object; game code may also set
// its position directly, which the scroll view leaves as it is until the next drag. Unscaled time: it scrolls while
// the game is paused.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace bl {

enum class ScrollMovement : std::uint8_t { Unrestricted, Clamped };

class ScrollRect : public Component, public PointerDownHandler, public DragHandler {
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

  // UI units per second.
  glm::vec2 velocity() const { return velocity_; }
  void stopMovement() { velocity_ = glm::vec2(0.0f); }

  void onPointerDown(PointerEventData& event) override;
  void onBeginDrag(PointerEventData& event) override;
  void onDrag(PointerEventData& event) override;
  void onEndDrag(PointerEventData& event) override;
  void onLateUpdate() override;
  void onDisable() override;

 private:
  // Moves the content to position (its anchored position), limited to the viewport when clamped; returns the
  // correction applied.
  glm::vec2 moveContent(glm::vec2 position);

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
};

}  // namespace bl
