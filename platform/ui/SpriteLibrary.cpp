#include "platform/ui/SpriteLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <span>
#include <vector>

#include "platform/core/Assert.h"

namespace bl {

namespace {

// Shapes are signed distance functions over a square of side 2 centred on the origin, +Y up; the raster turns them
// into anti-aliased coverage (one pixel of ramp at the edge).
using Sdf = std::function<float(glm::vec2)>;

float circleSdf(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

float boxSdf(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
  const glm::vec2 q = glm::abs(p - c) - (half - glm::vec2(r));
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

// Exact distance to a simple polygon (winding decides the sign).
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
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

glm::vec2 polar(float radius, float degrees) {
  const float a = glm::radians(degrees);
  return {radius * std::cos(a), radius * std::sin(a)};
}

class Raster {
 public:
  explicit Raster(int size) : size_(size), coverage_(static_cast<std::size_t>(size) * size, 0.0f) {}

  void add(const Sdf& sdf) {
    apply(sdf, [](float& c, float v) { c = std::max(c, v); });
  }
  void cut(const Sdf& sdf) {
    apply(sdf, [](float& c, float v) { c = std::min(c, 1.0f - v); });
  }

  std::shared_ptr<const Sprite> sprite(SpriteSettings settings = {}) const {
    std::vector<std::uint8_t> rgba(coverage_.size() * 4u);
    for (std::size_t i = 0; i < coverage_.size(); ++i) {
      rgba[i * 4 + 0] = 255;
      rgba[i * 4 + 1] = 255;
      rgba[i * 4 + 2] = 255;
      rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(coverage_[i], 0.0f, 1.0f) * 255.0f));
    }
    return std::make_shared<Sprite>(size_, size_, std::move(rgba), settings);
  }

 private:
  template <class Op>
  void apply(const Sdf& sdf, Op op) {
    const float half = 0.5f * static_cast<float>(size_);
    for (int y = 0; y < size_; ++y) {
      for (int x = 0; x < size_; ++x) {
        const glm::vec2 p{(static_cast<float>(x) + 0.5f - half) / half, -(static_cast<float>(y) + 0.5f - half) / half};
        const float pixels = sdf(p) * half;
        op(coverage_[static_cast<std::size_t>(y) * size_ + x], std::clamp(0.5f - pixels, 0.0f, 1.0f));
      }
    }
  }

  int size_;
  std::vector<float> coverage_;
};

constexpr int kIconSize = 128;

void drawIcon(Raster& r, Icon icon) {
  using glm::vec2;
  switch (icon) {
    case Icon::Play: {
      static constexpr std::array<vec2, 3> kTriangle{vec2{-0.42f, 0.62f}, vec2{-0.42f, -0.62f}, vec2{0.66f, 0.0f}};
      r.add([](vec2 p) { return polygonSdf(p, kTriangle) - 0.04f; });
      break;
    }
    case Icon::Pause:
      r.add([](vec2 p) { return boxSdf(p, {-0.3f, 0}, {0.15f, 0.62f}, 0.07f); });
      r.add([](vec2 p) { return boxSdf(p, {0.3f, 0}, {0.15f, 0.62f}, 0.07f); });
      break;
    case Icon::Close:
      r.add([](vec2 p) { return capsuleSdf(p, {-0.52f, -0.52f}, {0.52f, 0.52f}, 0.13f); });
      r.add([](vec2 p) { return capsuleSdf(p, {-0.52f, 0.52f}, {0.52f, -0.52f}, 0.13f); });
      break;
    case Icon::Check:
      r.add([](vec2 p) { return capsuleSdf(p, {-0.62f, 0.02f}, {-0.2f, -0.45f}, 0.13f); });
      r.add([](vec2 p) { return capsuleSdf(p, {-0.2f, -0.45f}, {0.64f, 0.5f}, 0.13f); });
      break;
    case Icon::ArrowLeft:
    case Icon::ArrowRight: {
      const float s = icon == Icon::ArrowLeft ? 1.0f : -1.0f;
      r.add([s](vec2 p) { return capsuleSdf(p, {0.22f * s, 0.62f}, {-0.32f * s, 0.0f}, 0.14f); });
      r.add([s](vec2 p) { return capsuleSdf(p, {-0.32f * s, 0.0f}, {0.22f * s, -0.62f}, 0.14f); });
      break;
    }
    case Icon::Home: {
      static constexpr std::array<vec2, 3> kRoof{vec2{-0.8f, 0.02f}, vec2{0.0f, 0.74f}, vec2{0.8f, 0.02f}};
      r.add([](vec2 p) { return polygonSdf(p, kRoof) - 0.03f; });
      r.add([](vec2 p) { return boxSdf(p, {0, -0.33f}, {0.52f, 0.4f}, 0.05f); });
      r.cut([](vec2 p) { return boxSdf(p, {0, -0.48f}, {0.15f, 0.26f}, 0.04f); });
      break;
    }
    case Icon::Restart: {
      r.add([](vec2 p) { return ringSdf(p, {0, 0}, 0.56f, 0.17f); });
      const std::array<vec2, 3> gap{vec2{0, 0}, polar(2.0f, 18.0f), polar(2.0f, 82.0f)};
      r.cut([gap](vec2 p) { return polygonSdf(p, gap); });
      // The head sits on the arc's upper end and points along it, into the gap.
      const vec2 end = polar(0.56f, 82.0f);
      const vec2 tangent{std::sin(glm::radians(82.0f)), -std::cos(glm::radians(82.0f))};
      const vec2 radial = glm::normalize(end);
      const std::array<vec2, 3> head{end + radial * 0.28f, end + tangent * 0.34f, end - radial * 0.28f};
      r.add([head](vec2 p) { return polygonSdf(p, head); });
      break;
    }
    case Icon::Settings:
      r.add([](vec2 p) { return circleSdf(p, {0, 0}, 0.5f); });
      for (int i = 0; i < 8; ++i) {
        const float a = glm::radians(45.0f * static_cast<float>(i));
        r.add([a](vec2 p) {
          const vec2 q{std::cos(a) * p.x + std::sin(a) * p.y, -std::sin(a) * p.x + std::cos(a) * p.y};
          return boxSdf(q, {0.62f, 0}, {0.17f, 0.12f}, 0.04f);
        });
      }
      r.cut([](vec2 p) { return circleSdf(p, {0, 0}, 0.2f); });
      break;
    case Icon::Lock:
      r.add([](vec2 p) { return boxSdf(p, {0, -0.28f}, {0.56f, 0.42f}, 0.1f); });
      r.add([](vec2 p) { return std::max(ringSdf(p, {0, 0.2f}, 0.32f, 0.15f), 0.2f - p.y); });
      r.add([](vec2 p) { return capsuleSdf(p, {-0.32f, 0.2f}, {-0.32f, -0.1f}, 0.075f); });
      r.add([](vec2 p) { return capsuleSdf(p, {0.32f, 0.2f}, {0.32f, -0.1f}, 0.075f); });
      r.cut([](vec2 p) { return circleSdf(p, {0, -0.2f}, 0.1f); });
      r.cut([](vec2 p) { return boxSdf(p, {0, -0.36f}, {0.045f, 0.14f}, 0.02f); });
      break;
    case Icon::Star: {
      std::array<vec2, 10> star;
      for (int i = 0; i < 10; ++i) star[i] = polar(i % 2 == 0 ? 0.86f : 0.36f, 90.0f + 36.0f * static_cast<float>(i));
      r.add([star](vec2 p) { return polygonSdf(p, star) - 0.02f; });
      break;
    }
    case Icon::Coin:
      r.add([](vec2 p) { return circleSdf(p, {0, 0}, 0.82f); });
      r.cut([](vec2 p) { return ringSdf(p, {0, 0}, 0.64f, 0.07f); });
      r.cut([](vec2 p) { return boxSdf(p, {0, 0}, {0.09f, 0.36f}, 0.04f); });
      break;
    case Icon::Sound: {
      static constexpr std::array<vec2, 6> kBody{vec2{-0.72f, 0.24f}, vec2{-0.72f, -0.24f}, vec2{-0.36f, -0.24f},
                                                 vec2{0.04f, -0.6f},  vec2{0.04f, 0.6f},    vec2{-0.36f, 0.24f}};
      r.add([](vec2 p) { return polygonSdf(p, kBody) - 0.03f; });
      for (float radius : {0.34f, 0.6f}) {
        r.add([radius](vec2 p) {
          const vec2 q = p - vec2{0.04f, 0.0f};
          const float wedge = std::abs(q.y) - q.x * 1.1f;  // within about 48 degrees of +X
          return std::max(ringSdf(p, {0.04f, 0.0f}, radius, 0.11f), wedge);
        });
      }
      break;
    }
    case Icon::Music:
      r.add([](vec2 p) { return circleSdf(p, {-0.3f, -0.46f}, 0.24f); });
      r.add([](vec2 p) { return capsuleSdf(p, {-0.1f, -0.46f}, {-0.1f, 0.64f}, 0.065f); });
      r.add([](vec2 p) { return capsuleSdf(p, {-0.1f, 0.64f}, {0.46f, 0.34f}, 0.08f); });
      r.add([](vec2 p) { return capsuleSdf(p, {0.46f, 0.34f}, {0.46f, 0.05f}, 0.07f); });
      break;
    case Icon::Camera:
      r.add([](vec2 p) { return boxSdf(p, {0, -0.1f}, {0.74f, 0.46f}, 0.12f); });
      r.add([](vec2 p) { return boxSdf(p, {-0.22f, 0.4f}, {0.24f, 0.12f}, 0.05f); });
      r.cut([](vec2 p) { return circleSdf(p, {0.05f, -0.1f}, 0.31f); });
      r.add([](vec2 p) { return circleSdf(p, {0.05f, -0.1f}, 0.19f); });
      break;
    case Icon::SteeringWheel:
      r.add([](vec2 p) { return ringSdf(p, {0, 0}, 0.76f, 0.17f); });
      r.add([](vec2 p) { return circleSdf(p, {0, 0}, 0.22f); });
      r.add([](vec2 p) { return capsuleSdf(p, {0, 0}, {-0.72f, 0.06f}, 0.09f); });
      r.add([](vec2 p) { return capsuleSdf(p, {0, 0}, {0.72f, 0.06f}, 0.09f); });
      r.add([](vec2 p) { return capsuleSdf(p, {0, 0}, {0, -0.72f}, 0.09f); });
      break;
  }
}

// Keys of the cache: (kind, a, b).
enum Kind : int { kRounded, kOutline, kShadow, kCircle, kRing, kIcon };

}  // namespace

std::shared_ptr<const Sprite> SpriteLibrary::roundedRect(int radiusPx) {
  BL_ASSERT(radiusPx >= 1 && radiusPx <= 256, "corner radius in pixels, 1 to 256");
  auto& slot = cache_[{kRounded, radiusPx, 0}];
  if (!slot) {
    // The smallest square with whole corners and one stretchable middle pixel.
    const int size = 2 * radiusPx + 2;
    Raster r(size);
    const float unit = 2.0f / static_cast<float>(size);
    const float radius = static_cast<float>(radiusPx) * unit;
    r.add([radius](glm::vec2 p) { return boxSdf(p, {0, 0}, {1.0f, 1.0f}, radius); });
    const auto b = static_cast<float>(radiusPx);
    slot = r.sprite({.border = {b, b, b, b}});
  }
  return slot;
}

std::shared_ptr<const Sprite> SpriteLibrary::roundedOutline(int radiusPx, int thicknessPx) {
  BL_ASSERT(radiusPx >= 1 && radiusPx <= 256 && thicknessPx >= 1 && thicknessPx <= radiusPx,
            "outline thickness from 1 pixel to the corner radius");
  auto& slot = cache_[{kOutline, radiusPx, thicknessPx}];
  if (!slot) {
    const int size = 2 * radiusPx + 2;
    Raster r(size);
    const float unit = 2.0f / static_cast<float>(size);
    const float radius = static_cast<float>(radiusPx) * unit;
    const float thickness = static_cast<float>(thicknessPx) * unit;
    r.add([=](glm::vec2 p) {
      return std::abs(boxSdf(p, {0, 0}, {1.0f, 1.0f}, radius) + 0.5f * thickness) - 0.5f * thickness;
    });
    const auto b = static_cast<float>(radiusPx);
    slot = r.sprite({.border = {b, b, b, b}});
  }
  return slot;
}

std::shared_ptr<const Sprite> SpriteLibrary::shadow(int radiusPx, int blurPx) {
  BL_ASSERT(radiusPx >= 0 && blurPx >= 1 && radiusPx + blurPx <= 256, "shadow radius and blur in pixels");
  auto& slot = cache_[{kShadow, radiusPx, blurPx}];
  if (!slot) {
    const int edge = radiusPx + blurPx;
    const int size = 2 * edge + 2;
    const float half = 0.5f * static_cast<float>(size);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4u);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const glm::vec2 p{static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half};
        const float d = boxSdf(p, {0, 0}, glm::vec2(half - static_cast<float>(blurPx)), static_cast<float>(radiusPx));
        const float t = std::clamp(1.0f - d / static_cast<float>(blurPx), 0.0f, 1.0f);
        const float alpha = t * t * (3.0f - 2.0f * t);  // smooth falloff
        std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * size + x) * 4u];
        px[0] = px[1] = px[2] = 255;
        px[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
      }
    }
    const auto b = static_cast<float>(edge);
    slot = std::make_shared<Sprite>(size, size, std::move(rgba), SpriteSettings{.border = {b, b, b, b}});
  }
  return slot;
}

