#pragma once
// parkingAtPoint: the troop stop, a small trigger object under the troop group (the object carrying
// ArmySettingInTruck). The bus entering it starts the boarding, empties and hides the bay gauge, hides the level's
// stop marker and then this stop. Any collider leaving empties the gauge. Main thread only.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class Image;

class parkingAtPoint : public Component {
 public:
  Handle<Image> parkingfill;
  // Per chapter: child "CurrentLevel" - 1 is the level's stop marker (the guidance arrow's stops).
  std::vector<Handle<GameObject>> stopMarkers;

  void onEnable() override;
  void onTriggerEnter(const Collider& other) override;
  void onTriggerExit(const Collider& other) override;
};

}  // namespace bl
