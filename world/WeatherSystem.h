#pragma once
// WeatherSystem: when the scene starts, applies the preset weathers[2] (kAppliedPreset): its sky to every camera's
// Skybox, its three ambient colours to the scene's environment, and, for a Rainy preset, activates Rain. Nothing per
// frame. The scene builder fills the presets so that the applied one agrees with the level's lighting (day, night,
// rain); fewer than three presets is a wiring fault, logged, and the look is left as it is.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class Material;

enum class WeatherType { Sunny = 0, Cloudy = 1, Night = 2, Rainy = 3, ThickClouds = 4 };

struct Weather {
  WeatherType weatherType = WeatherType::Sunny;
  std::shared_ptr<Material> skybox;
  glm::vec4 skyGradient{1.0f};
  glm::vec4 equatorGradient{1.0f};
  glm::vec4 groundGradient{1.0f};
};

class WeatherSystem : public Component {
 public:
  static constexpr std::size_t kAppliedPreset = 2;

  Handle<GameObject> Rain;
  std::vector<Weather> weathers;

  void onStart() override;
};

}  // namespace bl