std::shared_ptr<const Sprite> SpriteLibrary::circle() {
  auto& slot = cache_[{kCircle, 0, 0}];
  if (!slot) {
    Raster r(kIconSize);
    r.add([](glm::vec2 p) { return circleSdf(p, {0, 0}, 1.0f - 1.0f / kIconSize); });
    slot = r.sprite();
  }
  return slot;
}

std::shared_ptr<const Sprite> SpriteLibrary::ring(int thicknessPercent) {
  BL_ASSERT(thicknessPercent >= 1 && thicknessPercent <= 100, "ring thickness is a percentage of the radius");
  auto& slot = cache_[{kRing, thicknessPercent, 0}];
  if (!slot) {
    Raster r(kIconSize);
    const float outer = 1.0f - 1.0f / kIconSize;
    const float thickness = outer * static_cast<float>(thicknessPercent) / 100.0f;
    r.add([=](glm::vec2 p) { return ringSdf(p, {0, 0}, outer - 0.5f * thickness, thickness); });
    slot = r.sprite();
  }
  return slot;
}

std::shared_ptr<const Sprite> SpriteLibrary::icon(Icon icon) {
  auto& slot = cache_[{kIcon, static_cast<int>(icon), 0}];
  if (!slot) {
    Raster r(kIconSize);
    drawIcon(r, icon);
    slot = r.sprite();
  }
  return slot;
}

}  // namespace bl
