#pragma once
// RenderTexture: an image a camera draws into (the minimap, the rear-view mirror) and the overlay shows. Made by
// RenderWorld::createRenderTexture; its TextureId is fixed from creation, so the UI can use it before the first frame
// and in headless runs (where nothing is drawn). The renderer allocates the GL storage when a camera first draws into
// it and follows size changes. Main thread only.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/render/Overlay.h"

namespace bl {

class RenderTexture {
 public:
  RenderTexture(TextureId id, glm::ivec2 size);

  TextureId textureId() const { return id_; }
  glm::ivec2 size() const { return size_; }
  // Pixels, each side at least 1.
  void setSize(glm::ivec2 size);
  // Changes whenever the size does.
  std::uint32_t version() const { return version_; }

 private:
  TextureId id_;
  glm::ivec2 size_;
  std::uint32_t version_ = 0;
};

// Render textures' ids have this bit set; the overlay flips them (GL images start at the bottom row).
inline constexpr TextureId kRenderTextureIdBit = 0x80000000u;

}  // namespace bl
