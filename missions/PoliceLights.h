#pragma once
// PoliceLights: the light bar and siren of a police vehicle. While Active, every frame moves `timer` towards 0 by
// `time` steps per second and, when it reaches 0, advances the 12-step cycle: steps 1 and 3 red, 5 and 7 blue,
// 2, 4, 6 and 8 dark, 9 to 12 leave the lamps as they are (dark). The first frame starts step 1. The object's audio
// source (the siren) is enabled every Active frame. Inactive: siren disabled, every lamp off.
//
// A lamp is a glowing mesh, switched by enabling its renderer (not its object's activation, which costs more than a
// frame should). Main thread only.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class MeshRenderer;

enum class LightsMode { Active = 1, Inactive = 2 };

class PoliceLights : public Component {
 public:
  static constexpr int kSteps = 12;

  std::vector<Handle<MeshRenderer>> RedLights;
  std::vector<Handle<MeshRenderer>> BlueLights;
  float time = 20.0f;  // flash steps per second
  LightsMode lightsMode = LightsMode::Active;

  int lightNum() const { return lightNum_; }

  void onUpdate() override;

 private:
  static void switchAll(const std::vector<Handle<MeshRenderer>>& lamps, bool on);

  float timer_ = 0.0f;
  int lightNum_ = 0;
};

}  // namespace bl
