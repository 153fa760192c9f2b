/*
 * Picks three weather presets for the played level and hands them to the scene's weather system
 * once, on the first update. The choice is a pure function of level number and lighting, so the
 * component itself only checks its handles, stores the list and activates the system's object.
 */
#include "content/gameplay/LevelWeather.h"

#include "level/GameplayScript.h"
#include "platform/core/GameObject.h"

namespace bl::content {

namespace {

glm::vec4 opaque(glm::vec3 colour) { return {colour, 1.0f}; }

Weather preset(WeatherType type, std::shared_ptr<Material> sky, const std::array<glm::vec3, 3>& ambient) {
  return {type, std::move(sky), opaque(ambient[0]), opaque(ambient[1]), opaque(ambient[2])};
}

}  // namespace

std::vector<Weather> weathersForLevel(int levelNumber, const GameplayLighting& lighting) {
  const Weather day = preset(WeatherType::Sunny, lighting.DaySkyBox, lighting.dayAmbient);
  const Weather night = preset(WeatherType::Night, lighting.nightSkyBox, lighting.nightAmbient);
  // The level controller's lighting rows: rain keeps the day's or the night's ambient under the rain sky.
  switch (levelNumber) {
    // Levels 3, 7 and 9 are played at night; a level without a case gets day.
    case 3:
    case 7:
    case 9: return {day, night, night};
    case 4:
    case 10: return {day, night, preset(WeatherType::Rainy, lighting.rainySkyBox, lighting.dayAmbient)};
    case 5: return {day, night, preset(WeatherType::Rainy, lighting.rainySkyBox, lighting.nightAmbient)};
    default: return {day, night, day};
  }
}

void LevelWeather::onUpdate() {
  // Disabling comes before the null check, so an empty handle means no second attempt.
  setEnabled(false);
  const GameplayScript* script = gameplay.get();
  WeatherSystem* system = weather.get();
  if (script == nullptr || system == nullptr) return;
  system->weathers = weathersForLevel(script->levelNumber, script->lighting);
  // Activated last, so the presets are in place when the object wakes.
  system->gameObject().setActive(true);
}

}  // namespace bl::content
