/*
 * Distance functions for simple shapes, and the raster that samples them at pixel centres. Both
 * add and cut go through apply, which turns distances into coverage and merges it into one buffer.
 * Order matters: a cut removes only what was added before it.
 */
#include "platform/ui/SpriteRaster.h"

#include <algorithm>
#include <cmath>

namespace bl {

float circleSdf(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

float boxSdf(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
  const glm::vec2 q = glm::abs(p - c) - (half - glm::vec2(r));
  // The first term is the distance outside the box shrunk by r, the second the negative depth
  // inside it. Taking r off the sum grows the shape back with round corners, so r must not exceed
  // either half extent.
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float capsuleSdf(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  const glm::vec2 pa = p - a;
  const glm::vec2 ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

float ringSdf(glm::vec2 p, glm::vec2 c, float r, float thickness) {
  return std::abs(glm::length(p - c) - r) - 0.5f * thickness;
}

float polygonSdf(glm::vec2 p, std::span<const glm::vec2> v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const glm::vec2 e = v[j] - v[i];
    const glm::vec2 w = p - v[i];
    const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y;
    const bool c2 = p.y < v[j].y;
    const bool c3 = e.x * w.y > e.y * w.x;
    // Flips for an edge that spans p's height and lies to one side of p; an odd number of flips
    // leaves s at -1, inside.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

glm::vec2 polar(float radius, float degrees) {
  const float a = glm::radians(degrees);
  return {radius * std::cos(a), radius * std::sin(a)};
}

void Raster::add(const Sdf& sdf) {
  apply(sdf, [](float& c, float v) { c = std::max(c, v); });
}

void Raster::cut(const Sdf& sdf) {
  apply(sdf, [](float& c, float v) { c = std::min(c, 1.0f - v); });
}

std::vector<std::uint8_t> Raster::rgba() const {
  std::vector<std::uint8_t> rgba(coverage_.size() * 4u);
  for (std::size_t i = 0; i < coverage_.size(); ++i) {
    rgba[i * 4 + 0] = 255;
    rgba[i * 4 + 1] = 255;
    rgba[i * 4 + 2] = 255;
    rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(coverage_[i], 0.0f, 1.0f) * 255.0f));
  }
  return rgba;
}

std::shared_ptr<const Sprite> Raster::sprite(SpriteSettings settings) const {
  return std::make_shared<Sprite>(size_, size_, rgba(), settings);
}

template <class Op>
void Raster::apply(const Sdf& sdf, Op op) {
  const float half = 0.5f * static_cast<float>(size_);
  for (int y = 0; y < size_; ++y) {
    for (int x = 0; x < size_; ++x) {
      const glm::vec2 p{(static_cast<float>(x) + 0.5f - half) / half, -(static_cast<float>(y) + 0.5f - half) / half};
      const float pixels = sdf(p) * half;
      // Half a pixel either side of the edge is the ramp: 0.25 pixels inside gives 0.75, the edge
      // itself 0.5.
      op(coverage_[static_cast<std::size_t>(y) * size_ + x], std::clamp(0.5f - pixels, 0.0f, 1.0f));
    }
  }
}

}  // namespace bl
