#pragma once
// Small scene-wiring components of the mission builders.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {
class DistanceOfObjects;
class DropPassenger;
class GameObject;
class Image;
class PassengerPicking;
}  // namespace bl

namespace bl::content {

// Shows a HUD object while its own object is active (a level's hint, only in that level).
class ShowWhileActive : public Component {
 public:
  Handle<GameObject> shown;
  void onEnable() override;
  void onDisable() override;
};

// Keeps the guidance arrow over the driven vehicle's roof; its rotation is the ArrowHandlerScript's.
class ArrowMount : public Component {
 public:
  float aboveRoofMetres = 1.2f;  // under the driving camera, which sees it from above
  void onLateUpdate() override;

 private:
  Handle<GameObject> vehicle_;
  float height_ = 4.0f;
};

// Hands the passenger scenes the vehicle chosen in the garage (known only once the scene runs): its visible body to
// both bays, and the vehicle itself to the siren's fade. Shows the bay gauge while it has something to show.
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
// mesh of the others; its parent carries the rigid body.
GameObject* visibleBody(int vehicleNo);

}  // namespace bl::content
