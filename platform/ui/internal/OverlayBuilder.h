#pragma once
// OverlayBuilder: appends UI geometry to the renderer's overlay list, turning screen space (+Y up) into overlay
// space (+Y down) and a graphic's texture coordinates into its texture slot's, and merging consecutive triangles
// with the same texture and clip into one draw (so that painter's order is kept: only a change breaks a batch).

#include <array>
#include <optional>
#include <span>

#include <glm/glm.hpp>

#include "platform/render/Overlay.h"
#include "platform/ui/Rect.h"
#include "platform/ui/internal/TextureCache.h"

namespace bl::ui_detail {

glm::u8vec4 toColour8(const glm::vec4& colour);

class OverlayBuilder {
 public:
  OverlayBuilder(OverlayList& list, glm::vec2 screenSize) : list_(list), screenHeight_(screenSize.y) {}

  void setTexture(const TextureSlot& slot) { slot_ = slot; }
  // Screen-space clip rectangle; nullopt draws unclipped.
  void setClip(const std::optional<Rect>& screenClip);
  // The clip has no area: nothing would show.
  bool clippedOut() const { return clippedOut_; }

  // Corners in screen space: bottom-left, top-left, top-right, bottom-right.
  void quad(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uvs, glm::u8vec4 colour);
  // A convex polygon, as a fan from its first point.
  void fan(std::span<const glm::vec2> points, std::span<const glm::vec2> uvs, glm::u8vec4 colour);

 private:
  OverlayDraw& currentDraw();
  std::uint32_t vertex(glm::vec2 screen, glm::vec2 uv, glm::u8vec4 colour);

  OverlayList& list_;
  float screenHeight_;
  TextureSlot slot_;
  glm::ivec4 clip_{0};
  bool clippedOut_ = false;
};

}  // namespace bl::ui_detail
