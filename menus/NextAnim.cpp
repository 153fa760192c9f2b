/*
 * Hands the menu's intro on from one element to the next by setting one bool on the target's
 * Animator. Most handlers pass a fixed object name to startByName, while the Play button is
 * reached through the menu controller's own handle. Targets are looked up afresh at each event and
 * nothing is remembered between calls, so the handlers do not depend on each other's order.
 */
#include "menus/NextAnim.h"

#include "menus/MainMenuScript.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace bl {

namespace {

// Returns false only when the object has no Animator, and leaves the log line to the caller, who
// knows what the target is called.
bool startAnimator(GameObject& target) {
  Animator* animator = target.getComponent<Animator>();
  if (animator == nullptr) return false;
  animator->setBool(NextAnim::kParameter, true);
  return true;
}

}  // namespace

// The required flag only decides whether a missing object is logged. An object that is found but
// has no Animator is logged either way.
void NextAnim::startByName(std::string_view name, bool required) {
  GameObject* target = engine().find(name);
  if (target == nullptr) {
    if (required) log::error("intro animation: no object named \"{}\" in the scene", name);
    return;
  }
  if (!startAnimator(*target)) log::error("intro animation: \"{}\" has no animator", name);
}

void NextAnim::PlayAnim() {
  const MainMenuScript* menu = engine().findObjectOfType<MainMenuScript>();
  // A missing menu and an unset PlayButton both give null here and end in the same log line as a
  // button without an Animator.
  GameObject* button = menu != nullptr ? menu->PlayButton.get() : nullptr;
  if (button == nullptr || !startAnimator(*button))
    log::error("intro animation: the menu's Play button has no animator");
}

void NextAnim::CarSelectionAnim() { startByName("carselection", true); }
void NextAnim::RateAnim() { startByName("rate", true); }
void NextAnim::LogoAnim() { startByName("RateLogo", true); }
void NextAnim::LikeButtonAnim() { startByName("RateButton", true); }
void NextAnim::NotNowButtonAnim() { startByName("NotnowButton", true); }
void NextAnim::FeedbackButtonAnim() { startByName("FeedBackButton", true); }
void NextAnim::LevelSelectionSelectButton() { startByName("Selectbutton", true); }

void NextAnim::rightleftbuttonanim() {
  startByName("Left", false);
  startByName("Right", false);
}

void NextAnim::LevelBackBtnanim() { startByName("backButton", true); }
void NextAnim::MoreAnim() {}

void NextAnim::PlayScrollSound() {
  GameObject* holder = engine().find("ScrollSound");
  // A missing holder and a holder without an AudioSource both leave source null, so one check
  // covers both.
  AudioSource* source = holder != nullptr ? holder->getComponent<AudioSource>() : nullptr;
  if (source == nullptr) {
    log::error("intro animation: no \"ScrollSound\" with an audio source in the scene");
    return;
  }
  source->play();
}

}  // namespace bl
