/*
 * Draws the game's icons from signed distance shapes instead of image files. A request goes from
 * gameIcon to the sprite library under a key made from the icon's name, and the drawing function
 * handed over with it runs drawIcon on a Raster. createIcon puts the resulting sprite into an
 * image with the caller's colour. The shapes carry no colour of their own.
 */
#include "content/ui/GameIcons.h"

#include <array>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/SpriteRaster.h"
#include "platform/ui/UiSystem.h"

namespace bl::content {

namespace {

constexpr int kIconSize = 128;

// Coordinates have their origin in the icon's centre, x to the right and y up, and the shapes stay
// within -1 to 1. A distance is negative inside a shape. The steps apply in order: add joins a
// shape to the picture and cut removes one from what has been added so far, so moving a cut
// changes the result.
void drawIcon(Raster& r, Icon icon) {
  using glm::vec2;
  switch (icon) {
    case Icon::Play: {
      static constexpr std::array<vec2, 3> kTriangle{vec2{-0.42f, 0.62f}, vec2{-0.42f, -0.62f}, vec2{0.66f, 0.0f}};
      // Subtracting 0.04 from the distance grows the triangle by that much and rounds its corners.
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
      // Both strokes share the point (-0.2, -0.45), where their round ends merge into a smooth
      // elbow.
      r.add([](vec2 p) { return capsuleSdf(p, {-0.62f, 0.02f}, {-0.2f, -0.45f}, 0.13f); });
      r.add([](vec2 p) { return capsuleSdf(p, {-0.2f, -0.45f}, {0.64f, 0.5f}, 0.13f); });
      break;
    case Icon::ArrowLeft:
    case Icon::ArrowRight: {
      // s mirrors the arrow: the tip is at x = -0.32 for the left one and at 0.32 for the right
      // one.
      const float s = icon == Icon::ArrowLeft ? 1.0f : -1.0f;
      r.add([s](vec2 p) { return capsuleSdf(p, {0.22f * s, 0.62f}, {-0.32f * s, 0.0f}, 0.14f); });
      r.add([s](vec2 p) { return capsuleSdf(p, {-0.32f * s, 0.0f}, {0.22f * s, -0.62f}, 0.14f); });
      break;
    }
    case Icon::Home: {
      static constexpr std::array<vec2, 3> kRoof{vec2{-0.8f, 0.02f}, vec2{0.0f, 0.74f}, vec2{0.8f, 0.02f}};
      r.add([](vec2 p) { return polygonSdf(p, kRoof) - 0.03f; });
      r.add([](vec2 p) { return boxSdf(p, {0, -0.33f}, {0.52f, 0.4f}, 0.05f); });
      // The door reaches down to -0.74, just past the house's lower edge at -0.73, so no sliver of
      // wall is left under it.
      r.cut([](vec2 p) { return boxSdf(p, {0, -0.48f}, {0.15f, 0.26f}, 0.04f); });
      break;
    }
    case Icon::Restart: {
      r.add([](vec2 p) { return ringSdf(p, {0, 0}, 0.56f, 0.17f); });
      // The wedge from 18 to 82 degrees opens the ring. Its corners lie at radius 2, far enough
      // out for the straight far side to clear the ring.
      const std::array<vec2, 3> gap{vec2{0, 0}, polar(2.0f, 18.0f), polar(2.0f, 82.0f)};
      r.cut([gap](vec2 p) { return polygonSdf(p, gap); });
      // The head sits on the arc's upper end and points along it, into the gap.
      const vec2 end = polar(0.56f, 82.0f);
      // About (0.99, -0.14), the clockwise direction at 82 degrees, which leads towards the gap's
      // other end at 18.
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
          // Turns the point back by the tooth's angle, so that one box on the x axis serves all
          // eight teeth. For i = 2 the point (0, 0.62) becomes (0.62, 0), the box's centre.
          const vec2 q{std::cos(a) * p.x + std::sin(a) * p.y, -std::sin(a) * p.x + std::cos(a) * p.y};
          return boxSdf(q, {0.62f, 0}, {0.17f, 0.12f}, 0.04f);
        });
      }
      // Cut after the teeth, so the hole goes through everything added before it.
      r.cut([](vec2 p) { return circleSdf(p, {0, 0}, 0.2f); });
      break;
    case Icon::Lock:
      r.add([](vec2 p) { return boxSdf(p, {0, -0.28f}, {0.56f, 0.42f}, 0.1f); });
      // The larger of two distances is the overlap of two shapes: 0.2 - p.y is negative only above
      // y = 0.2, so just the ring's upper half remains. The two capsules below carry it down into
      // the body, whose top is at 0.14.
      r.add([](vec2 p) { return std::max(ringSdf(p, {0, 0.2f}, 0.32f, 0.15f), 0.2f - p.y); });
      r.add([](vec2 p) { return capsuleSdf(p, {-0.32f, 0.2f}, {-0.32f, -0.1f}, 0.075f); });
      r.add([](vec2 p) { return capsuleSdf(p, {0.32f, 0.2f}, {0.32f, -0.1f}, 0.075f); });
      r.cut([](vec2 p) { return circleSdf(p, {0, -0.2f}, 0.1f); });
      r.cut([](vec2 p) { return boxSdf(p, {0, -0.36f}, {0.045f, 0.14f}, 0.02f); });
      break;
    case Icon::Star: {
      std::array<vec2, 10> star;
      // Points alternate between the outer and inner radius every 36 degrees, beginning with an
      // outer one at 90, so a tip points straight up.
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
          // Measured from the speaker's mouth: q = (0.34, 0) gives -0.37 and is kept, while
          // (-0.34, 0) gives 0.37 and is dropped, so the waves show on the right only.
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
      // Added after the cut, which leaves an empty ring between the radii 0.19 and 0.31 around the
      // lens.
      r.add([](vec2 p) { return circleSdf(p, {0.05f, -0.1f}, 0.19f); });
      break;
    case Icon::SteeringWheel:
      r.add([](vec2 p) { return ringSdf(p, {0, 0}, 0.76f, 0.17f); });
      r.add([](vec2 p) { return circleSdf(p, {0, 0}, 0.22f); });
      // The spokes run from the hub to 0.72, far enough to merge with the rim centred on 0.76.
      r.add([](vec2 p) { return capsuleSdf(p, {0, 0}, {-0.72f, 0.06f}, 0.09f); });
      r.add([](vec2 p) { return capsuleSdf(p, {0, 0}, {0.72f, 0.06f}, 0.09f); });
      r.add([](vec2 p) { return capsuleSdf(p, {0, 0}, {0, -0.72f}, 0.09f); });
      break;
    case Icon::Tilt: {
      // A phone held sideways, turned a little, over a rocking arrow.
      const auto turned = [](vec2 p) {
        // In radians, about 20 degrees. The sample point is turned anticlockwise, so the phone
        // itself appears turned clockwise.
        constexpr float kAngle = 0.35f;
        const float c = std::cos(kAngle);
        const float s = std::sin(kAngle);
        return vec2{c * p.x - s * p.y, s * p.x + c * p.y};
      };
      // The shift comes before the turn, so the phone rotates about its own centre at (0, 0.18).
      // The cut below uses the same order to stay lined up with the frame.
      r.add([turned](vec2 p) { return boxSdf(turned(p - vec2{0, 0.18f}), {0, 0}, {0.62f, 0.34f}, 0.1f); });
      r.cut([turned](vec2 p) { return boxSdf(turned(p - vec2{0, 0.18f}), {0, 0}, {0.46f, 0.22f}, 0.04f); });
      r.add([](vec2 p) { return capsuleSdf(p, {-0.56f, -0.5f}, {0.0f, -0.7f}, 0.07f); });
      r.add([](vec2 p) { return capsuleSdf(p, {0.0f, -0.7f}, {0.56f, -0.5f}, 0.07f); });
      r.add([](vec2 p) { return capsuleSdf(p, {0.56f, -0.5f}, {0.36f, -0.36f}, 0.07f); });
      r.add([](vec2 p) { return capsuleSdf(p, {-0.56f, -0.5f}, {-0.36f, -0.36f}, 0.07f); });
      break;
    }
  }
}

// Indexed by the value of Icon, so the order must follow the enum, and a new icon needs an entry
// here as well as a case in drawIcon. The names must differ, since they tell the icons apart in
// the sprite library.
constexpr std::array<const char*, 17> kIconNames{
    "Play", "Pause", "Close", "Check", "ArrowLeft", "ArrowRight", "Home",          "Restart", "Settings",
    "Lock", "Star",  "Coin",  "Sound", "Music",     "Camera",     "SteeringWheel", "Tilt"};

}  // namespace

std::shared_ptr<const Sprite> gameIcon(SpriteLibrary& sprites, Icon icon) {
  const auto index = static_cast<std::size_t>(icon);
  // Both functions capture icon by value, so they do not depend on this call's parameters still
  // being alive when they run.
  return sprites.drawn(std::string("icon/") + kIconNames[index], [icon] {
    return std::make_shared<const Sprite>(kIconSize, kIconSize, [icon] {
      Raster r(kIconSize);
      drawIcon(r, icon);
      return r.rgba();
    });
  });
}

// Finds the sprite library through the transform's engine, so the UiSystem service must already be
// provided.
std::shared_ptr<const Sprite> gameIcon(const Transform& t, Icon icon) {
  return gameIcon(t.gameObject().engine().services().require<UiSystem>().sprites(), icon);
}

Image& createIcon(Transform& parent, std::string name, const ui::Placement& placement, Icon icon,
                  const glm::vec4& colour) {
  return createIcon(parent, std::move(name), placement, gameIcon(parent, icon), colour);
}

}  // namespace bl::content
