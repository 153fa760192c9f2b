#include "vehicle/DashBoardControls.h"

namespace bl {

void DashBoardControls::onStart() {}
void DashBoardControls::LeftIndicatorClicked() {}
void DashBoardControls::LeftIndicatorStop() {}
void DashBoardControls::rightIndicatorClicked() {}
void DashBoardControls::rightIndicatorClickedStop() {}
void DashBoardControls::neutralStart() {}
void DashBoardControls::neutralStop() {}
void DashBoardControls::frontLightClicked() {}
void DashBoardControls::frontLightoff() {}
void DashBoardControls::lowBeem() {}
void DashBoardControls::highBeem() {}
void DashBoardControls::SeatBelt() {}
void DashBoardControls::StartEngine() {}
void DashBoardControls::PlayinANim() {}
void DashBoardControls::PlayoutANim() {}
void DashBoardControls::hideText() {}
Routine DashBoardControls::TatorialHandle() { co_return; }
void DashBoardControls::playTick() {}

}  // namespace bl
