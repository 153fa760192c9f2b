/*
 * Reports which required handles, assets and lists of the gameplay scene are still empty. Each
 * group's method makes a short-lived Check from the caller's list and the group's name, then
 * passes it one field after another; a gap becomes a string such as "hud.TimeText". The methods
 * only append and do not stop at the first gap, so one list can go through several groups in turn
 * and names their gaps in call order. Field names are typed as strings beside the fields, so
 * renaming a field means changing both.
 */
#include "level/GameplayWiring.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/vehiclekit/MobileInput.h"

namespace bl {

namespace {

// Collects the names of one group's required fields that are empty.
class Check {
 public:
  // Keeps a reference and a view, not copies, so the list and the group name must outlive the
  // Check. A local Check given a string literal meets that.
  Check(UnwiredList& out, std::string_view group) : out_(out), group_(group) {}

  // Takes whatever `!` can test, here Handle and shared_ptr. A float would compile too, with 0
  // counted as missing, so lists of plain values go through filled.
  template <class T>
  void operator()(std::string_view field, const T& value) {
    if (!value) add(field);
  }
  // A list is wired when it has entries and none of them is empty.
  template <class T>
  void list(std::string_view field, const std::vector<T>& values) {
    // An empty list gives just the bare name, such as "levels.env", since the loop then has
    // nothing to visit.
    if (values.empty()) add(field);
    for (std::size_t i = 0; i < values.size(); ++i) {
      // The index counts from zero: with the second of three entries empty, the report is
      // "hud.controls[1]".
      if (!values[i]) add(std::string(field) + "[" + std::to_string(i) + "]");
    }
  }
  // Asks only for at least one entry: a time of 0 or an empty text passes, and the length is not
  // compared with the number of levels.
  template <class T>
  void filled(std::string_view field, const std::vector<T>& values) {
    if (values.empty()) add(field);
  }

 private:
  void add(std::string_view field) { out_.push_back(std::string(group_) + "." + std::string(field)); }

  UnwiredList& out_;
  std::string_view group_;
};

}  // namespace

void GameplayLevels::unwired(UnwiredList& out) const {
  Check need(out, "levels");
  need.list("env", env);
  need.list("Modes", Modes);
  need.list("modesSpawnpoints", modesSpawnpoints);
  need.list("SpownPoint_3rdLevel", SpownPoint_3rdLevel);
  need.list("SpownPoint_8rdLevel", SpownPoint_8rdLevel);
  need.list("Modes_Anim_camears", Modes_Anim_camears);
  need.filled("levelTime", levelTime);
  need.filled("levelobj", levelobj);
}

void GameplayVehicles::unwired(UnwiredList& out) const {
  Check need(out, "vehicles");
  need("BUS", BUS);
  need("truck", truck);
  need("vehicleCam", vehicleCam);
  need("mobileButtonsHandler", mobileButtonsHandler);
}

void GameplayDialogs::unwired(UnwiredList& out) const {
  Check need(out, "dialogs");
  need("ObjectiveDialog", ObjectiveDialog);
  need("objectiveText", objectiveText);
  // Differs from objectiveText only in its first letter; the report keeps the case, which tells
  // the two apart.
  need("ObjectiveText", ObjectiveText);
  need("pauseDialog", pauseDialog);
  need("LevelFailDialog", LevelFailDialog);
  need("LevelCompleteDialog", LevelCompleteDialog);
  need("RateUsDialogue", RateUsDialogue);
  need("RewardedVideoDialogue", RewardedVideoDialogue);
  need("RewardedVideoDialogue_health", RewardedVideoDialogue_health);
  need("RewardedVideoDialogue_cargofall", RewardedVideoDialogue_cargofall);
  need("NotEnoughCash", NotEnoughCash);
  need("GameOverText", GameOverText);
  need("xpText", xpText);
  need("totalxpText", totalxpText);
  need("Animation_Coins", Animation_Coins);
  need("Animation_TotalCash", Animation_TotalCash);
  need("completePackage", completePackage);
  need("doubleCashButton", doubleCashButton);
  need.list("earnedStars", earnedStars);
}

// mirror has no check because it may stay unwired; a check here would report scenes that rely on
// the tagged object.
void GameplayHud::unwired(UnwiredList& out) const {
  Check need(out, "hud");
  need("Canvas", Canvas);
  need("TimeBar", TimeBar);
  need("TimeText", TimeText);
  need("healthBar", healthBar);
  need("GasFiller", GasFiller);
  need.list("controls", controls);
  need.list("remainingControls", remainingControls);
  need.list("controlsArr", controlsArr);
  need("ControlsButton", ControlsButton);
  need("control1", control1);
  need("control2", control2);
  need("GearButton", GearButton);
  need("gearF", gearF);
  need("gearR", gearR);
  need("handBrakToogle", handBrakToogle);
  need("PauseButton", PauseButton);
  need("mirror_bg", mirror_bg);
  need("sliding_menu", sliding_menu);
  need.list("playerdot", playerdot);
  need("Minimapcam", Minimapcam);
}

// sceneEnvironment may stay unwired, and the ambient and fog values have defaults, so none of them
// can be a gap.
void GameplayLighting::unwired(UnwiredList& out) const {
  Check need(out, "lighting");
  need("DaySkyBox", DaySkyBox);
  need("nightSkyBox", nightSkyBox);
  need("rainySkyBox", rainySkyBox);
  need("directionallight_day", directionallight_day);
  need("directionalLight_night", directionalLight_night);
  need("rainEffect", rainEffect);
}

// The clips GPSound1 and GPSound2 may be null in a scene built without sound, but the audio
// sources must be wired even there.
void GameplaySounds::unwired(UnwiredList& out) const {
  Check need(out, "sounds");
  need("GPSound", GPSound);
  need("rainsound", rainsound);
  need("buttonClickSound", buttonClickSound);
  need("LevelCompeleteSound", LevelCompeleteSound);
  need("LevelFailSound", LevelFailSound);
  need("brakesound", brakesound);
  need("coinssound", coinssound);
  need("warninigSound", warninigSound);
  need("checkpointSound", checkpointSound);
  need("deathsound", deathsound);
  need("starSound", starSound);
}

void GameplayCargo::unwired(UnwiredList& out) const {
  Check need(out, "cargo");
  need("drums", drums);
  need("woodlogs", woodlogs);
  need("drums_reward", drums_reward);
  need("woodlogs_reward", woodlogs_reward);
  need("sidecollider_1truck", sidecollider_1truck);
  need("sidecollider_2truck", sidecollider_2truck);
  need("sidecollider_3truck", sidecollider_3truck);
}

}  // namespace bl
