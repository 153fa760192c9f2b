/*
 * Holds RGBA pixels that are either given at once, painted on first access or decoded from an
 * image file. The painting constructor stores only a function, and pixels() swaps its result in
 * when first called. Dimensions are known from the start in both cases, so size queries never
 * cause painting.
 */
#include "platform/ui/Sprite.h"

#include <stb_image.h>

#include "platform/core/Assert.h"

namespace bl {

Sprite::Sprite(int width, int height, std::vector<std::uint8_t> rgba, SpriteSettings settings)
    : width_(width), height_(height), pixels_(std::move(rgba)), settings_(settings) {
  BL_ASSERT(width > 0 && height > 0, "a sprite has pixels");
  BL_ASSERT(pixels_.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u,
            "sprite pixels are RGBA, width * height * 4 bytes");
  BL_ASSERT(settings_.pixelsPerUnit > 0.0f, "pixels per unit is positive");
}

// The byte count cannot be checked yet; pixels() does that once the painter has run.
Sprite::Sprite(int width, int height, Painter paint, SpriteSettings settings)
    : width_(width), height_(height), paint_(std::move(paint)), settings_(settings) {
  BL_ASSERT(width > 0 && height > 0, "a sprite has pixels");
  BL_ASSERT(paint_ != nullptr, "a painted sprite has a painter");
  BL_ASSERT(settings_.pixelsPerUnit > 0.0f, "pixels per unit is positive");
}

// Dropping the painter marks the work as done and releases whatever it captured. The returned
// reference points into the sprite and must not outlive it.
const std::vector<std::uint8_t>& Sprite::pixels() const {
  if (paint_) {
    pixels_ = paint_();
    paint_ = nullptr;
    BL_ASSERT(pixels_.size() == static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u,
              "sprite pixels are RGBA, width * height * 4 bytes");
  }
  return pixels_;
}

Result<std::shared_ptr<const Sprite>> Sprite::loadPng(const std::filesystem::path& path, SpriteSettings settings) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // The final 4 makes stb_image deliver four channels whatever the file holds, so the copy below
  // counts 4 bytes per pixel and channels goes unused.
  stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (data == nullptr) {
    const char* reason = stbi_failure_reason();
    return fail(path.string() + ": cannot be read as an image: " + (reason != nullptr ? reason : "unknown error"));
  }
  std::vector<std::uint8_t> pixels(data,
                                   data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
  stbi_image_free(data);
  return std::shared_ptr<const Sprite>(std::make_shared<Sprite>(width, height, std::move(pixels), settings));
}

}  // namespace bl
