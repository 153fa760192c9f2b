#include "missions/ParkingScript.h"

namespace bl {

void ParkingScript::onEnable() {}
void ParkingScript::onTriggerEnter(const Collider& /*other*/) {}
void ParkingScript::onTriggerExit(const Collider& /*other*/) {}
void ParkingScript::onUpdate() {}

}  // namespace bl
