#pragma once
// ObjectDropScript: a load that must not meet a "hurdle" (a trigger volume along the road). Meeting one while the
// level runs fails it at once (GameOver, with its dialog), destroys this object and plays the drop sound; after the
// level has ended (isGameComplete) a hurdle does nothing. Main thread only.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class ObjectDropScript : public Component {
 public:
  Handle<GameObject> objectDrop;  // carries the drop sound's AudioSource

  void onTriggerEnter(const Collider& other) override;
};

}  // namespace bl
