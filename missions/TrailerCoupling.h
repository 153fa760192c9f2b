#pragma once
// TrailerCoupling: fits the trailer hitch to the vehicle chosen in the garage, known only once the scene runs, and
// carries the hitch on into its second stage. On the hitch's root object of a trailer level, beside its
// CheckPointScript.
//
// At start it shows the driven vehicle's tow hitch (its child named kTowHitchName, tagged "Joint"), makes that
// vehicle the JointScript's tractor (which drives on as the hitched vehicle's front) and the TowedTrailer's, and
// puts FrontPos where that vehicle's hitch lies on the parked trailer's coupling eye (`eye`), facing as the trailer
// does. A level that starts at its second stage (checkpoint::atSecondStage, the CheckPointScript has shown the
// hitched trailer) sets the vehicle down there, hitched, with the arrow on the destination.
//
// Once the hitch has happened and its objective dialog is closed, it continues the hitched stage (JointScript::GoOn),
// releases the tractor the hitch froze and turns the arrow to the destination. For the whole level the tractor's
// chase camera sits cameraBackMetres further back and cameraUpMetres higher, so that the view clears the trailer,
// behind the tractor while backing onto it and on the coupling afterwards. Main thread only.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class JointScript;
class TowedTrailer;

class TrailerCoupling : public Component {
 public:
  static constexpr const char* kTowHitchName = "Tow Hitch";

  Handle<JointScript> joint;
  Handle<TowedTrailer> towed;
  Handle<GameObject> eye;              // the parked trailer's coupling eye
  std::function<void()> changeTarget;  // turns the guidance arrow to the destination
  float cameraBackMetres = 12.0f;
  float cameraUpMetres = 6.5f;

  void onStart() override;
  void onUpdate() override;

  bool wentOn() const { return wentOn_; }

 private:
  void goOn();
  void frameTheTrailer();

  bool wentOn_ = false;
  bool framed_ = false;
};

}  // namespace bl
