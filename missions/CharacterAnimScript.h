#pragma once
// CharacterAnimScript: a pedestrian with an Animation holding the clip "death" and a trigger volume. When an object
// tagged "Bus" enters, the pedestrian stops walking (its PathFollower or CrossingWalker, if any), plays "death" and the
// controller's deathsound, and 2.5 seconds later fails the level with "You Hit A Man!!!" (unless it has ended
// meanwhile) and destroys itself. Each entry starts its own removal routine; the first one to end removes the
// pedestrian, which stops the others.

#include "platform/core/Component.h"

namespace bl {

class CharacterAnimScript : public Component {
 public:
  static constexpr float kRemovalSeconds = 2.5f;
  static constexpr const char* kDeathClip = "death";

  bool isHit() const { return hit_; }

  void onTriggerEnter(const Collider& other) override;

 private:
  Routine removeLater();

  bool hit_ = false;
};

}  // namespace bl
