#pragma once
// Simple_TrafficSystem: a detection zone (a trigger on a child of a path-following traffic vehicle). When a collider
// tagged "Bus" or "Player" enters, the vehicle's wheels stop at once (every handler's `tyres` is set) and 0.5 s
// later the parent's PathFollower is marked waiting; when one leaves, the wheels turn again at once and 2 s later
// the waiting mark is cleared. The routines are never cancelled: an entry and an exit within half a second still
// stop the vehicle half a second after the entry and let it go two seconds after the exit. Main thread only.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class moveTyre;

class Simple_TrafficSystem : public Component {
 public:
  static constexpr double kStopDelaySeconds = 0.5;
  static constexpr double kResumeDelaySeconds = 2.0;

  std::vector<Handle<moveTyre>> handler;  // wired on the scene: the parent vehicle's wheel spinners

  void onEnable() override { pending_ = 0; }
  void onTriggerEnter(const Collider& other) override;
  void onTriggerExit(const Collider& other) override;

  // A stop or a resume is still to come.
  bool busy() const { return pending_ > 0; }

 private:
  static bool isPlayer(const Collider& other);
  void setTyres(bool stopped);
  Routine stopAfterDelay();
  Routine resumeAfterDelay();

  int pending_ = 0;
};

}  // namespace bl
