#pragma once
// ChangeAnimation: a route point of the troop boarding (missions/internal/SoldierRoutePoint.h has the roles). On
// activation it resets the shared seat counter and activates the level's troop group (child "CurrentLevel" - 1 of
// armysc[currentChapter]). A soldier reaching the seat point fills the next seat, shows the handbrake released,
// disappears and asks the troop group to depart (ArmySettingInTruck::startTruck).
//
// More soldiers than seats never reach past the seats: the extra soldier sits down where it is (a log line) and
// counts as seated. Main thread only.

#include <vector>

#include "missions/internal/SoldierRoutePoint.h"
#include "state/GameState.h"

namespace bl {

class ArmySettingInTruck;

class ChangeAnimation : public missions::SoldierRoutePoint {
 public:
  // Seats filled so far, shared by every ChangeAnimation; held in the game state.
  inline static int& armyPersonNumber = gameState().values.armyPersonNumber;

  std::vector<Handle<GameObject>> armysc;  // per chapter: child "CurrentLevel" - 1 is the level's troop group
  Handle<GameObject> handbrake;            // child 0: the released look, child 1: the engaged look

  void onEnable() override;

 protected:
  int& seatCounter() override { return armyPersonNumber; }
  void onSeated(GameObject& soldier, bool hasSeat) override;
  void afterSeated() override;

 private:
  ArmySettingInTruck* troopGroup() const;
};

// The same route point for the seats of a second truck: its own counter, no troop group and no handbrake.
class NewChangeAnimationInTruck : public missions::SoldierRoutePoint {
 public:
  inline static int& armyPersonNumber = gameState().values.truckArmyPersonNumber;

  void onEnable() override;

 protected:
  int& seatCounter() override { return armyPersonNumber; }
};

}  // namespace bl
