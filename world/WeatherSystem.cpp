/*
 * Pushes one fixed preset out to the sky, ambient light and rain objects in a single pass at
 * start.
 */
#include "world/WeatherSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/render/Skybox.h"

namespace bl {

void WeatherSystem::onStart() {
  // With two presets, 2 <= 2 returns before indexing past the end.
  if (weathers.size() <= kAppliedPreset) {
    log::warn("WeatherSystem on \"{}\": {} weather presets, needs at least {}", gameObject().name(), weathers.size(),
              kAppliedPreset + 1);
    return;
  }
  const Weather& preset = weathers[kAppliedPreset];
  for (Skybox* sky : engine().findObjectsOfType<Skybox>(true)) sky->setMaterial(preset.skybox);
  if (SceneEnvironment* environment = engine().findObjectOfType<SceneEnvironment>()) {
    // The vec3 conversions drop each colour's fourth component.
    environment->setAmbientGradient(glm::vec3(preset.skyGradient), glm::vec3(preset.equatorGradient),
                                    glm::vec3(preset.groundGradient));
  }
  // Other weather types leave Rain's active state untouched, not switched off.
  if (preset.weatherType == WeatherType::Rainy) {
    if (GameObject* rain = Rain.get()) rain->setActive(true);
  }
}

}  // namespace bl
