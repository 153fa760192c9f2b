#pragma once
// TextureCache: the renderer's textures for the UI's sprites and glyphs. Sprites that fit and glyphs share the pages
// of a UiAtlas, so that consecutive quads batch into one draw; a sprite too large for it, or drawn without
// filtering, keeps a texture of its own. Uploaded on first use; a sprite's place is freed once no image or drawer
// holds the sprite any more (collect). Bound to one OverlayTarget at a time: a different target (or none) forgets the
// old textures without freeing them, since the old target owns them and may be gone already, and uploads the pages
// again to the new one.
//
// A frame: beginFrame (may repack the atlas), lookups during the walk, then flush (uploads what changed) before the
// renderer draws.

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Overlay.h"
#include "platform/ui/Font.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/internal/UiAtlas.h"

namespace bl::ui_detail {

// Where a graphic's own texture coordinates land: offset + uv * scale on `texture`.
struct TextureSlot {
  TextureId texture = 0;
  glm::vec2 offset{0.0f};
  glm::vec2 scale{1.0f};
};

class TextureCache {
 public:
  // Called each frame with the current target (null headless).
  void bind(OverlayTarget* target);
  OverlayTarget* target() const { return target_; }

  // Repacks the atlas when it asks for it; before anything of the frame is drawn.
  void beginFrame();
  // Uploads the atlas pages that changed during the frame.
  void flush();

  // A sprite's texture, uv 0..1 over the sprite; a null sprite is plain white.
  TextureSlot sprite(const std::shared_ptr<const Sprite>& sprite);
  // A glyph of a font atlas, uv in the font atlas's space (PlacedGlyph::uvMin .. uvMax).
  TextureSlot glyph(const FontAtlas& atlas, const PlacedGlyph& glyph);
  // Frees the places and textures of sprites that nobody holds.
  void collect();
  const UiAtlas& atlas() const { return atlas_; }

 private:
  struct SpriteEntry {
    std::weak_ptr<const Sprite> sprite;
    TextureId texture = 0;  // a texture of its own, or 0 for a place in the atlas
    UiAtlas::EntryId entry = 0;
  };

  TextureId pageTexture(std::uint32_t page);
  TextureSlot atlasSlot(UiAtlas::EntryId entry);
  void forget(const SpriteEntry& entry);

  OverlayTarget* target_ = nullptr;  // compared and called only while it is the service that the engine provides
  UiAtlas atlas_;
  std::unordered_map<const Sprite*, SpriteEntry> sprites_;
  // Per font atlas, by Glyph::index: the glyph's atlas entry, or kNoEntry. Made whole at a font's first glyph, so that
  // a glyph seen for the first time later (a countdown's next digit) allocates nothing.
  static constexpr UiAtlas::EntryId kNoEntry = ~UiAtlas::EntryId{0};
  std::unordered_map<const FontAtlas*, std::vector<UiAtlas::EntryId>> glyphs_;
  const FontAtlas* lastFont_ = nullptr;
  std::vector<UiAtlas::EntryId>* lastGlyphs_ = nullptr;
  std::vector<TextureId> freed_;
};

}  // namespace bl::ui_detail
