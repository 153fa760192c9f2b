/*
 * Keeps each side at least 1 and raises the version only when the clamped size differs.
 */
#include "platform/render/RenderTexture.h"

namespace bl {

RenderTexture::RenderTexture(TextureId id, glm::ivec2 size) : id_(id), size_(glm::max(size, glm::ivec2(1))) {}

void RenderTexture::setSize(glm::ivec2 size) {
  size = glm::max(size, glm::ivec2(1));
  if (size == size_) return;
  size_ = size;
  ++version_;
}

}  // namespace bl
