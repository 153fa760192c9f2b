/*
 * Resolves sprites and glyphs to a texture plus the offset and scale that carry their own uv onto
 * it. What is kept per sprite or glyph is an atlas entry id, and the slot is worked out anew at
 * each lookup, so ids outlast a repacking while slots do not. A page gets its texture at the first
 * lookup that needs it; pixels added to it later only mark it dirty until flush sends them.
 * Without a target, lookups return an empty slot and add nothing.
 */
#include "platform/ui/internal/TextureCache.h"

#include <cmath>
#include <iterator>

namespace bl::ui_detail {

void TextureCache::bind(OverlayTarget* target) {
  if (target == target_) return;
  // Textures of their own belonged to the old target; places in the atlas stay, its pages go to the new one.
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    // Erased, not zeroed: a texture of 0 means a place in the atlas, so the sprite would be drawn
    // from whatever entry id it holds.
    it = it->second.texture != 0 ? sprites_.erase(it) : std::next(it);
  }
  for (UiAtlas::Page& page : atlas_.pages()) {
    page.texture = 0;
    page.dirty = true;
  }
  target_ = target;
}

void TextureCache::beginFrame() {
  if (!atlas_.wantsCompaction()) return;
  // Runs before the repacking, so that dead sprites are not carried over to the new pages.
  collect();
  atlas_.compact(freed_);
  if (target_ != nullptr) {
    for (TextureId t : freed_) target_->destroyTexture(t);
  }
  freed_.clear();
}

void TextureCache::flush() {
  if (target_ == nullptr) return;
  for (UiAtlas::Page& page : atlas_.pages()) {
    // A page without a texture can wait: pageTexture creates it from the pixels of that moment.
    if (page.texture == 0 || !page.dirty) continue;
    target_->updateTexture(page.texture, page.size, page.size, 4, page.pixels.data());
    page.dirty = false;
  }
}

TextureId TextureCache::pageTexture(std::uint32_t index) {
  UiAtlas::Page& page = atlas_.pages()[index];
  if (page.texture == 0 && target_ != nullptr) {
    page.texture = target_->createTexture(page.size, page.size, 4, page.pixels.data(), true);
    page.dirty = false;
  }
  return page.texture;
}

TextureSlot TextureCache::atlasSlot(UiAtlas::EntryId id) {
  const UiAtlas::Entry& e = atlas_.entry(id);
  const float size = static_cast<float>(atlas_.pages()[e.page].size);
  return {.texture = pageTexture(e.page),
          .offset = glm::vec2(e.rect.x, e.rect.y) / size,
          .scale = glm::vec2(e.rect.z, e.rect.w) / size};
}

void TextureCache::forget(const SpriteEntry& entry) {
  if (entry.texture != 0) {
    if (target_ != nullptr) target_->destroyTexture(entry.texture);
  } else {
    atlas_.release(entry.entry);
  }
}

TextureSlot TextureCache::sprite(const std::shared_ptr<const Sprite>& sprite) {
  if (target_ == nullptr) return {};
  if (!sprite) {
    // The middle of the white entry, whatever the corner's uv.
    TextureSlot slot = atlasSlot(atlas_.white());
    slot.offset += 0.5f * slot.scale;
    slot.scale = glm::vec2(0.0f);
    return slot;
  }
  auto [it, inserted] = sprites_.try_emplace(sprite.get());
  SpriteEntry& entry = it->second;
  if (!inserted && entry.sprite.expired()) {
    // The address was reused by a new sprite after the old one died.
    forget(entry);
    inserted = true;
  }
  if (inserted) {
    entry.sprite = sprite;
    // Pages are created with the same flag as smooth sprites, so an unsmoothed one cannot share
    // them.
    if (sprite->smooth() && UiAtlas::fits(sprite->width(), sprite->height())) {
      // A reused entry still holds the old sprite's texture, which forget has just destroyed.
      entry.texture = 0;
      entry.entry = atlas_.add(sprite->width(), sprite->height(), 4, sprite->pixels().data());
    } else {
      entry.texture =
          target_->createTexture(sprite->width(), sprite->height(), 4, sprite->pixels().data(), sprite->smooth());
    }
  }
  if (entry.texture != 0) return {.texture = entry.texture};
  return atlasSlot(entry.entry);
}

TextureSlot TextureCache::glyph(const FontAtlas& font, const PlacedGlyph& g) {
  if (target_ == nullptr) return {};
  if (&font != lastFont_) {
    // Consecutive glyphs mostly share a font, so the map is searched only on a change. The pointer
    // survives later insertions, as unordered_map does not move its elements.
    lastFont_ = &font;
    lastGlyphs_ = &glyphs_[&font];
    if (lastGlyphs_->empty()) lastGlyphs_->assign(font.glyphCount(), kNoEntry);
  }
  const glm::vec2 fontSize(static_cast<float>(font.width()), static_cast<float>(font.height()));
  const glm::ivec2 lo(glm::round(g.uvMin * fontSize));
  UiAtlas::EntryId& id = (*lastGlyphs_)[g.glyph];
  if (id == kNoEntry) {
    const glm::ivec2 hi(glm::round(g.uvMax * fontSize));
    // At least one texel each way, since the atlas takes no empty entry.
    const glm::ivec2 size = glm::max(hi - lo, glm::ivec2(1));
    const std::uint8_t* first = font.pixels().data() + static_cast<std::size_t>(lo.y) * font.width() + lo.x;
    id = atlas_.add(size.x, size.y, 1, first, font.width());
  }
  const UiAtlas::Entry& e = atlas_.entry(id);
  const float page = static_cast<float>(atlas_.pages()[e.page].size);
  // Undoes the glyph's place in the font before applying its place on the page, so offset may be
  // negative. With a font 512 wide, lo.x 128, rect.x 40 and a page of 1024, uv 0.25 lands on (40 -
  // 128 + 0.25 * 512) / 1024 = 40 / 1024.
  return {.texture = pageTexture(e.page),
          .offset = (glm::vec2(e.rect.x, e.rect.y) - glm::vec2(lo)) / page,
          .scale = fontSize / page};
}

// Covers sprites only: glyphs keep their atlas entries.
void TextureCache::collect() {
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (it->second.sprite.expired()) {
      forget(it->second);
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace bl::ui_detail
