#include "vehicle/SelectedBus.h"

namespace bl {

void SelectedBus::onStart() {}

}  // namespace bl
