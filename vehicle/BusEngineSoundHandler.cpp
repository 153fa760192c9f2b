#include "vehicle/BusEngineSoundHandler.h"

namespace bl {

void BusEngineSoundHandler::onUpdate() {}

}  // namespace bl
