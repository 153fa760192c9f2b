#pragma once
// TowedTrailer: a trailer riding on a tractor's coupling. Its object's origin is the trailer's coupling eye (on the
// ground under it), its body lies behind along -z, its axle axleMetres back. Each frame, after the tractor has
// moved, the eye is put on the tractor's hitch point and the axle is pulled straight towards it: the axle follows
// the path of the hitch point, cutting bends inwards as a real trailer does, and never pushes the tractor. The pose
// depends only on the tractor's poses, so a run repeats exactly.
//
// - place() puts the trailer straight behind the tractor (on activation, and when the tractor is set down somewhere
//   else); the axle is where the last place() or frame left it otherwise.
// - The trailer has no collider: it cannot snag on a kerb or push the tractor off its line.
// - wheels turn about their own x axis by the distance the axle rolled.
// Main thread only.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class TowedTrailer : public Component {
 public:
  Handle<GameObject> tractor;
  glm::vec3 hitchPoint{0.0f};  // on the tractor, in its local frame
  float axleMetres = 7.0f;     // from the coupling eye back to the axle
  float wheelRadiusMetres = 0.5f;
  std::vector<Handle<GameObject>> wheels;

  void place();
  void onEnable() override { place(); }
  void onLateUpdate() override { follow(); }

  // Where the axle is, on the ground plane (x, z).
  glm::vec2 axle() const { return axle_; }
  // The tractor's yaw less the trailer's, within ±180: positive while the tractor has turned right of the trailer.
  float articulationDegrees() const;

 private:
  void follow();

  glm::vec2 axle_{0.0f};
  float wheelTurnDegrees_ = 0.0f;
};

}  // namespace bl
