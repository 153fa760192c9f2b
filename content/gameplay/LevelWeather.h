#pragma once
// LevelWeather: fills the scene's WeatherSystem so that the preset it applies (its third) is the played level's
// lighting row (day, night, rain by day, rain by night), from the level controller's own skies and ambient colours,
// and then activates it. It waits for the first update, when the controller has settled which level is played (an
// own vehicle on a bus level plays level 2), and then turns itself off.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "world/WeatherSystem.h"

namespace bl {

class GameplayScript;
struct GameplayLighting;

namespace content {

// The presets in the order the WeatherSystem reads them: day, night, then the one for `levelNumber`.
std::vector<Weather> weathersForLevel(int levelNumber, const GameplayLighting& lighting);

class LevelWeather : public Component {
 public:
  Handle<GameplayScript> gameplay;
  Handle<WeatherSystem> weather;  // on an inactive object

  void onUpdate() override;
};

}  // namespace content
}  // namespace bl
