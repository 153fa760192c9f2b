/*
 * Shows the driven vehicle's speed and gear in two HUD texts. Every path goes through show, which
 * compares with the stored values and sets a text only on a difference.
 */
#include "vehicle/Speedometer.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "platform/vehiclekit/VehicleController.h"
#include "platform/vehiclekit/VehicleKit.h"

namespace bl {

// The result may point into buffer, so use it before the caller's array goes out of scope.
const char* Speedometer::gearLabel(int gear, char (&buffer)[12]) {
  if (gear < 0) return "R";
  if (gear == 0) return "N";
  std::snprintf(buffer, sizeof(buffer), "%d", gear);
  return buffer;
}

void Speedometer::onStart() { show(0, 1); }

void Speedometer::onUpdate() {
  const VehicleKit* kit = engine().services().get<VehicleKit>();
  const VehicleController* vehicle = kit != nullptr ? kit->drivenVehicle() : nullptr;
  if (vehicle == nullptr) {
    // −100 means that no gear has been shown yet; gear 1 is shown then.
    show(0, shownGear_ == -100 ? 1 : shownGear_);
    return;
  }
  // The sign is dropped, so reversing at −12.6 km/h reads 13.
  show(static_cast<int>(std::lround(std::abs(vehicle->speedKmh()))), vehicle->gear());
}

void Speedometer::show(int kmh, int gear) {
  if (kmh != shownKmh_) {
    shownKmh_ = kmh;
    if (Text* text = speedText.get()) {
      char buffer[16];
      std::snprintf(buffer, sizeof(buffer), "%d", kmh);
      text->setText(buffer);
    }
  }
  if (gear != shownGear_) {
    shownGear_ = gear;
    if (Text* text = gearText.get()) {
      char buffer[12];
      text->setText(gearLabel(gear, buffer));
    }
  }
}

}  // namespace bl
