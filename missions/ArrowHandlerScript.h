#pragma once
// ArrowHandlerScript: turns the guidance arrow (the scene object tagged "arrow", found on activation) towards the
// level's current goal. Stop[c] and Destination[c] hold one child per level of chapter c (child level − 1): on
// activation both of the current level's objects are switched on and the stop becomes the target;
// ChangeTargetTransform() makes the destination the target. Every frame the arrow's forward axis points at the
// target, world up as up.
//
// The level is "CurrentLevel" (default 1) and the chapter GameConstant::currentChapter, read on activation; a
// chapter or level without an entry leaves the arrow without a target (and logs). Main thread only.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class GameObject;
class Transform;

class ArrowHandlerScript : public Component {
 public:
  Handle<GameObject> arrow;
  std::vector<Handle<GameObject>> Stop;
  std::vector<Handle<GameObject>> Destination;

  // What the arrow points at now; null before activation or when the level has no entry.
  GameObject* target() const { return target_.get(); }
  // The current level's object in Stop or Destination; null when there is none.
  GameObject* levelObject(const std::vector<Handle<GameObject>>& perChapter) const;

  void onEnable() override;
  void onUpdate() override;

  void ChangeTargetTransform();

 private:
  int levelNumber_ = 1;
  Handle<GameObject> target_;
};

}  // namespace bl
