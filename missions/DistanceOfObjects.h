#pragma once
// DistanceOfObjects: fades its object's audio source in as two objects close on each other: every frame the volume is
// 1 − d / 150 for a distance d up to 150 units, 0 beyond (full when they touch, silent from 150 away). Nothing changes
// while either object is missing.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class GameObject;

class DistanceOfObjects : public Component {
 public:
  static constexpr float kSilentDistance = 150.0f;

  Handle<GameObject> target1;
  Handle<GameObject> target2;

  static float volumeAt(float distance) {
    return distance > kSilentDistance ? 0.0f : 1.0f - distance / kSilentDistance;
  }

  void onUpdate() override;
};

}  // namespace bl
