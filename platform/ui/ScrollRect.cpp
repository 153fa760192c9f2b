/*
 * Moves a content rectangle by dragging, coasting or gliding to a card. Pointer, wheel and key
 * handlers only set positions, targets and flags; onLateUpdate then measures velocity during a
 * drag, or carries out the snap or the coasting. A running snap takes priority over inertia, and a
 * drag holds both back. Free movement goes through moveContent, which applies the clamping, while
 * snapping writes its target position directly.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/internal/Affine.h"

namespace bl {

using ui_detail::apply;

namespace {
constexpr float kStopSpeed = 1.0f;     // UI units per second
constexpr float kFlickSpeed = 400.0f;  // a release faster than this goes on to the next card
constexpr float kSnapRate = 14.0f;     // share of the way to the card covered per second, roughly
// Within this distance the content is put exactly on the target, which ends an approach that would
// otherwise only get closer.
constexpr float kSnapDone = 0.5f;      // UI units
}  // namespace

void ScrollRect::setDecelerationRate(float rate) {
  BL_ASSERT(rate >= 0.0f && rate <= 1.0f, "a deceleration rate is a share of speed, 0 to 1");
  deceleration_ = rate;
}

void ScrollRect::onPointerDown(PointerEventData& /*event*/) {
  stopMovement();
  snapping_ = false;
}

void ScrollRect::setSnap(float intervalUnits, float originUnits, int count) {
  BL_ASSERT(intervalUnits >= 0.0f && count >= 0, "a snap interval and a card count are not negative");
  snapInterval_ = intervalUnits;
  snapOrigin_ = originUnits;
  snapCount_ = count;
  snapping_ = false;
}

// Multiplying by forward() makes the count grow towards the content's end on both axes. A row with
// origin 0 and interval 100 whose content is at x = -250 gives 2.5.
float ScrollRect::cardsFromOrigin() const {
  const RectTransform* content = content_.get();
  if (content == nullptr || snapInterval_ <= 0.0f) return 0.0f;
  return (content->anchoredPosition()[axis()] - snapOrigin_) * forward() / snapInterval_;
}

int ScrollRect::snapIndex() const {
  if (snapInterval_ <= 0.0f || snapCount_ <= 0) return -1;
  // Reporting the target while still gliding lets quick steps add up: two steps from card 0 lead
  // to card 2, even if the first has barely begun.
  if (snapping_) return snapTarget_;
  return std::clamp(static_cast<int>(std::lround(cardsFromOrigin())), 0, snapCount_ - 1);
}

void ScrollRect::snapTo(int index) {
  if (snapInterval_ <= 0.0f || snapCount_ <= 0) return;
  snapTarget_ = std::clamp(index, 0, snapCount_ - 1);
  snapping_ = true;
  stopMovement();
}

void ScrollRect::step(int steps) {
  if (snapInterval_ <= 0.0f || snapCount_ <= 0 || dragging_) return;
  snapTo(snapIndex() + steps);
}

// Three events of 0.4 notches towards the end add up to 1.2: one step, with 0.2 carried over.
// Whole notches are used up even when step refuses them, so turns made during a drag are not
// replayed afterwards.
void ScrollRect::onScroll(glm::vec2 notches) {
  // Turning the wheel towards the player, or right, moves on; a touchpad sends fractions, counted up to whole cards.
  wheelNotches_ += horizontal_ ? notches.x - notches.y : -notches.y;
  while (wheelNotches_ >= 1.0f) {
    wheelNotches_ -= 1.0f;
    step(1);
  }
  while (wheelNotches_ <= -1.0f) {
    wheelNotches_ += 1.0f;
    step(-1);
  }
}

void ScrollRect::onUpdate() {
  if (!arrowKeys_) return;
  const InputSystem* input = engine().services().get<InputSystem>();
  if (input == nullptr) return;
  const SDL_Scancode back = horizontal_ ? SDL_SCANCODE_LEFT : SDL_SCANCODE_UP;
  const SDL_Scancode on = horizontal_ ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_DOWN;
  if (input->keyPressed(back)) step(-1);
  if (input->keyPressed(on)) step(1);
}

