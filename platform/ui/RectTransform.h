#pragma once
// RectTransform: where a UI element sits inside its parent's rectangle. The object's Transform still holds the
// hierarchy, the local rotation and scale, and the local position; the rect transform adds anchors, pivot, anchored
// position and size on top of it.
//
// Space: UI units of the canvas (Canvas.h), +X right, +Y up. An element's own space has its origin at its pivot.
//   anchorMin / anchorMax   fractions (0..1) of the parent's rectangle the element's corners are tied to; equal
//                           anchors make a fixed-size element, different ones stretch with the parent
//   pivot                   fraction of the element's own rectangle that is its origin (and the centre of rotation)
//   anchoredPosition        the pivot's offset from the anchor point (the anchors' point at the pivot's fraction)
//   sizeDelta               the size added to the anchors' span (the size itself for equal anchors)
// The local position and the anchored position describe the same thing: setting either moves the element, and a
// local position written directly (by a tween or game code) reads back as the matching anchored position. When the
// parent's rectangle changes (a window resize), the anchored position is kept and the local position follows.
//
// Screen space: pixels of the framebuffer, origin bottom-left, +Y up (UI and pointer events agree on it; the
// overlay's +Y-down space is used only inside drawing). Queries compute the layout from the canvas down, so they
// are right at any time, also before the first frame. Main thread only.

#include <array>
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiPart.h"

namespace bl {

// Where a UI node is: its rectangle in its own space and the map from that space to screen pixels.
struct UiLayout {
  Rect rect;
  glm::mat3 toScreen{1.0f};
};

class RectTransform : public Component, public UiPart {
 public:
  UiPartKind uiPartKind() const override { return UiPartKind::RectTransform; }

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  void setAnchorMin(glm::vec2 anchor);
  void setAnchorMax(glm::vec2 anchor);
  void setAnchors(glm::vec2 min, glm::vec2 max);
  void setPivot(glm::vec2 pivot);
  void setSizeDelta(glm::vec2 sizeDelta);

  glm::vec2 anchoredPosition() const;
  void setAnchoredPosition(glm::vec2 position);

  // The rectangle's size in UI units; setSize changes sizeDelta to reach it under the current parent.
  glm::vec2 size() const { return rect().size(); }
  void setSize(glm::vec2 size);
  // In the element's own space (origin at the pivot).
  Rect rect() const;

  // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right (rotation and scale included).
  std::array<glm::vec2, 4> worldCorners() const;
  // The smallest screen rectangle holding the corners.
  Rect screenRect() const;
  glm::vec2 screenCenter() const;
  bool containsScreenPoint(glm::vec2 screenPoint) const;
  // A screen point in the element's own space; nullopt when the element is scaled to nothing.
  std::optional<glm::vec2> screenToLocal(glm::vec2 screenPoint) const;

  UiLayout layout() const;
  // The layout under a parent laid out already: what the UI's per-frame walk uses.
  UiLayout layoutUnder(const UiLayout& parent) const;
  // Its rectangle only, under a parent's rectangle (what layoutUnder gives as its rect, with the same side effects).
  Rect rectUnder(const Rect& parent) const;

  void onCreate() override;

 private:
  Rect parentRect() const;
  glm::vec2 referencePoint(const Rect& parentRect) const;
  // The anchor reference point now, after moving the element to keep its anchored position if the reference moved
  // since it was last seen (a parent resized, anchors or pivot changed).
  glm::vec2 syncReference(const Rect& parentRect) const;

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 sizeDelta_{100.0f};
  mutable std::optional<glm::vec2> lastReference_;
  mutable Handle<GameObject> lastParent_;
};

namespace ui_detail {
// The layout of any node of a canvas (with or without a RectTransform): the canvas's root layout for a canvas, the
// parent's mapped through the node's transform otherwise. Nodes outside every canvas lay out under a zero rectangle
// at the screen's origin.
UiLayout layoutOf(const Transform& node);
// layoutOf(node).rect without the maps to the screen: what anchoring a child needs.
Rect rectOf(const Transform& node);
}  // namespace ui_detail

}  // namespace bl
