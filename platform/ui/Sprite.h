#pragma once
// Sprite: an immutable RGBA image the UI draws (procedural shapes from SpriteLibrary, or PNG files), with the border
// that 9-slicing keeps unstretched. Shared by the images that show it (std::shared_ptr<const Sprite>); the UI uploads
// it to the renderer on first use and frees the texture once the last owner lets go.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Result.h"

namespace bl {

struct SpriteSettings {
  // Pixels kept unstretched by sliced images: left, bottom, right, top.
  glm::vec4 border{0.0f};
  // Pixels per UI unit: the native size of the sprite is its pixel size divided by this.
  float pixelsPerUnit = 1.0f;
  // Linear filtering (false: nearest, for pixel art).
  bool smooth = true;
};

class Sprite {
 public:
  // rgba holds width * height * 4 bytes, rows top to bottom, straight alpha.
  Sprite(int width, int height, std::vector<std::uint8_t> rgba, SpriteSettings settings = {});
  // The same pixels, painted when they are first read: a run that never draws (headless) never paints them.
  using Painter = std::function<std::vector<std::uint8_t>()>;
  Sprite(int width, int height, Painter paint, SpriteSettings settings = {});

  // Any PNG stb_image reads (grey, grey-alpha, RGB, RGBA); the error names the file.
  static Result<std::shared_ptr<const Sprite>> loadPng(const std::filesystem::path& path, SpriteSettings settings = {});

  int width() const { return width_; }
  int height() const { return height_; }
  // Main thread only (the first read may paint).
  const std::vector<std::uint8_t>& pixels() const;
  const glm::vec4& border() const { return settings_.border; }
  float pixelsPerUnit() const { return settings_.pixelsPerUnit; }
  bool smooth() const { return settings_.smooth; }
  glm::vec2 nativeSize() const {
    return glm::vec2(static_cast<float>(width_), static_cast<float>(height_)) / settings_.pixelsPerUnit;
  }

 private:
  int width_;
  int height_;
  mutable std::vector<std::uint8_t> pixels_;
  mutable Painter paint_;
  SpriteSettings settings_;
};

}  // namespace bl
