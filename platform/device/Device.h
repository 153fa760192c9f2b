#pragma once
// Device: the phone-side services the game asks for, on a desktop: vibration, acceleration (tilt), network
// reachability, opening links, graphics memory, quality levels and full-screen video. An EngineSystem and a
// service: the application adds it after the InputSystem (video cancelling reads this frame's input) and provides
// it (`services().get<Device>()`).
//
//   vibrate        rumbles the gamepads that can; without one it writes a log line
//   acceleration   the InputSystem's (gamepad stick or steer keys, InputSystem.h), level without one
//   reachability   a local network when an interface other than loopback is up with an address
//   openUrl        xdg-open with the link as one argument, never through a shell (LinkOpener.h); headless runs
//                  only log the link. Refused links return an error and write a log line.
//   graphics       memory and quality levels from the renderer's GraphicsProvider service, else from the settings
//   video          VideoPlayer.h
// Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Result.h"
#include "platform/device/LinkOpener.h"
#include "platform/device/NetworkReachability.h"
#include "platform/device/VideoPlayer.h"

namespace bl {

struct DeviceSettings {
  // Links are logged instead of opened.
  bool headless = false;
  std::string linkOpener = "xdg-open";
  // Without a renderer's provider.
  int graphicsMemoryMb = 1024;
  std::vector<std::string> qualityLevels{"Low", "Medium", "High"};
  int defaultQualityLevel = 1;
  // Lists the network interfaces; null: the system's (tests give their own).
  std::function<std::vector<NetworkInterfaceInfo>()> listInterfaces{};
  std::vector<VideoClip> videoClips{};
  float defaultVideoSeconds = 3.0f;
  float vibrateStrength = 0.8f;
  float vibrateSeconds = 0.4f;
};

class Device : public EngineSystem {
 public:
  Device(Engine& engine, DeviceSettings settings = {});
  ~Device() override;
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  void vibrate();
  // In g; (0, 0, -1) lying flat and level.
  glm::vec3 acceleration() const;
  NetworkReachability internetReachability() const;
  Status openUrl(std::string_view url);

  int graphicsMemorySizeMb() const;
  int qualityLevelCount() const;
  std::string qualityLevelName(int level) const;
  int qualityLevel() const;
  // An unknown level is refused (error and log line) and the level stays.
  Status setQualityLevel(int level, bool applyExpensiveChanges = true);

  VideoPlayer& video() { return video_; }
  const VideoPlayer& video() const { return video_; }

  void onFrameBegin(Engine& engine) override;
  void onFrameEnd(Engine& engine) override;

 private:
  Engine& engine_;
  DeviceSettings settings_;
  LinkOpener links_;
  VideoPlayer video_;
  int qualityLevel_;
};

}  // namespace bl
