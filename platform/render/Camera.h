#pragma once
// Camera: a view of the world from its object's transform (looking along +Z, +Y up; scale is ignored). Every
// enabled camera draws each frame, in increasing depth (equal depths in the order they were enabled), into its
// viewport of the window or of its target texture. While enabled on an active object it is registered with the
// engine's RenderWorld. The camera on the object tagged "MainCamera" is the main camera (rain follows it).

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/RenderTexture.h"

namespace bl {

enum class Projection { Perspective, Orthographic };

// What a camera does to its viewport before drawing.
enum class ClearMode { Sky, SolidColour, DepthOnly, Nothing };

// Normalised to the target (0..1), origin top-left like the overlay.
struct ViewportRect {
  glm::vec2 position{0.0f};
  glm::vec2 size{1.0f};
};

struct CameraSettings {
  Projection projection = Projection::Perspective;
  float fieldOfViewDegrees = 60.0f;  // vertical
  float orthographicSize = 5.0f;     // half the view's height, metres
  float nearClip = 0.3f;             // metres
  float farClip = 1000.0f;           // metres; perspective cameras' is scaled by the quality's draw distance
  float depth = 0.0f;
  ViewportRect viewport{};
  ClearMode clear = ClearMode::Sky;
  glm::vec4 background{0.19f, 0.30f, 0.47f, 1.0f};  // for SolidColour, and for Sky when there is no sky
  std::uint32_t cullingMask = ~0u;
  bool fog = true;
  // Orthographic cameras (a map): the static renderers are drawn once into an image around the camera, made again
  // only when the view leaves it or what it shows changes (statics, lights, size, turn); each frame shows its part
  // of that image with the dynamic renderers over it, a few draws instead of the whole world's.
  bool cachedStatics = false;
  // Null: the window.
  std::shared_ptr<RenderTexture> target{};
};

class Camera : public Component {
 public:
  explicit Camera(CameraSettings settings = {});

  CameraSettings& settings() { return settings_; }
  const CameraSettings& settings() const { return settings_; }

  // Left-handed view matrix of the object's position and rotation.
  glm::mat4 viewMatrix() const;
  // GL clip space (depth -1 at near, +1 at far). aspect is width / height.
  glm::mat4 projectionMatrix(float aspect, float farClip) const;
  glm::mat4 projectionMatrix(float aspect) const { return projectionMatrix(aspect, settings_.farClip); }
  // The far clip plane in force at a draw distance scale (orthographic cameras keep theirs).
  float effectiveFarClip(float drawDistanceScale) const;
  // The viewport in pixels of a target of `targetSize`, GL convention (x, y from the bottom-left, width, height),
  // at least one pixel.
  glm::ivec4 pixelRect(glm::ivec2 targetSize) const;
  bool isMainCamera() const;

  void onEnable() override;
  void onDisable() override;

 private:
  CameraSettings settings_;
};

}  // namespace bl
