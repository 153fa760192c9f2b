#pragma once
// SceneEnvironment: a scene's sky, ambient light and fog; one per scene (when several are enabled, the one enabled
// last is used). It belongs to its scene, so a load brings the new scene's own. Without one the renderer draws a
// plain background with a grey ambient and no fog.

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace bl {

enum class AmbientMode { Flat, Gradient };

// Light that reaches every surface: one colour (Flat uses `sky`), or blended by the surface's facing from `sky`
// (up) through `equator` (sideways) to `ground` (down).
struct AmbientLight {
  AmbientMode mode = AmbientMode::Gradient;
  glm::vec3 sky{0.62f, 0.68f, 0.78f};
  glm::vec3 equator{0.50f, 0.50f, 0.48f};
  glm::vec3 ground{0.32f, 0.30f, 0.26f};
};

// Linear fog by distance from the camera, in metres. The renderer also ends it at a camera's far clip plane so that
// the world fades into the horizon instead of being cut off.
struct Fog {
  bool enabled = false;
  glm::vec3 colour{0.80f, 0.87f, 0.94f};
  float startMeters = 60.0f;
  float endMeters = 400.0f;
};

struct EnvironmentSettings {
  std::shared_ptr<Material> sky{};  // a sky material, or null
  AmbientLight ambient{};
  Fog fog{};
};

class SceneEnvironment : public Component {
 public:
  explicit SceneEnvironment(EnvironmentSettings settings = {});

  EnvironmentSettings& settings() { return settings_; }
  const EnvironmentSettings& settings() const { return settings_; }
  const std::shared_ptr<Material>& sky() const { return settings_.sky; }
  void setSky(std::shared_ptr<Material> sky) { settings_.sky = std::move(sky); }
  void setAmbientColour(glm::vec3 colour);
  void setAmbientGradient(glm::vec3 sky, glm::vec3 equator, glm::vec3 ground);

  void onEnable() override;
  void onDisable() override;

 private:
  EnvironmentSettings settings_;
};

}  // namespace bl
