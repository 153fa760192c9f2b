#pragma once
// EnginePitch: raises the engine loop's pitch with the vehicle's speed, 0.8 at rest to 1.6 at 90 km/h and above.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class AudioSource;
class Rigidbody;

class EnginePitch : public Component {
 public:
  Handle<AudioSource> engine;
  Handle<Rigidbody> body;

  void onUpdate() override;
};

}  // namespace bl
