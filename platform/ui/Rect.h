#pragma once
// An axis-aligned rectangle: position of its minimum corner and its size. Which corner is "minimum" depends on the
// space: in UI space (+Y up) it is the bottom-left, in immediate-drawing space (+Y down) the top-left.

#include <algorithm>

#include <glm/glm.hpp>

namespace bl {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + 0.5f * width, y + 0.5f * height}; }
  // Edges count as inside, so that a point on a shared edge hits one of two neighbours at least.
  bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool empty() const { return width <= 0.0f || height <= 0.0f; }

  static Rect fromMinMax(glm::vec2 lo, glm::vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
  // The overlap; empty (zero size) when there is none.
  static Rect intersect(const Rect& a, const Rect& b) {
    const glm::vec2 lo = glm::max(a.min(), b.min());
    const glm::vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
    return fromMinMax(lo, hi);
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace bl
