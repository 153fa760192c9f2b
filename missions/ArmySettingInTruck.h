#pragma once
// ArmySettingInTruck: the troop group of a boarding level, with a box trigger volume. Boarding (StartAnimation)
// freezes the truck, swaps the driving camera for the boarding camera, hides the controls and sends the soldiers off
// one after another along their paths: soldier i sets off 0.5 + i seconds after boarding starts, walking. The route
// points (ChangeAnimation) seat them; each seat asks startTruck(), which departs once no soldier is left walking:
// 1 s later the driving camera and the controls come back and the truck is released.
//
// - Boarding starts once: the stop (parkingAtPoint) and the group's own trigger may both start it; the second call
//   does nothing, so no soldier is sent off twice.
// - A soldier seated where it stands (seatedInPlace, when the truck's seats are full) counts as seated.
// Main thread only.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class ArmySettingInTruck : public Component {
 public:
  static constexpr float kFirstSoldierSeconds = 0.5f;
  static constexpr float kNextSoldierSeconds = 1.0f;
  static constexpr float kDepartureSeconds = 1.0f;

  Handle<GameObject> mainCamera;
  Handle<GameObject> OtherCamera;
  Handle<GameObject> controls;
  Handle<GameObject> truck;
  // In boarding order; each has a disabled PathFollower, an Animation with "walk" and "climb", the tag "ArmyPerson".
  std::vector<Handle<GameObject>> armyPerson;

  void onTriggerEnter(const Collider& other) override;
  void StartAnimation();
  void startTruck();
  // A soldier that stays where it reached the seat point, for want of a seat.
  void seatedInPlace(GameObject& soldier);

  bool boardingStarted() const { return boarding_; }
  bool departed() const { return departed_; }

 private:
  Routine boardingChain();
  Routine departure();
  bool walking(const GameObject& soldier) const;

  bool boarding_ = false;
  bool departing_ = false;
  bool departed_ = false;
  std::vector<Handle<GameObject>> seatedInPlace_;
};

}  // namespace bl
