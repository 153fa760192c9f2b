#pragma once
// PassengerSceneBinding: hands the passenger scenes the vehicle chosen in the garage (known only once the scene runs):
// its visible body to both bays, and the vehicle itself to the siren's fade. Shows the bay gauge's frame while the
// gauge has something to show, and hides it when switched off.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class DistanceOfObjects;
class DropPassenger;
class GameObject;
class Image;
class PassengerPicking;

class PassengerSceneBinding : public Component {
 public:
  Handle<PassengerPicking> pickUp;
  Handle<DropPassenger> dropOff;
  Handle<DistanceOfObjects> sirenFade;
  Handle<Image> gauge;
  Handle<GameObject> gaugeFrame;

  void onStart() override;
  void onUpdate() override;
  void onDisable() override;
};

// The visible body of a vehicle of FinalSelectedBus::Vehicles: the body variant of the shared bus (1-3), the body
// mesh ("Body Look") of the others; its parent carries the rigid body. Null outside 1..Vehicles.size() - 1.
GameObject* visibleBody(int vehicleNo);

}  // namespace bl
