/*
 * Appends quads and fans as indexed triangles to the overlay list. setTexture and setClip set the
 * state for the shapes that follow; each shape asks currentDraw for a draw with that state, adds
 * its corners through vertex and grows the draw's index count. Fully transparent shapes and those
 * under an empty clip add nothing.
 */
#include "platform/ui/internal/OverlayBuilder.h"

#include <algorithm>
#include <cmath>

namespace bl::ui_detail {

glm::u8vec4 toColour8(const glm::vec4& colour) {
  // The added 0.5 makes the casts round to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes
  // 255.5, cut to 255.
  const glm::vec4 c = glm::clamp(colour, 0.0f, 1.0f) * 255.0f + 0.5f;
  return {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b),
          static_cast<std::uint8_t>(c.a)};
}

void OverlayBuilder::setClip(const std::optional<Rect>& screenClip) {
  if (!screenClip) {
    clip_ = glm::ivec4(0);
    clippedOut_ = false;
    return;
  }
  const Rect& r = *screenClip;
  if (r.empty()) {
    clippedOut_ = true;
    return;
  }
  // Outwards to whole pixels, so that a clip never eats into the edge of what it holds.
  const float top = screenHeight_ - (r.y + r.height);
  const int x0 = static_cast<int>(std::floor(r.x));
  const int y0 = static_cast<int>(std::floor(top));
  const int x1 = static_cast<int>(std::ceil(r.x + r.width));
  const int y1 = static_cast<int>(std::ceil(top + r.height));
  // At least one pixel each way, for a sliver whose size is lost in rounding. On a screen 720
  // high, y 100.5 and height 50 give a top of 569.5, so y0 is 569, y1 is 620 and the clip is 51
  // high.
  clip_ = {x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
  clippedOut_ = false;
}

OverlayDraw& OverlayBuilder::currentDraw() {
  const auto end = static_cast<std::uint32_t>(list_.indices.size());
  if (!list_.draws.empty()) {
    OverlayDraw& last = list_.draws.back();
    // The last draw must end where the index list ends, or growing its count would take in indices
    // that are not its own.
    if (last.texture == slot_.texture && !last.alphaTexture && last.clip == clip_ &&
        last.firstIndex + last.indexCount == end) {
      return last;
    }
  }
  list_.draws.push_back(
      {.texture = slot_.texture, .clip = clip_, .firstIndex = end, .indexCount = 0, .alphaTexture = false});
  return list_.draws.back();
}

std::uint32_t OverlayBuilder::vertex(glm::vec2 screen, glm::vec2 uv, glm::u8vec4 colour) {
  list_.vertices.push_back(
      {.position = {screen.x, screenHeight_ - screen.y}, .uv = slot_.offset + uv * slot_.scale, .colour = colour});
  return static_cast<std::uint32_t>(list_.vertices.size() - 1);
}

void OverlayBuilder::quad(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uvs,
                          glm::u8vec4 colour) {
  if (clippedOut_ || colour.a == 0) return;
  // The reference stays valid below, since vertex and the insert grow the other two lists and not
  // list_.draws.
  OverlayDraw& draw = currentDraw();
  const std::uint32_t a = vertex(corners[0], uvs[0], colour);
  const std::uint32_t b = vertex(corners[1], uvs[1], colour);
  const std::uint32_t c = vertex(corners[2], uvs[2], colour);
  const std::uint32_t d = vertex(corners[3], uvs[3], colour);
  list_.indices.insert(list_.indices.end(), {a, b, c, a, c, d});
  draw.indexCount += 6;
}

void OverlayBuilder::fan(std::span<const glm::vec2> points, std::span<const glm::vec2> uvs, glm::u8vec4 colour) {
  // uvs needs at least as many elements as points. Five points make five vertices and three
  // triangles, so 9 indices.
  if (clippedOut_ || colour.a == 0 || points.size() < 3) return;
  OverlayDraw& draw = currentDraw();
  const std::uint32_t first = vertex(points[0], uvs[0], colour);
  std::uint32_t previous = vertex(points[1], uvs[1], colour);
  for (std::size_t i = 2; i < points.size(); ++i) {
    const std::uint32_t next = vertex(points[i], uvs[i], colour);
    list_.indices.insert(list_.indices.end(), {first, previous, next});
    draw.indexCount += 3;
    previous = next;
  }
}

}  // namespace bl::ui_detail
