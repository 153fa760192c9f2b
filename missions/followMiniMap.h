#pragma once
// followMiniMap: on the minimap camera. On activation it finds the scene object tagged "mapfollow" (the driven
// vehicle's follow mark); after all other per-frame work it places the camera 350 units above that object, leaving
// its rotation alone. Until a followed object is found (none active yet) it looks again each frame. Whenever the
// driven vehicle (FinalSelectedBus::drivenVehicle) changes, it follows that vehicle's own mark, a child tagged
// "mapfollow".

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class GameObject;

class followMiniMap : public Component {
 public:
  static constexpr float kHeight = 350.0f;

  Handle<GameObject> player;

  void onEnable() override;
  void onLateUpdate() override;

 private:
  Handle<GameObject> followedVehicle_;  // whose mark is followed
};

}  // namespace bl
