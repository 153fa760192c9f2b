#pragma once
// FinalSelectedBus: makes the chosen vehicle of a gameplay scene live. Every vehicle of the scene starts inactive;
// when this component is created (before any component of the scene starts) it publishes itself in Sbh, copies
// "Selected Bus" into GameConstant::vehicleNo and activates that vehicle:
//
//   1-3  the shared bus body (busParent) with body variant Vehicles[n] (the other two variants off), the follow
//        distance and height of that variant on busParent's VehicleCameraConfig, the Custom handling preset;
//   4-7  busParent off, Vehicles[n] on and made the follow camera's target, the SemiArcade preset;
//   8-9  as 4-7 with the Custom preset.
//
// A stored number outside 1-9, or one whose entry of Vehicles the scene left empty, is a damaged save: it is taken as
// vehicle 1 with a log line, so the controllers that index Vehicles never meet it.
//
// A scene may have the player drive another vehicle for a while, a substitute (the car before a vehicle switch): while
// one is set and active, drivenVehicle() is the substitute, the follow camera and the vehicle kit take it and the
// chosen vehicle waits frozen. Clearing it gives the chosen vehicle back, still frozen: the level releases it when the
// scene that follows is over (HandOverVehicle), or the engine start does where the level begins with it.
//
// Fields are wired by the scene builder before the hooks run. The handling preset goes to the VehicleKit service
// (nothing happens without one). Main thread only.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "state/GameState.h"

namespace bl {

class VehicleCamera;

class FinalSelectedBus : public Component {
 public:
  // Follow distance and height (world units) of the three body variants of the shared bus.
  struct BusCamera {
    float distance;
    float height;
  };
  static constexpr BusCamera kBusCameras[3] = {{7.0f, 2.5f}, {7.8f, 3.3f}, {7.5f, 2.8f}};

  // The live instance of the running gameplay scene; replaced by the next one, null once its scene is gone.
  // Held in the game state.
  inline static Handle<FinalSelectedBus>& Sbh = gameState().values.Sbh;

  // Indexed by vehicle number: 1-3 the body variants of the shared bus, 4-9 complete vehicles; entry 0 unused.
  std::vector<Handle<GameObject>> Vehicles;
  // The shared bus body of vehicles 1-3; carries the VehicleCameraConfig (on itself or a child).
  Handle<GameObject> busParent;
  // The follow camera whose target becomes Vehicles[n] for vehicles 4-9.
  Handle<VehicleCamera> vehicleCam;

  void onCreate() override;

  // The object of the driven vehicle: busParent for vehicles 1-3, Vehicles[vehicleNo] above; null when the scene has
  // no such object (or no FinalSelectedBus lives).
  static GameObject* drivenVehicle();
  // Makes vehicle the substitute of the live instance, or gives the chosen vehicle back if vehicle is the substitute;
  // nothing without a live instance.
  static void driveSubstitute(GameObject& vehicle);
  static void endSubstitute(const GameObject& vehicle);
  // The substitute while it is set and active, else null.
  static GameObject* substitute();
  // A vehicle number this scene can activate: 1-9 with a wired entry in Vehicles (and busParent for 1-3).
  bool isUsable(int vehicleNo) const;

 private:
  GameObject* chosenVehicle() const;
  void follow(GameObject* vehicle);

  Handle<GameObject> substitute_;
};

}  // namespace bl
