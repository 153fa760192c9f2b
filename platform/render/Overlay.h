#pragma once
// The 2D overlay: textured, coloured triangles in window pixels, drawn after every camera, in submission order.
// The UI fills it during the frame (onLateUpdate or onFrameRender before the renderer draws); the renderer draws it
// and clears it at the end of its frame. Origin top-left, +Y down, units are framebuffer pixels.
// Headless runs have no renderer and no overlay; code that fills one must accept its absence.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace bl {

// A texture owned by the renderer. 0 is "none": a plain white texel, so untextured quads use it.
using TextureId = std::uint32_t;

struct OverlayVertex {
  glm::vec2 position;  // pixels
  glm::vec2 uv;
  glm::u8vec4 colour;  // multiplied with the texture; straight (not premultiplied) alpha
};

struct OverlayDraw {
  TextureId texture = 0;
  // Scissor rectangle in pixels (x, y, width, height, origin top-left); width 0 means no clipping.
  glm::ivec4 clip{0, 0, 0, 0};
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  // Alpha-only textures (glyph atlases) sample their red channel as coverage.
  bool alphaTexture = false;
};

struct OverlayList {
  std::vector<OverlayVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<OverlayDraw> draws;

  // Keeps capacity so that a steady frame allocates nothing.
  void clear() {
    vertices.clear();
    indices.clear();
    draws.clear();
  }
};

// What the UI needs of a renderer: textures, the overlay list and the framebuffer size. The renderer implements it
// and provides it as a service (`services().get<OverlayTarget>()`); tests use a fake. Main thread only.
class OverlayTarget {
 public:
  virtual ~OverlayTarget() = default;
  // channels: 1 (alpha / coverage) or 4 (RGBA8). Pixels are copied; rows top to bottom.
  virtual TextureId createTexture(int width, int height, int channels, const std::uint8_t* pixels, bool smooth) = 0;
  virtual void updateTexture(TextureId texture, int width, int height, int channels, const std::uint8_t* pixels) = 0;
  virtual void destroyTexture(TextureId texture) = 0;
  // Filled during the frame, drawn after the cameras, cleared by the renderer after drawing.
  virtual OverlayList& overlay() = 0;
  virtual glm::ivec2 framebufferSize() const = 0;
};

}  // namespace bl
