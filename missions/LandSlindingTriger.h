#pragma once
// LandSlindingTriger: a trigger volume before a stone fall. Every time a collider tagged "Bus" enters, the device
// rumbles and `stones` (inactive until then) is activated; its StoneHit stones fall.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace bl {

class LandSlindingTriger : public Component {
 public:
  Handle<GameObject> stones;

  void onTriggerEnter(const Collider& other) override;
};

}  // namespace bl
