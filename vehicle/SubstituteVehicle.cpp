/*
 * Passes its own object to FinalSelectedBus on enable and again on disable.
 */
#include "vehicle/SubstituteVehicle.h"

#include "vehicle/FinalSelectedBus.h"

namespace bl {

void SubstituteVehicle::onEnable() { FinalSelectedBus::driveSubstitute(gameObject()); }

void SubstituteVehicle::onDisable() { FinalSelectedBus::endSubstitute(gameObject()); }

}  // namespace bl
