/*
 * Reads and replaces the kit's handles to the driven vehicle and the mobile input, here where both
 * classes are complete rather than forward-declared.
 */
#include "platform/vehiclekit/VehicleKit.h"

#include "platform/vehiclekit/MobileInput.h"
#include "platform/vehiclekit/VehicleController.h"

namespace bl {

VehicleController* VehicleKit::drivenVehicle() const { return driven_.get(); }
void VehicleKit::setDrivenVehicle(VehicleController* vehicle) { driven_ = vehicle; }
MobileInput* VehicleKit::mobileInput() const { return mobileInput_.get(); }
void VehicleKit::setMobileInput(MobileInput* input) { mobileInput_ = input; }

}  // namespace bl
