#pragma once
// enableSelectedTruck: on a level object. When it is activated, makes `TruckMeshes` visible if they were not (and
// remembers that it did) and turns the arrow to the level's destination (arrowTarget.ChangeTargetTransform). When it is
// deactivated, hides the meshes again only if it was the one that showed them: they return to the state it found.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class ArrowHandlerScript;
class GameObject;

class enableSelectedTruck : public Component {
 public:
  Handle<GameObject> TruckMeshes;
  Handle<ArrowHandlerScript> arrowTarget;

  bool alreadyActive() const { return alreadyActive_; }

  void onEnable() override;
  void onDisable() override;

 private:
  bool alreadyActive_ = false;
};

}  // namespace bl