// Returning early leaves dragging_ false, and onDrag then ignores the moves that follow.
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
  // Measured from the start of the drag, not summed from event deltas, so distance lost to
  // clamping does not build up. A finger that goes 50 units past the edge and returns finds the
  // content under it again.
  glm::vec2 delta = *local - dragStartPointer_;
  if (!horizontal_) delta.x = 0.0f;
  if (!vertical_) delta.y = 0.0f;
  (void)moveContent(dragStartContent_ + delta);
}

void ScrollRect::onEndDrag(PointerEventData& /*event*/) {
  dragging_ = false;
  if (snapInterval_ <= 0.0f || snapCount_ <= 0) return;
  // Where the finger let go, or one card on in the direction of a flick.
  const float at = cardsFromOrigin();
  // Read before snapTo, which zeroes the velocity. At 1.2 cards, a forward flick gives card 2, a
  // backward flick card 1 and a slow release card 1; snapTo limits the result to existing cards.
  // Without snapping the function has already returned, and the velocity is left for coasting.
  const float speed = velocity_[axis()] * forward();
  int index = static_cast<int>(std::lround(at));
  if (speed > kFlickSpeed) index = static_cast<int>(std::ceil(at));
  if (speed < -kFlickSpeed) index = static_cast<int>(std::floor(at));
  snapTo(index);
}

void ScrollRect::onDisable() {
  dragging_ = false;
  snapping_ = false;
  wheelNotches_ = 0.0f;
  // Otherwise the first drag frame after enabling again could measure speed from an outdated
  // position.
  hasPrevious_ = false;
  stopMovement();
}

// Places the content first, then measures its real layout and shifts it back if needed. content_
// must be set; the callers check that.
glm::vec2 ScrollRect::moveContent(glm::vec2 position) {
  RectTransform* content = content_.get();
  content->setAnchoredPosition(position);
  if (movement_ != ScrollMovement::Clamped) return glm::vec2(0.0f);
  const RectTransform* viewport = gameObject().getComponent<RectTransform>();
  const UiLayout view = viewport->layout();
  const UiLayout held = content->layout();
  if (!ui_detail::invertible(view.toScreen)) return glm::vec2(0.0f);
  // Takes the content's own space through the screen into the viewport's space, so its scale and
  // rotation count towards its bounds.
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
    // A viewport from -100 to 100 with content from -350 to 50 has a gap of 50 on the right, so
    // the correction is +50. Content narrower than the viewport must be caught here first, or the
    // next branch would align it to the right.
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
  // Also keeps the velocity measurement below from dividing by zero.
  if (dt <= 0.0f) return;
  if (snapping_ && !dragging_) {
    glm::vec2 next = position;
    const float target = snapOrigin_ + forward() * snapInterval_ * static_cast<float>(snapTarget_);
    const float left = target - position[axis()];
    // At dt = 0.02 the content covers 28% of the remaining distance. The cap of 1 keeps a long
    // frame from overshooting the card.
    next[axis()] = std::abs(left) <= kSnapDone ? target : position[axis()] + left * std::min(dt * kSnapRate, 1.0f);
    content->setAnchoredPosition(next);
    if (next[axis()] == target) snapping_ = false;
    velocity_ = glm::vec2(0.0f);
  } else if (dragging_) {
    if (hasPrevious_) {
      const glm::vec2 measured = (position - previousPosition_) / dt;
      // Blends in the new measurement by time, 20% at dt = 0.02, which evens out jitter. Holding
      // the finger still pulls the speed towards zero, so a later release is no flick.
      velocity_ = glm::mix(velocity_, measured, std::min(dt * 10.0f, 1.0f));
    }
  } else if (inertia_ && glm::length(velocity_) > kStopSpeed) {
    // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, one second
    // leaves 13.5% of the speed.
    velocity_ *= std::pow(deceleration_, dt);
    const glm::vec2 correction = moveContent(position + velocity_ * dt);
    // Coasting into an edge stops on that axis.
    if (correction.x != 0.0f) velocity_.x = 0.0f;
    if (correction.y != 0.0f) velocity_.y = 0.0f;
  } else {
    velocity_ = glm::vec2(0.0f);
  }
  // Read again because the branches above may have moved the content since position was taken.
  previousPosition_ = content->anchoredPosition();
  hasPrevious_ = true;
}

}  // namespace bl
