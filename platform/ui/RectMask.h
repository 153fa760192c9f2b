#pragma once
// RectMask: clips everything below its object to its rectangle, for drawing and for pointer hits (a scroll view's
// viewport). Clipping is by the rectangle's screen bounds, so a rotated mask clips to its bounding box.

#include "platform/core/Component.h"
#include "platform/ui/UiPart.h"

namespace bl {

class RectMask : public Component, public UiPart {
 public:
  UiPartKind uiPartKind() const override { return UiPartKind::RectMask; }
};

}  // namespace bl
