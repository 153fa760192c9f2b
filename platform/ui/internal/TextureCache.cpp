#include "platform/ui/internal/TextureCache.h"

namespace bl::ui_detail {

void TextureCache::bind(OverlayTarget* target) {
  if (target == target_) return;
  sprites_.clear();
  atlases_.clear();
  target_ = target;
}

TextureId TextureCache::sprite(const std::shared_ptr<const Sprite>& sprite) {
  if (target_ == nullptr || !sprite) return 0;
  auto [it, inserted] = sprites_.try_emplace(sprite.get());
  SpriteEntry& entry = it->second;
  if (!inserted && entry.sprite.expired()) {
    // The address was reused by a new sprite after the old one died.
    target_->destroyTexture(entry.texture);
    inserted = true;
  }
  if (inserted) {
    entry.sprite = sprite;
    entry.texture =
        target_->createTexture(sprite->width(), sprite->height(), 4, sprite->pixels().data(), sprite->smooth());
  }
  return entry.texture;
}

TextureId TextureCache::atlas(const FontAtlas& atlas) {
  if (target_ == nullptr) return 0;
  auto [it, inserted] = atlases_.try_emplace(&atlas, 0);
  if (inserted) it->second = target_->createTexture(atlas.width(), atlas.height(), 1, atlas.pixels().data(), true);
  return it->second;
}

void TextureCache::collect() {
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (it->second.sprite.expired()) {
      if (target_ != nullptr) target_->destroyTexture(it->second.texture);
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace bl::ui_detail
