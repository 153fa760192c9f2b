/*
 * Button handlers act directly on lamps, button images, sounds and animators, and the active state
 * of those objects is the only record of which light is on. onStart must run first, as it finds
 * the lamps and reads the level number that StartEngine tests later. Delayed steps run through
 * invoke and one routine: SeatBelt schedules hideText, and StartEngine starts TatorialHandle,
 * which schedules PlayinANim.
 */
#include "vehicle/DashBoardControls.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "state/Cash.h"
#include "state/GameConstant.h"
#include "state/PlayerPrefTags.h"
#include "state/PrefKeys.h"
#include "vehicle/FinalSelectedBus.h"

namespace bl {

namespace {

// An empty handle is skipped, so a handler still completes when some of its objects are not wired.
void setActive(const Handle<GameObject>& object, bool active) {
  if (object) object->setActive(active);
}

Animator* animatorOf(const Handle<GameObject>& object) { return object ? object->getComponent<Animator>() : nullptr; }

// A field that is already wired wins over the tag.
void findByTag(Engine& engine, Handle<GameObject>& field, const char* tag) {
  if (!field) field = engine.findWithTag(tag);
}

}  // namespace

// The lookups come before the switching: setActive ignores an empty handle, so a lamp found later
// would keep whatever state the scene gave it.
void DashBoardControls::onStart() {
  findByTag(engine(), LeftIndicator, "BL_Indicator");
  findByTag(engine(), rightIndicator, "BR_Indicator");
  findByTag(engine(), frontLight, "FrontLight");
  setActive(rightIndicator, false);
  setActive(LeftIndicator, false);
  setActive(frontLight, GameConstant::sceneChange == 1);
  levelNumber = engine().services().require<Store>().getInt(GameConstant::currentLevelpref, keys::kCurrentLevelDefault);
}

// Only starting the sound depends on the music setting. The stop handlers do not check it, so a
// tick begun before the setting changed can still be ended.
void DashBoardControls::playTick() {
  if (PlayerPrefTags::isMusicOn && indicatorSound) indicatorSound->play();
}

// Taking over one lamp and darkening the other also ends the hazard lights, so the right and
// neutral image pairs go back to their off look here too.
void DashBoardControls::LeftIndicatorClicked() {
  playTick();
  setActive(LeftIndicator, true);
  setActive(rightIndicator, false);
  setActive(leftOn, false);
  setActive(leftOff, true);
  setActive(rightOn, true);
  setActive(rightOff, false);
  setActive(neutralOn, true);
  setActive(neutralOff, false);
}

// Touches only the left lamp and its images, since starting the left indicator has already reset
// the other pairs.
void DashBoardControls::LeftIndicatorStop() {
  if (indicatorSound) indicatorSound->stop();
  setActive(LeftIndicator, false);
  setActive(leftOn, true);
  setActive(leftOff, false);
}

void DashBoardControls::rightIndicatorClicked() {
  playTick();
  setActive(rightIndicator, true);
  setActive(LeftIndicator, false);
  setActive(leftOn, true);
  setActive(leftOff, false);
  setActive(rightOn, false);
  setActive(rightOff, true);
  setActive(neutralOn, true);
  setActive(neutralOff, false);
}

void DashBoardControls::rightIndicatorClickedStop() {
  if (indicatorSound) indicatorSound->stop();
  setActive(rightIndicator, false);
  setActive(rightOn, true);
  setActive(rightOff, false);
}

// The hazard lights use the same two lamps as the turn indicators, so both turn pairs return to
// their off look while the neutral pair shows on.
void DashBoardControls::neutralStart() {
  playTick();
  // Both off first so that the two lamps start their blink together.
  setActive(LeftIndicator, false);
  setActive(rightIndicator, false);
  setActive(LeftIndicator, true);
  setActive(rightIndicator, true);
  setActive(neutralOn, false);
  setActive(neutralOff, true);
  setActive(rightOn, true);
  setActive(rightOff, false);
  setActive(leftOn, true);
  setActive(leftOff, false);
}

void DashBoardControls::neutralStop() {
  if (indicatorSound) indicatorSound->stop();
  setActive(LeftIndicator, false);
  setActive(rightIndicator, false);
  setActive(neutralOn, true);
  setActive(neutralOff, false);
}

void DashBoardControls::frontLightClicked() {
  setActive(frontLight, true);
  // By day the button changes its look but the lamp stays dark.
  setActive(frontLight, GameConstant::sceneChange == 1);
  setActive(frontLIghtOn, false);
  setActive(frontLIghtOff, true);
}

void DashBoardControls::frontLightoff() {
  setActive(frontLight, false);
  setActive(frontLIghtOff, false);
  setActive(frontLIghtOn, true);
}

void DashBoardControls::lowBeem() {}

void DashBoardControls::highBeem() { log::debug("front light high"); }

void DashBoardControls::SeatBelt() {
  Store& store = engine().services().require<Store>();
  // The comparison is strict: at exactly 1 km/h there is neither a warning nor a penalty.
  if (store.getFloat(keys::kCarSpeed, keys::kCarSpeedDefault) > kSeatBeltSpeedKmh) {
    if (Text* text = warningText.get()) {
      text->gameObject().setActive(true);
      if (auto* animator = text->gameObject().getComponent<Animator>()) animator->setEnabled(true);
      text->setText(kSeatBeltWarning);
      // A second press restarts the full 2.5 seconds. Without the cancel, a press 2 seconds after
      // the first would have its warning hidden after half a second.
      cancelInvoke(&DashBoardControls::hideText);
      invoke(&DashBoardControls::hideText, kWarningSeconds);
    }
    // Outside the text check, so the points are taken even when no warning text is wired.
    cash::add(store, -kSeatBeltPenalty);
  }
  if (indicatorSound) indicatorSound->stop();
  setActive(SeatBeltUI, false);
}

void DashBoardControls::StartEngine() {
  if (PlayerPrefTags::isMusicOn && engineStartSound) engineStartSound->play();
  for (const Handle<GameObject>& control : controls) setActive(control, true);
  // Looked up at the press: the vehicle driven then may be a substitute that the level put in after the start.
  Rigidbody* body = busRigidBody.get();
  // A wired body takes precedence; the driven vehicle is looked up only when the handle is empty.
  if (body == nullptr) {
    if (GameObject* vehicle = FinalSelectedBus::drivenVehicle()) body = vehicle->getComponent<Rigidbody>();
  }
  if (body != nullptr) body->setKinematic(false);
  if (Animator* animator = animatorOf(engineStarUi)) {
    engineStarUi->setActive(false);
    animator->setEnabled(false);
  } else {
    setActive(engineStarUi, false);
  }
  const int tutorial = engine().services().require<Store>().getInt(keys::kTutorial, keys::kTutorialDefault);
  // levelNumber is the value read in onStart, while the tutorial flag is read fresh at each press.
  if (tutorial == 0 && levelNumber == 1) startRoutine(TatorialHandle());
}

// Both timers start together: the menu slides in at 3 seconds, while the routine is still waiting,
// and the picture goes at 6 seconds unless PlayoutANim hides it sooner.
Routine DashBoardControls::TatorialHandle() {
  invoke(&DashBoardControls::PlayinANim, kTutorialSlideDelaySeconds);
  // Written before the picture shows, so leaving the level during it does not bring it back.
  engine().services().require<Store>().setInt(keys::kTutorial, 1);
  setActive(tutorialImage, true);
  co_await seconds(kTutorialImageSeconds);
  setActive(tutorialImage, false);
}

void DashBoardControls::PlayinANim() {
  if (Animator* animator = animatorOf(SlidingMenu)) {
    // The opposite flag is cleared before the wanted one is set, so this call never leaves both
    // true.
    animator->setBool("IsOutAnim", false);
    animator->setBool("IsInAnim", true);
  }
  setActive(InButton, false);
  setActive(OutButton, true);
}

void DashBoardControls::PlayoutANim() {
  if (Animator* animator = animatorOf(SlidingMenu)) {
    animator->setBool("IsInAnim", false);
    animator->setBool("IsOutAnim", true);
  }
  setActive(InButton, true);
  setActive(OutButton, false);
  // The tutorial bubble points at the dashboard: it goes with it.
  setActive(tutorialImage, false);
  log::debug("out anim");
}

void DashBoardControls::hideText() {
  if (Text* text = warningText.get()) {
    text->setText("");
    text->gameObject().setActive(false);
  }
}

}  // namespace bl
