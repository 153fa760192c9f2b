#pragma once
// CrossingWalker: a pedestrian who crosses the road between two kerbs, back and forth. At each kerb it waits
// kerbWaitSeconds, and then for as long as the driven vehicle is within holdMetres of the crossing, so that a driver
// who waits for a pedestrian on the road is not met by the next one. A pedestrian who is hit (CharacterAnimScript)
// stops where it is. Moves its own Transform, facing where it walks; no allocation per frame.

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace bl {

class CrossingWalker : public Component {
 public:
  glm::vec3 from{0.0f};  // world, on the kerb
  glm::vec3 to{0.0f};
  float speedMps = 1.3f;
  float kerbWaitSeconds = 2.5f;
  float holdMetres = 40.0f;

  // Walking over the road (not waiting at a kerb, not hit).
  bool isCrossing() const { return !waiting_ && !stopped_; }
  // Stops for good (a hit).
  void stop() { stopped_ = true; }

  void onStart() override;
  void onUpdate() override;

 private:
  bool vehicleNear() const;

  bool towardsTo_ = true;
  bool waiting_ = true;
  bool stopped_ = false;
  float waited_ = 0.0f;
};

}  // namespace bl
