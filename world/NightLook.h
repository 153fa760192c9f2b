#pragma once
// NightLook: the world's night look while the level is a night level (GameConstant::sceneChange is 1): the
// scene's glowing materials are switched through setNight (windows and street lamps lit) and the fog is darkened by
// kNightFogShade, whatever colour the weather gave it. Changes only when the lighting does. Main thread only.

#include <functional>

#include "platform/core/Component.h"

namespace bl {

class NightLook : public Component {
 public:
  static constexpr float kNightFogShade = 0.22f;

  // Switches the scene's own materials to their night (true) or day look; wired by the scene builder.
  explicit NightLook(std::function<void(bool night)> setNight) : setNight_(std::move(setNight)) {}
  void onStart() override;
  void onUpdate() override;

 private:
  std::function<void(bool)> setNight_;
  int shown_ = -1;
};

}  // namespace bl
