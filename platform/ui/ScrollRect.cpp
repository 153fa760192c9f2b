#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/internal/Affine.h"

namespace bl {

using ui_detail::apply;

namespace {
constexpr float kStopSpeed = 1.0f;  // UI units per second
}

void ScrollRect::setDecelerationRate(float rate) {
  BL_ASSERT(rate >= 0.0f && rate <= 1.0f, "a deceleration rate is a share of speed, 0 to 1");
  deceleration_ = rate;
}

void ScrollRect::onPointerDown(PointerEventData& /*event*/) { stopMovement(); }

void ScrollRect::onBeginDrag(PointerEventData& event) {
  RectTransform* content = content_.get();
  const RectTransform* viewport = gameObject().getComponent<RectTransform>();
  if (content == nullptr || viewport == nullptr) return;
  // From where the finger went down, so that the content keeps under it over the drag threshold too.
  const auto local = viewport->screenToLocal(event.pressPosition);
  if (!local) return;
  dragging_ = true;
  dragStartPointer_ = *local;
  dragStartContent_ = content->anchoredPosition();
  stopMovement();
}

void ScrollRect::onDrag(PointerEventData& event) {
  const RectTransform* viewport = gameObject().getComponent<RectTransform>();
  if (!dragging_ || !content_ || viewport == nullptr) return;
  const auto local = viewport->screenToLocal(event.position);
  if (!local) return;
  glm::vec2 delta = *local - dragStartPointer_;
  if (!horizontal_) delta.x = 0.0f;
  if (!vertical_) delta.y = 0.0f;
  (void)moveContent(dragStartContent_ + delta);
}

void ScrollRect::onEndDrag(PointerEventData& /*event*/) { dragging_ = false; }

void ScrollRect::onDisable() {
  dragging_ = false;
  hasPrevious_ = false;
  stopMovement();
}

glm::vec2 ScrollRect::moveContent(glm::vec2 position) {
  RectTransform* content = content_.get();
  content->setAnchoredPosition(position);
  if (movement_ != ScrollMovement::Clamped) return glm::vec2(0.0f);
  const RectTransform* viewport = gameObject().getComponent<RectTransform>();
  const UiLayout view = viewport->layout();
  const UiLayout held = content->layout();
  if (!ui_detail::invertible(view.toScreen)) return glm::vec2(0.0f);
  const glm::mat3 toView = glm::inverse(view.toScreen) * held.toScreen;
  const Rect r = held.rect;
  glm::vec2 lo = apply(toView, r.min());
  glm::vec2 hi = lo;
  for (const glm::vec2 corner : {glm::vec2(r.x, r.y + r.height), r.max(), glm::vec2(r.x + r.width, r.y)}) {
    lo = glm::min(lo, apply(toView, corner));
    hi = glm::max(hi, apply(toView, corner));
  }
  const Rect v = view.rect;
  glm::vec2 correction{0.0f};
  // Horizontally a short list keeps to the left edge, vertically to the top.
  if (horizontal_) {
    if (hi.x - lo.x <= v.width || lo.x > v.x) {
      correction.x = v.x - lo.x;
    } else if (hi.x < v.x + v.width) {
      correction.x = v.x + v.width - hi.x;
    }
  }
  if (vertical_) {
    if (hi.y - lo.y <= v.height || hi.y < v.y + v.height) {
      correction.y = v.y + v.height - hi.y;
    } else if (lo.y > v.y) {
      correction.y = v.y - lo.y;
    }
  }
  if (correction != glm::vec2(0.0f)) content->setAnchoredPosition(position + correction);
  return correction;
}

void ScrollRect::onLateUpdate() {
  RectTransform* content = content_.get();
  if (content == nullptr) return;
  const float dt = time().unscaledDeltaTime();
  const glm::vec2 position = content->anchoredPosition();
  if (dt <= 0.0f) return;
  if (dragging_) {
    if (hasPrevious_) {
      const glm::vec2 measured = (position - previousPosition_) / dt;
      velocity_ = glm::mix(velocity_, measured, std::min(dt * 10.0f, 1.0f));
    }
  } else if (inertia_ && glm::length(velocity_) > kStopSpeed) {
    velocity_ *= std::pow(deceleration_, dt);
    const glm::vec2 correction = moveContent(position + velocity_ * dt);
    // Coasting into an edge stops on that axis.
    if (correction.x != 0.0f) velocity_.x = 0.0f;
    if (correction.y != 0.0f) velocity_.y = 0.0f;
  } else {
    velocity_ = glm::vec2(0.0f);
  }
  previousPosition_ = content->anchoredPosition();
  hasPrevious_ = true;
}

}  // namespace bl
