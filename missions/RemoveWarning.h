#pragma once
// RemoveWarning: a trigger volume after a landslide. When a collider tagged "Car" enters, `warning` is hidden and
// the trigger destroys its own object.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace bl {

class RemoveWarning : public Component {
 public:
  Handle<GameObject> warning;

  void onTriggerEnter(const Collider& other) override;
};

}  // namespace bl
