/*
 * Turns an OverlayList into pixels on the CPU. rasterise goes through the target's draws in list
 * order and splits each into triangles; for every pixel centre inside one it interpolates uv and
 * colour, multiplies by what sampleTexture returns and blends the result into an RgbaImage. Later
 * draws therefore cover earlier ones, and an image can be drawn on again by a second call.
 * Positions are in pixels with y down, matching the image's rows. Colours stay floats until
 * writePng rounds them to bytes.
 */
#pragma once
// A software rasteriser for the overlay list, for tests that look at what the UI drew (and write it as a PNG to
// look at by eye): textured, coloured triangles with straight-alpha blending, scissor clips and coverage textures,
// as the overlay contract describes them. Slow and simple; not the renderer.

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "tests/platform/ui/UiFixture.h"

namespace bl::test {

// at and blend index the pixels without a bounds check, so x and y must lie inside the image;
// rasterise sees to that by clipping.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<float> pixels;  // RGBA, 0..1, rows top to bottom

  RgbaImage(int w, int h, glm::vec4 fill) : width(w), height(h), pixels(static_cast<std::size_t>(w * h) * 4u) {
    for (int i = 0; i < w * h; ++i) {
      for (int c = 0; c < 4; ++c) pixels[static_cast<std::size_t>(i) * 4u + c] = fill[c];
    }
  }
  glm::vec4 at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4u;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
  // Source over destination: half-transparent red on opaque white gives (1, 0.5, 0.5), and the
  // alpha stays 0.5 + 1 * 0.5 = 1.
  void blend(int x, int y, glm::vec4 src) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4u;
    for (int c = 0; c < 3; ++c) pixels[i + c] = src[c] * src.a + pixels[i + c] * (1.0f - src.a);
    pixels[i + 3] = src.a + pixels[i + 3] * (1.0f - src.a);
  }
  bool writePng(const std::filesystem::path& path) const {
    std::vector<unsigned char> bytes(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      // Clamped before the conversion, as a value outside 0..255 would not fit the byte. Rounding
      // takes 0.5 to 128, not 127.
      bytes[i] = static_cast<unsigned char>(std::lround(std::clamp(pixels[i], 0.0f, 1.0f) * 255.0f));
    }
    return stbi_write_png(path.c_str(), width, height, 4, bytes.data(), width * 4) != 0;
  }
};

// Texel centres lie at half coordinates, hence the 0.5 taken off: u = 0.5 on a texture 4 wide
// gives 1.5, an even mix of texels 1 and 2. The texture has either one channel or four.
inline glm::vec4 sampleTexture(const FakeOverlayTarget::Texture& t, glm::vec2 uv, bool alphaTexture) {
  // Bilinear, clamped to the edge.
  const float fx = std::clamp(uv.x * static_cast<float>(t.width) - 0.5f, 0.0f, static_cast<float>(t.width - 1));
  const float fy = std::clamp(uv.y * static_cast<float>(t.height) - 0.5f, 0.0f, static_cast<float>(t.height - 1));
  const int x0 = static_cast<int>(fx);
  const int y0 = static_cast<int>(fy);
  // On the last column or row the neighbour is the texel itself, which keeps the lookup within the
  // texture.
  const int x1 = std::min(x0 + 1, t.width - 1);
  const int y1 = std::min(y0 + 1, t.height - 1);
  const float ax = fx - static_cast<float>(x0);
  const float ay = fy - static_cast<float>(y0);
  const auto texel = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * t.width + x) * static_cast<std::size_t>(t.channels);
    // A single channel is either coverage, white with that alpha so that the vertex colour shows
    // through, or an opaque grey.
    if (t.channels == 1) {
      const float a = t.pixels[i] / 255.0f;
      return alphaTexture ? glm::vec4(1, 1, 1, a) : glm::vec4(a, a, a, 1);
    }
    return glm::vec4(t.pixels[i], t.pixels[i + 1], t.pixels[i + 2], t.pixels[i + 3]) / 255.0f;
  };
  return glm::mix(glm::mix(texel(x0, y0), texel(x1, y0), ax), glm::mix(texel(x0, y1), texel(x1, y1), ax), ay);
}

