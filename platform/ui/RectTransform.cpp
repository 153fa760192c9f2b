/*
 * Works out where UI nodes sit by recursing from a node up to the nearest canvas, then combining
 * rectangles and transforms on the way back down. Anchors, pivot and the parent's rectangle give a
 * reference point, and the local position is that point plus the anchored offset. The last
 * reference seen is kept in mutable fields, so even const queries may move the Transform after a
 * parent was resized.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/internal/Affine.h"

namespace bl {

using ui_detail::apply;

namespace ui_detail {

// A canvas ends the recursion, so nothing above it has an influence. A node without a
// RectTransform hands down its parent's rectangle unchanged but still adds its own transform to
// the map.
UiLayout layoutOf(const Transform& node) {
  const GameObject& object = node.gameObject();
  if (const Canvas* canvas = object.getComponent<Canvas>()) return canvas->rootLayout();
  const UiLayout parent = node.parent() != nullptr ? layoutOf(*node.parent()) : UiLayout{};
  if (const RectTransform* rect = object.getComponent<RectTransform>()) return rect->layoutUnder(parent);
  return {parent.rect, parent.toScreen * localMatrix(node)};
}

// Must choose the same rectangle as layoutOf for a given node. It skips the matrices, but
// rectUnder still syncs the references of the rect transforms it passes.
Rect rectOf(const Transform& node) {
  const GameObject& object = node.gameObject();
  if (const Canvas* canvas = object.getComponent<Canvas>()) return canvas->rootRect();
  const Rect parent = node.parent() != nullptr ? rectOf(*node.parent()) : Rect{};
  if (const RectTransform* rect = object.getComponent<RectTransform>()) return rect->rectUnder(parent);
  return parent;
}

}  // namespace ui_detail

void RectTransform::onCreate() {
  // Seen once here so that a later resize of the parent keeps the anchored position the builder gave.
  (void)syncReference(parentRect());
}

Rect RectTransform::parentRect() const {
  const Transform* parent = transform().parent();
  return parent != nullptr ? ui_detail::rectOf(*parent) : Rect{};
}

// With a parent from x = -100 to 100, anchors 0 and 1 and a pivot of 0.25, the reference is at x =
// -50.
glm::vec2 RectTransform::referencePoint(const Rect& parent) const {
  const glm::vec2 lo = parent.min() + anchorMin_ * parent.size();
  const glm::vec2 hi = parent.min() + anchorMax_ * parent.size();
  return glm::mix(lo, hi, pivot_);
}

// If the parent grows from 200 to 300 units around its centre, an element anchored to the right
// edge sees its reference go from 100 to 150. Its local x is raised by 50, so the anchored
// position reads the same as before.
glm::vec2 RectTransform::syncReference(const Rect& parent) const {
  const glm::vec2 reference = referencePoint(parent);
  const Transform* parentTransform = transform().parent();
  GameObject* parentObject = parentTransform != nullptr ? &parentTransform->gameObject() : nullptr;
  // A new parent is a new frame of reference: nothing to keep from the old one.
  if (lastReference_ && lastParent_.get() == parentObject && *lastReference_ != reference) {
    glm::vec3 position = transform().localPosition();
    position.x += reference.x - lastReference_->x;
    position.y += reference.y - lastReference_->y;
    transform().setLocalPosition(position);
  }
  lastReference_ = reference;
  if (lastParent_.get() != parentObject) lastParent_ = parentObject;
  return reference;
}

UiLayout RectTransform::layoutUnder(const UiLayout& parent) const {
  // Has to come before localMatrix: rectUnder may correct the local position, and the matrix must
  // contain the corrected one.
  const Rect own = rectUnder(parent.rect);
  return {own, parent.toScreen * ui_detail::localMatrix(transform())};
}

Rect RectTransform::rectUnder(const Rect& parent) const {
  (void)syncReference(parent);
  // Anchors 0 and 1 under a parent 200 wide with a sizeDelta of -20 give a width of 180; with a
  // pivot of 0.5 the rectangle then starts at x = -90.
  const glm::vec2 span = (anchorMax_ - anchorMin_) * parent.size();
  const glm::vec2 size = span + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

UiLayout RectTransform::layout() const { return ui_detail::layoutOf(transform()); }

Rect RectTransform::rect() const {
  const Rect parent = parentRect();
  const glm::vec2 size = (anchorMax_ - anchorMin_) * parent.size() + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// Syncing first matters: subtracting a new reference from a local position that still belongs to
// the old one would give a false offset.
glm::vec2 RectTransform::anchoredPosition() const {
  const glm::vec2 reference = syncReference(parentRect());
  const glm::vec3& p = transform().localPosition();
  return glm::vec2(p.x, p.y) - reference;
}

void RectTransform::setAnchoredPosition(glm::vec2 position) {
  const glm::vec2 reference = syncReference(parentRect());
  const glm::vec3& p = transform().localPosition();
  transform().setLocalPosition({reference.x + position.x, reference.y + position.y, p.z});
}

void RectTransform::setAnchorMin(glm::vec2 anchor) { setAnchors(anchor, anchorMax_); }
void RectTransform::setAnchorMax(glm::vec2 anchor) { setAnchors(anchorMin_, anchor); }

// The first sync settles any pending parent change under the old anchors and makes sure a
// reference is stored. The second then sees only the change of anchors and moves the element by
// it.
void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
  const Rect parent = parentRect();
  (void)syncReference(parent);
  anchorMin_ = min;
  anchorMax_ = max;
  (void)syncReference(parent);  // keeps the anchored position
}

// Syncs twice like setAnchors. With equal anchors the reference does not depend on the pivot, so
// the origin stays put and the rectangle shifts around it.
void RectTransform::setPivot(glm::vec2 pivot) {
  const Rect parent = parentRect();
  (void)syncReference(parent);
  pivot_ = pivot;
  (void)syncReference(parent);
}

void RectTransform::setSizeDelta(glm::vec2 sizeDelta) { sizeDelta_ = sizeDelta; }

// sizeDelta becomes negative when the wanted size is below the anchors' span. Stretched elements
// still change size when the parent does later.
void RectTransform::setSize(glm::vec2 size) { sizeDelta_ = size - (anchorMax_ - anchorMin_) * parentRect().size(); }

std::array<glm::vec2, 4> RectTransform::worldCorners() const {
  const UiLayout l = layout();
  const glm::vec2 lo = l.rect.min();
  const glm::vec2 hi = l.rect.max();
  return {apply(l.toScreen, lo), apply(l.toScreen, {lo.x, hi.y}), apply(l.toScreen, hi),
          apply(l.toScreen, {hi.x, lo.y})};
}

Rect RectTransform::screenRect() const {
  const auto corners = worldCorners();
  glm::vec2 lo = corners[0];
  glm::vec2 hi = corners[0];
  for (const glm::vec2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return Rect::fromMinMax(lo, hi);
}

glm::vec2 RectTransform::screenCenter() const {
  const UiLayout l = layout();
  return apply(l.toScreen, l.rect.center());
}

std::optional<glm::vec2> RectTransform::screenToLocal(glm::vec2 screenPoint) const {
  const UiLayout l = layout();
  if (!ui_detail::invertible(l.toScreen)) return std::nullopt;
  return apply(glm::inverse(l.toScreen), screenPoint);
}

// Maps the point back into the element's own space, so a rotated element is tested against its
// true shape, not its screen bounds. The check for an invertible map must precede the inverse.
bool RectTransform::containsScreenPoint(glm::vec2 screenPoint) const {
  const UiLayout l = layout();
  if (!ui_detail::invertible(l.toScreen)) return false;
  return l.rect.contains(apply(glm::inverse(l.toScreen), screenPoint));
}

}  // namespace bl
