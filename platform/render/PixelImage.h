#pragma once
// PixelImage: RGBA8 pixels, rows top to bottom, and PNG files (screenshots, golden images).

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Result.h"

namespace bl {

struct PixelImage {
  glm::ivec2 size{0};
  std::vector<std::uint8_t> rgba;  // size.x * size.y * 4

  bool empty() const { return rgba.empty(); }
  glm::u8vec4 pixel(int x, int y) const;
};

// The error names the file. Parent folders are created.
Status writePng(const PixelImage& image, const std::filesystem::path& file);
Result<PixelImage> readPng(const std::filesystem::path& file);

}  // namespace bl