// Draws the target's overlay list over image.
inline void rasterise(const FakeOverlayTarget& target, RgbaImage& image) {
  const OverlayList& list = target.list;
  for (const OverlayDraw& draw : list.draws) {
    const FakeOverlayTarget::Texture* texture = nullptr;
    // Texture 0 means plain vertex colour. A draw whose texture the target does not know is left
    // out altogether.
    if (draw.texture != 0) {
      const auto it = target.textures.find(draw.texture);
      if (it == target.textures.end()) continue;
      texture = &it->second;
    }
    int clipX0 = 0, clipY0 = 0, clipX1 = image.width, clipY1 = image.height;
    // The clip is x, y, width, height; a width of 0 means no clip. It is cut to the image, so
    // {-10, 0, 50, 20} leaves columns 0 to 39.
    if (draw.clip.z > 0) {
      clipX0 = std::max(draw.clip.x, 0);
      clipY0 = std::max(draw.clip.y, 0);
      clipX1 = std::min(draw.clip.x + draw.clip.z, image.width);
      clipY1 = std::min(draw.clip.y + draw.clip.w, image.height);
    }
    // Whole triangles only: 7 indices draw two and the last index is ignored.
    for (std::uint32_t i = draw.firstIndex; i + 3 <= draw.firstIndex + draw.indexCount; i += 3) {
      const OverlayVertex& a = list.vertices[list.indices[i]];
      const OverlayVertex& b = list.vertices[list.indices[i + 1]];
      const OverlayVertex& c = list.vertices[list.indices[i + 2]];
      // Twice the signed area. The weights below are divided by it with its sign, so triangles of
      // either winding are filled, and skipping tiny areas avoids a division by zero.
      const float area = (b.position.x - a.position.x) * (c.position.y - a.position.y) -
                         (c.position.x - a.position.x) * (b.position.y - a.position.y);
      if (std::abs(area) < 1e-6f) continue;
      const glm::vec2 lo = glm::min(a.position, glm::min(b.position, c.position));
      const glm::vec2 hi = glm::max(a.position, glm::max(b.position, c.position));
      // The bounding box, rounded outwards and half open: x from 2.3 to 5.1 visits columns 2 to 5.
      const int x0 = std::max(clipX0, static_cast<int>(std::floor(lo.x)));
      const int y0 = std::max(clipY0, static_cast<int>(std::floor(lo.y)));
      const int x1 = std::min(clipX1, static_cast<int>(std::ceil(hi.x)));
      const int y1 = std::min(clipY1, static_cast<int>(std::ceil(hi.y)));
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
          // Each weight is the area of the triangle that p forms with the two other corners, as a
          // share of the whole. It is 1 at its own corner and 0 on the opposite side.
          const float w0 =
              ((b.position.x - p.x) * (c.position.y - p.y) - (c.position.x - p.x) * (b.position.y - p.y)) / area;
          const float w1 =
              ((c.position.x - p.x) * (a.position.y - p.y) - (a.position.x - p.x) * (c.position.y - p.y)) / area;
          const float w2 = 1.0f - w0 - w1;
          if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
          const glm::vec2 uv = a.uv * w0 + b.uv * w1 + c.uv * w2;
          // Vertex colours run from 0 to 255 and are brought to 0..1 after mixing, to match the
          // texels.
          const glm::vec4 colour =
              (glm::vec4(a.colour) * w0 + glm::vec4(b.colour) * w1 + glm::vec4(c.colour) * w2) / 255.0f;
          const glm::vec4 texel = texture != nullptr ? sampleTexture(*texture, uv, draw.alphaTexture) : glm::vec4(1.0f);
          image.blend(x, y, colour * texel);
        }
      }
    }
  }
}

}  // namespace bl::test
