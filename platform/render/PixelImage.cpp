/*
 * Saves RGBA images as PNG files and loads image files back as four-channel pixels, with stb doing
 * the encoding and decoding. Failures come back as messages that begin with the file's path.
 */
#include "platform/render/PixelImage.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <system_error>

namespace bl {

glm::u8vec4 PixelImage::pixel(int x, int y) const {
  // Four bytes per pixel, row by row: in an image 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 =
  // 36. x and y must lie inside size.
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Status writePng(const PixelImage& image, const std::filesystem::path& file) {
  if (image.empty()) return fail(file.string() + ": there is no image to write");
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  if (error) return fail(file.string() + ": the folder cannot be created: " + error.message());
  const int ok =
      stbi_write_png(file.string().c_str(), image.size.x, image.size.y, 4, image.rgba.data(), image.size.x * 4);
  if (ok == 0) return fail(file.string() + ": the PNG could not be written");
  return {};
}

Result<PixelImage> readPng(const std::filesystem::path& file) {
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
  if (pixels == nullptr) return fail(file.string() + ": not a readable image (" + stbi_failure_reason() + ")");
  PixelImage image{{width, height},
                   std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(width) * height * 4)};
  // The vector above holds its own copy, so stb's buffer can go now.
  stbi_image_free(pixels);
  return image;
}

}  // namespace bl
