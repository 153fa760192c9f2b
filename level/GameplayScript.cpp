#include "level/GameplayScript.h"
#include "platform/store/Store.h"
#include "platform/core/Engine.h"

namespace bl {

void GameplayScript::onCreate() {}
void GameplayScript::onEnable() {}
void GameplayScript::onStart() {}
void GameplayScript::onUpdate() {}
void GameplayScript::onDisable() {}
void GameplayScript::ShowObjectiveDialog() {}
void GameplayScript::HideObjectiveDialog() {}
void GameplayScript::okButtonClicked() {}
void GameplayScript::DayScene() {}
void GameplayScript::NightScene() {}
void GameplayScript::Raining() {}
void GameplayScript::HideTimeBar() {}
std::string GameplayScript::ToMinuteSeconds(float /*time*/) { return {}; }
void GameplayScript::GameComplete() {}
void GameplayScript::ShowLevelCompleteDialog() {}
void GameplayScript::ShowGameOverDialog() {}
void GameplayScript::GameOver() {}
void GameplayScript::TimeOver() {}
void GameplayScript::Gameover_HitMan() {}
void GameplayScript::Gameover_HealthLost() {}
void GameplayScript::ShowRanOutFuelDialog() {}
void GameplayScript::showAds() {}
void GameplayScript::ShowGameGameOverAd() {}
void GameplayScript::ShowGameCompleteAd() {}
void GameplayScript::NextButtonClicked() {}
void GameplayScript::restartButtonClicked() {}
void GameplayScript::homeButtonClicked() {}
void GameplayScript::Respawn() {}
void GameplayScript::RateUsCliShowLevelCompleteDialogcked() {}
void GameplayScript::NotNowClicked() {}
void GameplayScript::DislikeClicked() {}
void GameplayScript::pauseButtonClicked() {}
void GameplayScript::ShowPauseDialog() {}
void GameplayScript::resumeButtonClicked() {}
void GameplayScript::HidePauseDialog() {}
void GameplayScript::VehiclePaused() {}
void GameplayScript::VehicleResume() {}
void GameplayScript::HandBrakeOn() {}
void GameplayScript::HandBrakeOff() {}
void GameplayScript::PressureBrakeSound() {}
void GameplayScript::GearButtonClicked() {}
void GameplayScript::changeCamera() {}
void GameplayScript::ControlSelectedButtonClicked() {}
void GameplayScript::HideControls() {}
void GameplayScript::ShowControls() {}
void GameplayScript::ShowEvadeUI() {}
void GameplayScript::StartEvading() {}
void GameplayScript::WatchVideoClicked_TimeEarn() {}
void GameplayScript::WatchVideoClicked_GasFilling() {}
void GameplayScript::WatchVideoClicked_PlayerHealth() {}
void GameplayScript::WatchVideoClicked_DoubleReward() {}
void GameplayScript::WatchVideoClicked_CargoFall() {}
void GameplayScript::RewardedAd() {}
void GameplayScript::Reward(AdPlacement /*placement*/) {}
void GameplayScript::cross() {}
void GameplayScript::NotEnoughCashDialgueActive() {}
void GameplayScript::NotEnoughCashDialgueDeActive() {}
GameObject* GameplayScript::drivenVehicle() const { return nullptr; }
Store& GameplayScript::store() const { return engine().services().require<Store>(); }
VehicleKit* GameplayScript::controlHandling() const { return nullptr; }
void GameplayScript::SetControls() {}
void GameplayScript::setVehicleFrozen(bool /*frozen*/) {}
void GameplayScript::watchVideo(WatchVideoType /*type*/) {}
void GameplayScript::failWith(const char* /*message*/) {}
void GameplayScript::showTotal(int /*balance*/) {}
void GameplayScript::payUnwrittenCash() {}
void GameplayScript::applyFarClip() {}
void GameplayScript::placeVehicle(GameObject& /*vehicle*/, const GameObject& /*pose*/) {}
Routine GameplayScript::Wait_for_3rdlevelAnim() { co_return; }
Routine GameplayScript::slideMenuOut() { co_return; }
Routine GameplayScript::showAdsRoutine() { co_return; }
Routine GameplayScript::CashCalculate() { co_return; }
Routine GameplayScript::CashCalculate_double() { co_return; }

}  // namespace bl
