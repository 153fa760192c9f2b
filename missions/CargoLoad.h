#pragma once
// CargoLoad: a load of loose pieces (drums, logs) that rides on a truck's bed between its side walls. Each child of
// the load's object is one piece with a dynamic Rigidbody, so braking, bends and bumps move it and rough driving
// throws it off. Every time the load is shown (the level starts with it, the drums are loaded, the revive brings a
// fresh one) it is set down at the next physics step in its slots on the bed, moving with the truck, and the truck's
// catch volume (the "cargofall" volume around it, below the bed) is switched on.
//
// The load's object must not be a child of the truck: the pieces move on their own. Main thread only.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class CargoLoad : public Component {
 public:
  struct Slot {
    glm::vec3 position{0.0f};  // in the truck's space
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  Handle<GameObject> truck;
  Handle<GameObject> catchVolume;
  std::vector<Slot> slots;  // child i sits in slot i

  void onEnable() override;
  void onFixedUpdate() override;

  // Pieces still on the truck: within `metres` of their slot.
  int piecesInPlace(float metres) const;

 private:
  bool pending_ = false;
};

}  // namespace bl
