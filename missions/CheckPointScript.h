#pragma once
// Checkpoints and barriers: the two-stage resume and the road's markers and booms. All recognise the player's vehicle
// by the tag "Bus".
//
// CheckPointScript (on a level object) is the one piece other missions use. A mission that reaches its second stage
// sets the persisted "CheckPointStatus" to 1 (keys::kCheckPointStatus); the flag survives failing and restarting, and
// is cleared by the home button and by completing a level. When the object with a CheckPointScript is activated
// with the flag at 1, it hides StartTruck, shows EndTruck and FinalPostion, and sets the controller's objective text
// to kObjective; with the flag at 0 it does nothing. Wire it on the level's object (activated at the level's start,
// after the controller has written its own objective) and set the flag from the mission when stage two begins, with
// checkpoint::reachSecondStage; what must also resume in stage two asks checkpoint::atSecondStage.
//
// CheckPointSCollection: a marker on a trigger volume; the first "Bus" to enter plays the controller's
// checkpointSound and the marker deactivates itself.
// CheckPointAtEntrance: a barrier; "Bus" entering plays "OpenRod" on gate, leaving plays "CloseRod".
// liverCheckPost: the same with the clip names in openClip and closeClip, on checkpost.
// BarrierBoom: on the boom's root, beside its animation; it follows the clips the barrier plays and keeps the
// blocking collider enabled only while the boom is down or rising from down. A boom that is up, or coming down,
// blocks nothing, so that a boom closing over a vehicle neither traps nor launches it.
// Main thread only.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class Animation;
class BoxCollider;
class Store;

namespace checkpoint {
// Stores "CheckPointStatus" = 1: from now on a restart of the level resumes at its second stage.
void reachSecondStage(Store& store);
// The flag is set: a level starting now starts at its second stage.
bool atSecondStage(const Store& store);
}  // namespace checkpoint

class CheckPointScript : public Component {
 public:
  static constexpr const char* kObjective = "Transport the millitary supplies to the destination";

  Handle<GameObject> StartTruck;    // shown in the first stage only
  Handle<GameObject> EndTruck;      // the second stage's vehicle
  Handle<GameObject> FinalPostion;  // the second stage's goal

  void onEnable() override;
};

class CheckPointSCollection : public Component {
 public:
  void onTriggerEnter(const Collider& other) override;
};

class CheckPointAtEntrance : public Component {
 public:
  static constexpr const char* kOpenClip = "OpenRod";
  static constexpr const char* kCloseClip = "CloseRod";

  Handle<Animation> gate;

  void onTriggerEnter(const Collider& other) override;
  void onTriggerExit(const Collider& other) override;
};

class BarrierBoom : public Component {
 public:
  enum class State { Closed, Opening, Open, Closing };

  Handle<Animation> animation;
  std::string openClip;
  std::string closeClip;
  Handle<BoxCollider> blocker;  // the solid wall under the boom, as wide as the road it closes

  State state() const { return state_; }
  bool isOpen() const { return state_ == State::Open; }
  bool blocking() const { return blocking_; }

  void onStart() override;
  void onUpdate() override;

 private:
  void setBlocking(bool blocking);

  State state_ = State::Closed;
  bool blocking_ = true;
  bool risingFromDown_ = true;
};

class liverCheckPost : public Component {
 public:
  Handle<Animation> checkpost;
  std::string openClip;
  std::string closeClip;

  void onTriggerEnter(const Collider& other) override;
  void onTriggerExit(const Collider& other) override;
};

}  // namespace bl
