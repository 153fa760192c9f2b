#pragma once
// SpriteRaster: draws white sprites from signed distance functions, for procedural UI art (SpriteLibrary's shapes,
// a game's icons). Shapes live on a square of side 2 centred on the origin, +Y up; the raster turns them into
// anti-aliased coverage (one pixel of ramp at the edge). Main thread or any one thread at a time.

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Sprite.h"

namespace bl {

// Distance from p to a shape, negative inside.
using Sdf = std::function<float(glm::vec2)>;

float circleSdf(glm::vec2 p, glm::vec2 c, float r);
// A box of half extents `half` with corners rounded by r.
float boxSdf(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r);
float capsuleSdf(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r);
float ringSdf(glm::vec2 p, glm::vec2 c, float r, float thickness);
// Exact distance to a simple polygon (winding decides the sign).
float polygonSdf(glm::vec2 p, std::span<const glm::vec2> v);
// The point at `radius` and `degrees` anticlockwise from +X.
glm::vec2 polar(float radius, float degrees);

class Raster {
 public:
  explicit Raster(int size) : size_(size), coverage_(static_cast<std::size_t>(size) * size, 0.0f) {}

  // Adds the inside of a shape; cut removes it.
  void add(const Sdf& sdf);
  void cut(const Sdf& sdf);

  // White pixels whose alpha is the coverage.
  std::shared_ptr<const Sprite> sprite(SpriteSettings settings = {}) const;
  // The same pixels, RGBA, for a sprite painted when first read.
  std::vector<std::uint8_t> rgba() const;

 private:
  template <class Op>
  void apply(const Sdf& sdf, Op op);

  int size_;
  std::vector<float> coverage_;
};

}  // namespace bl
