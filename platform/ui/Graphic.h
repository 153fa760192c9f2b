#pragma once
// Graphic: the base of what a canvas draws (Image, Text) and what pointer events hit. One graphic per object; it
// fills its object's rectangle (RectTransform). Drawn in hierarchy order: later siblings and children are on top.
//
// A graphic receives pointer hits only while its object is active in the hierarchy, the component is enabled, it is
// a raycast target and no canvas group above blocks raycasts. Colours are linear 0..1 RGBA with straight alpha.

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiPart.h"

namespace bl {

namespace ui_detail {
struct DrawContext;
}

class Graphic : public Component, public UiPart {
 public:
  UiPartKind uiPartKind() const override { return UiPartKind::Graphic; }

  const glm::vec4& colour() const { return colour_; }
  void setColour(const glm::vec4& colour) { colour_ = colour; }
  // The colour's alpha (fades tween it), clamped to 0..1.
  float opacity() const { return colour_.a; }
  void setOpacity(float opacity);
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool target) { raycastTarget_ = target; }
  // A state look (a button's pressed or disabled tint) multiplied with the colour when drawn; set by the widget that
  // owns the look, not by game code.
  const glm::vec4& tint() const { return tint_; }
  void setTint(const glm::vec4& tint) { tint_ = tint; }

  // Whether a point of the graphic's own space hits it; rect is its RectTransform's rectangle.
  virtual bool hits(glm::vec2 localPoint, const Rect& rect) const { return rect.contains(localPoint); }
  // Appends the graphic's triangles to the overlay (the UI walk calls it).
  virtual void draw(ui_detail::DrawContext& context) const = 0;

 protected:
  glm::vec4 drawColour(float groupAlpha) const { return colour_ * tint_ * glm::vec4(1, 1, 1, groupAlpha); }

 private:
  glm::vec4 colour_{1.0f};
  glm::vec4 tint_{1.0f};
  bool raycastTarget_ = true;
};

}  // namespace bl
