/*
 * Resumes a level at its second stage from a flag in the Store, and reacts to the vehicle passing
 * markers and barriers. reachSecondStage writes the flag that onEnable later reads, so the objects
 * are swapped on activation and not when the flag is set. The barrier triggers only start clips;
 * BarrierBoom polls its own Animation each frame, derives a state from the clip that is playing,
 * and switches the blocking collider to match.
 */
#include "missions/CheckPointScript.h"

#include "level/GameplayScript.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "state/PrefKeys.h"

namespace bl {

namespace {
bool isBus(const Collider& other) { return other.gameObject().compareTag("Bus"); }
void setActive(const Handle<GameObject>& object, bool active) {
  if (object) object->setActive(active);
}
void play(const Handle<Animation>& animation, std::string_view clip) {
  if (animation) animation->play(clip);
}
}  // namespace

void checkpoint::reachSecondStage(Store& store) { store.setInt(keys::kCheckPointStatus, 1); }

bool checkpoint::atSecondStage(const Store& store) {
  return store.getInt(keys::kCheckPointStatus, keys::kCheckPointStatusDefault) == 1;
}

void CheckPointScript::onEnable() {
  if (!checkpoint::atSecondStage(engine().services().require<Store>())) return;
  setActive(StartTruck, false);
  setActive(EndTruck, true);
  if (GameplayScript* level = GameplayScript::gsh.get()) {
    if (level->dialogs.objectiveText) level->dialogs.objectiveText->setText(kObjective);
  }
  setActive(FinalPostion, true);
}

void CheckPointSCollection::onTriggerEnter(const Collider& other) {
  if (!isBus(other)) return;
  if (GameplayScript* level = GameplayScript::gsh.get()) {
    if (level->sounds.checkpointSound) level->sounds.checkpointSound->play();
  }
  gameObject().setActive(false);
}

void CheckPointAtEntrance::onTriggerEnter(const Collider& other) {
  if (isBus(other)) play(gate, kOpenClip);
}

void CheckPointAtEntrance::onTriggerExit(const Collider& other) {
  if (isBus(other)) play(gate, kCloseClip);
}

void BarrierBoom::onStart() { setBlocking(state_ == State::Closed || state_ == State::Opening); }

void BarrierBoom::onUpdate() {
  const Animation* a = animation.get();
  if (a == nullptr) return;
  State next = state_;
  if (a->isPlaying(openClip)) {
    next = State::Opening;
  } else if (a->isPlaying(closeClip)) {
    next = State::Closing;
  } else if (state_ == State::Opening) {
    // Neither clip is playing any more, so the movement has ended: Opening settles to Open here,
    // and Closing to Closed below. A boom at rest keeps its state.
    next = State::Open;
  } else if (state_ == State::Closing) {
    next = State::Closed;
  }
  if (next == state_) return;
  // A boom rising again before it was down may stand over the vehicle: it stays passable until it is up.
  if (next == State::Opening) risingFromDown_ = state_ == State::Closed;
  // Assigned only after risingFromDown_ is worked out, since that test needs the state being left.
  state_ = next;
  // Closed to Opening keeps the wall up until Open; Closing to Opening leaves it off all the way
  // up.
  setBlocking(state_ == State::Closed || (state_ == State::Opening && risingFromDown_));
}

void BarrierBoom::setBlocking(bool blocking) {
  blocking_ = blocking;
  if (BoxCollider* c = blocker.get()) c->setEnabled(blocking);
}

void liverCheckPost::onTriggerEnter(const Collider& other) {
  if (isBus(other)) play(checkpost, openClip);
}

void liverCheckPost::onTriggerExit(const Collider& other) {
  if (isBus(other)) play(checkpost, closeClip);
}

}  // namespace bl
