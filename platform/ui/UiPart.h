#pragma once
// UiPart: what the UI walk looks for on every node. The UI's own components (rect transform, canvas, canvas group,
// graphics, masks, buttons) carry it, so that visiting a node takes one cast per component instead of one per kind.

#include <cstdint>

namespace bl {

enum class UiPartKind : std::uint8_t { RectTransform, Canvas, CanvasGroup, Graphic, RectMask, Button };

class UiPart {
 public:
  virtual UiPartKind uiPartKind() const = 0;

 protected:
  ~UiPart() = default;
};

}  // namespace bl
