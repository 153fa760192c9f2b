#pragma once
// GameSystems: every engine subsystem the game runs on, created in the order the frame needs them (input first,
// the UI before the renderer that the windowed loop adds later) and provided as services.
//
// Lifetime: create after the Engine, destroy before it, and only after the scenes are unloaded (their components
// still reach these services in their last hooks). Headless runs open no device of any kind.

#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehiclekit/VehicleKit.h"

namespace bl::app {

class GameSystems {
 public:
  GameSystems(Engine& engine, Store& store, bool headless);
  ~GameSystems();
  GameSystems(const GameSystems&) = delete;
  GameSystems& operator=(const GameSystems&) = delete;

  InputSystem& input() { return input_; }
  AudioMixer& audio() { return audio_; }

 private:
  Engine& engine_;
  InputSystem input_;
  TweenSystem tweens_;
  PhysicsWorld physics_;
  VehicleKit vehicles_;
  UiSystem ui_;
  Device device_;
  ClipLibrary clips_;
  AudioMixer audio_;
};

}  // namespace bl::app
