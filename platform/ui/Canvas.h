#pragma once
// Canvas: the root of a screen-space UI, drawn over every camera. Its rectangle covers the screen in UI units: the
// screen's pixels divided by the scale factor, which makes the reference resolution fill the screen on the axis
// chosen by matchWidthOrHeight (0: width, 1: height, between: a logarithmic blend, so a wider or taller screen
// gives room on one axis instead of shrinking everything). Canvases draw in ascending sortOrder (ties: the one
// enabled first), so the highest is on top and gets pointer events first.
//
// A canvas is laid out over the whole screen wherever it sits in the hierarchy; the UI walk does not descend into a
// canvas nested in another, which draws as a canvas of its own. Needs the UiSystem service to be drawn and to receive
// pointer events; without one it still lays out against the default screen of 1280 x 720.

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace bl {

class UiSystem;

class Canvas : public Component, public UiPart {
 public:
  UiPartKind uiPartKind() const override { return UiPartKind::Canvas; }

  glm::vec2 referenceResolution() const { return referenceResolution_; }
  void setReferenceResolution(glm::vec2 resolution);
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float match);
  int sortOrder() const { return sortOrder_; }
  void setSortOrder(int order) { sortOrder_ = order; }

  // Screen pixels per UI unit, for the current screen.
  float scaleFactor() const;
  glm::vec2 screenSize() const;
  // The canvas's own layout: the screen in UI units, centred, mapped to pixels.
  UiLayout rootLayout() const;
  // rootLayout().rect alone.
  Rect rootRect() const;

  void onEnable() override;
  void onDisable() override;

 private:
  UiSystem* system() const;

  glm::vec2 referenceResolution_{1280.0f, 720.0f};
  float match_ = 0.5f;
  int sortOrder_ = 0;
};

}  // namespace bl
