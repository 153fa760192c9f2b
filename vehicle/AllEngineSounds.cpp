#include "vehicle/AllEngineSounds.h"

namespace bl {

void AllEngineSounds::DisableAllSounds() {}

}  // namespace bl
