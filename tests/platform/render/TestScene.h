#pragma once
// The renderer's lit test scene: a street corner of the toy town (road, kerbs, buildings, trees, lamps, a bay and a
// bus driving by) under a day sky, for the render tests.

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Result.h"

namespace bl::test {

Status buildTestScene(Scene& scene);

}  // namespace bl::test
