#pragma once
// Light: a directional light (the sun, the moon) shining along its object's +Z. Objects switch it by activation: an
// inactive light gives no light. The renderer uses the two strongest enabled lights; the strongest casts the
// shadow when the quality level has shadows.

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace bl {

struct LightSettings {
  glm::vec3 colour{1.0f, 0.97f, 0.9f};
  float intensity = 1.0f;
  bool shadows = true;
};

class Light : public Component {
 public:
  explicit Light(LightSettings settings = {});

  LightSettings& settings() { return settings_; }
  const LightSettings& settings() const { return settings_; }
  // Unit vector the light travels along, world space.
  glm::vec3 direction() const;

  std::unique_ptr<Component> clone() const override { return std::make_unique<Light>(settings_); }

  void onEnable() override;
  void onDisable() override;

 private:
  LightSettings settings_;
};

}  // namespace bl
