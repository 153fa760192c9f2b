#pragma once
// TextureCache: the renderer's textures for the UI's sprites and font atlases, uploaded on first use. A sprite's
// texture is freed once no image or drawer holds the sprite any more (collect). Bound to one OverlayTarget at a
// time: a different target (or none) forgets the old textures without freeing them, since the old target owns them
// and may be gone already.

#include <memory>
#include <unordered_map>

#include "platform/render/Overlay.h"
#include "platform/ui/Font.h"
#include "platform/ui/Sprite.h"

namespace bl::ui_detail {

class TextureCache {
 public:
  // Called each frame with the current target (null headless).
  void bind(OverlayTarget* target);
  OverlayTarget* target() const { return target_; }

  TextureId sprite(const std::shared_ptr<const Sprite>& sprite);
  TextureId atlas(const FontAtlas& atlas);
  // Frees the textures of sprites that nobody holds.
  void collect();
  std::size_t textureCount() const { return sprites_.size() + atlases_.size(); }

 private:
  struct SpriteEntry {
    std::weak_ptr<const Sprite> sprite;
    TextureId texture = 0;
  };

  OverlayTarget* target_ = nullptr;  // compared and called only while it is the service that the engine provides
  std::unordered_map<const Sprite*, SpriteEntry> sprites_;
  std::unordered_map<const FontAtlas*, TextureId> atlases_;
};

}  // namespace bl::ui_detail
