#pragma once
// CollisiionDetection: a trigger volume over water. The first collider tagged "Bus" to enter throws a copy of
// WaterSplash where it entered (unrotated), starts the controller's end-of-level interstitial routine and fails
// the level 1 second later (unless it has ended meanwhile). Later entries change nothing.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace bl {

class CollisiionDetection : public Component {
 public:
  static constexpr float kGameOverDelaySeconds = 1.0f;

  Handle<GameObject> WaterSplash;  // a template, kept inactive

  bool gameOver() const { return isGameOver; }

  void onTriggerEnter(const Collider& other) override;

 private:
  void failLevel();

  bool isGameOver = false;
};

}  // namespace bl
