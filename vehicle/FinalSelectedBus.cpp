#include "vehicle/FinalSelectedBus.h"

namespace bl {

void FinalSelectedBus::onCreate() {}
GameObject* FinalSelectedBus::drivenVehicle() { return nullptr; }
bool FinalSelectedBus::isUsable(int /*vehicleNo*/) const { return false; }

}  // namespace bl
