#pragma once
// The renderer's lit test scene: a street corner of the toy town (road, kerbs, buildings, trees, lamps, a bay and a
// bus driving by) under a day sky. Registered as the start-up scene until the game's scenes exist.

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Result.h"

namespace bl::app {

inline constexpr const char* kTestSceneName = "TestScene";

void registerTestScene(Engine& engine, int buildIndex);
Status buildTestScene(Scene& scene);

}  // namespace bl::app
