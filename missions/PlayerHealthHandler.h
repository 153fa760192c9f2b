#pragma once
// PlayerHealthHandler: on something the vehicle can crash into. Every physics contact with an object tagged "Bus"
// takes kDamage from the level's health bar (GameplayScript::healthBar, 1 = full; the image holds it at 0) and tells
// the level so (noteCrashDamage: the level can no longer earn its third star). When the bar is empty: the first time
// in the level the health offer opens (damageRewardo_once); any later time the health-lost ending starts once
// (healthLossHandled): the driven vehicle freezes and 2.5 s later the level fails with "You Lost the health!!!".
// Both flags live on the controller, shared by every handler of the level. A level that has ended already takes no
// damage. Needs GameplayScript::gsh. Main thread only.

#include "platform/core/Component.h"

namespace bl {

class PlayerHealthHandler : public Component {
 public:
  static constexpr float kDamage = 0.12f;
  static constexpr float kHealthLostDelaySeconds = 2.5f;

  void onCollisionEnter(const Collision& collision) override;

 private:
  Routine healthLost();
};

}  // namespace bl
