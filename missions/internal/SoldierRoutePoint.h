#pragma once
// What the two route-point components of the troop boarding share: a trigger point whose own tag gives its role,
// "1" the climbing point (the soldier climbs, then 0.2 s later walks on along paths[1]) or "SetAnim" the seat point
// (the soldier takes the next seat inside the truck). Each derived type keeps its own seat counter.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/paths/WaypointPath.h"

namespace bl::missions {

class SoldierRoutePoint : public Component {
 public:
  static constexpr float kClimbSeconds = 0.2f;
  static constexpr float kAfterClimbSpeed = 1.0f;

  std::vector<Handle<WaypointPath>> paths;            // entry 1: the path after climbing
  std::vector<Handle<GameObject>> armyPersonsTruck1;  // the seats inside the truck, inactive until filled

  void onTriggerEnter(const Collider& other) override;
  void changePath();

 protected:
  int currenLevel = 1;  // "CurrentLevel" as read on activation

  void readLevel();
  virtual int& seatCounter() = 0;
  // After the seat has been filled (or not, for want of one) and before the soldier is hidden.
  virtual void onSeated(GameObject& /*soldier*/, bool /*hasSeat*/) {}
  virtual void afterSeated() {}

 private:
  void seat(GameObject& soldier);

  Handle<GameObject> ArmyPerson;  // the soldier climbing
};

}  // namespace bl::missions
