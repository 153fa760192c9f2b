#pragma once
// What a graphic needs to draw itself during the UI walk.

#include "platform/ui/RectTransform.h"
#include "platform/ui/internal/OverlayBuilder.h"
#include "platform/ui/internal/TextureCache.h"

namespace bl {
class FontLibrary;
}

namespace bl::ui_detail {

struct DrawContext {
  OverlayBuilder& out;
  TextureCache& textures;
  FontLibrary& fonts;
  UiLayout layout;
  float canvasScale = 1.0f;  // screen pixels per UI unit
  float alpha = 1.0f;        // of the canvas groups above
};

}  // namespace bl::ui_detail
