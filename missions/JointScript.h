#pragma once
// JointScript: the trailer hitch, on one half of the coupling (a trigger volume); the other half carries a collider
// tagged "Joint". The first "Joint" to enter hitches: the tractor is frozen and snapped to FrontPos, the separate
// tractor and trailer give way to the hitched vehicle (FinalTruck), the objective dialog opens with the delivery
// objective, the controller's isTrailerAttached is set, the object named "Chekpoint" is destroyed and the gear
// toggles. Later "Joint" contacts are ignored.
//
// With frontDrivesOn the tractor stays active: it is the front of the hitched vehicle (FinalTruck then holds only
// what the hitch adds, the trailer riding on the tractor's coupling), and the one driven on.
//
// GoOn() continues the hitched stage (bound by the scene to a button or an animation event): it stores the
// checkpoint flag (checkpoint::reachSecondStage) so that a restart resumes here, and shows cameraView and the final
// bay.
// Main thread only.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class JointScript : public Component {
 public:
  static constexpr const char* kHitchedObjective = "Transport the millitary supplies to the destination";

  Handle<GameObject> Front;
  Handle<GameObject> Back;
  Handle<GameObject> cameraView;
  Handle<GameObject> FrontPos;
  Handle<GameObject> FinalTruck;
  Handle<GameObject> ParkingPosition;
  bool frontDrivesOn = false;

  void onEnable() override;
  void onTriggerEnter(const Collider& other) override;
  void GoOn();

  bool hitched() const { return isJoint; }

 private:
  bool isJoint = false;
};

}  // namespace bl
