/*
 * Answers the game's device requests by passing them to whichever service is present and falling
 * back to the settings otherwise. Input and graphics services are looked up at each call, so they
 * may appear after the device is built. The frame hooks drive the rest: the beginning of a frame
 * advances a playing video, the end collects finished link openers.
 */
#include "platform/device/Device.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/device/GraphicsProvider.h"
#include "platform/input/InputSystem.h"

namespace bl {

// The members after settings_ read from it and not from the parameter, which has been moved from;
// settings_ must therefore stay declared before them. The default level is held within the list:
// with three names 5 becomes 2, and with an empty list it is 0.
Device::Device(Engine& engine, DeviceSettings settings)
    : engine_(engine),
      settings_(std::move(settings)),
      links_(settings_.linkOpener),
      video_(engine, settings_.videoClips, settings_.defaultVideoSeconds),
      qualityLevel_(std::clamp(settings_.defaultQualityLevel, 0,
                               std::max(static_cast<int>(settings_.qualityLevels.size()) - 1, 0))) {}

Device::~Device() = default;

void Device::vibrate() {
  InputSystem* input = engine_.services().get<InputSystem>();
  // A false result from rumble falls through to the log line, just as a missing input system does.
  if (input != nullptr && input->rumble(settings_.vibrateStrength, settings_.vibrateSeconds)) return;
  log::info("device: vibrate (no gamepad to rumble)");
}

glm::vec3 Device::acceleration() const {
  const InputSystem* input = engine_.services().get<InputSystem>();
  return input != nullptr ? input->acceleration() : glm::vec3(0.0f, 0.0f, -1.0f);
}

NetworkReachability Device::internetReachability() const {
  const std::vector<NetworkInterfaceInfo> interfaces =
      settings_.listInterfaces ? settings_.listInterfaces() : listNetworkInterfaces();
  return reachabilityOf(interfaces);
}

Status Device::openUrl(std::string_view url) {
  // Checked before the headless branch, so headless runs refuse the same links as real ones.
  if (Status ok = checkLink(url); !ok) {
    log::warn("device: link refused: {}", ok.error());
    return ok;
  }
  if (settings_.headless) {
    log::info("device: open link (headless, not opened): {}", url);
    return {};
  }
  Status opened = links_.open(url);
  if (!opened) {
    log::warn("device: {}", opened.error());
  } else {
    log::info("device: opened link {}", url);
  }
  return opened;
}

int Device::graphicsMemorySizeMb() const {
  if (const GraphicsProvider* gpu = engine_.services().get<GraphicsProvider>()) {
    // A provider that reports 0 does not know its memory, so the configured size is used instead.
    if (const int mb = gpu->graphicsMemoryMb(); mb > 0) return mb;
  }
  return settings_.graphicsMemoryMb;
}

int Device::qualityLevelCount() const {
  if (const GraphicsProvider* gpu = engine_.services().get<GraphicsProvider>()) return gpu->qualityLevelCount();
  return static_cast<int>(settings_.qualityLevels.size());
}

std::string Device::qualityLevelName(int level) const {
  // The count comes from the same source as the name, so this check guards both the provider call
  // and the vector index.
  if (level < 0 || level >= qualityLevelCount()) return {};
  if (const GraphicsProvider* gpu = engine_.services().get<GraphicsProvider>()) {
    return std::string(gpu->qualityLevelName(level));
  }
  return settings_.qualityLevels[static_cast<std::size_t>(level)];
}

int Device::qualityLevel() const {
  if (const GraphicsProvider* gpu = engine_.services().get<GraphicsProvider>()) return gpu->qualityLevel();
  return qualityLevel_;
}

Status Device::setQualityLevel(int level, bool applyExpensiveChanges) {
  if (level < 0 || level >= qualityLevelCount()) {
    const std::string message = "quality level " + std::to_string(level) + " does not exist (0 to " +
                                std::to_string(qualityLevelCount() - 1) + ")";
    log::warn("device: {}", message);
    return fail(message);
  }
  // With a provider the level lives there, and qualityLevel_ keeps its old value; qualityLevel
  // reads in the same order.
  if (GraphicsProvider* gpu = engine_.services().get<GraphicsProvider>()) {
    gpu->setQualityLevel(level, applyExpensiveChanges);
  } else {
    qualityLevel_ = level;
  }
  return {};
}

void Device::onFrameBegin(Engine& engine) {
  if (!video_.isPlaying()) return;
  const InputSystem* input = engine.services().get<InputSystem>();
  const bool pressed = input != nullptr && (input->anyKeyPressed() || input->anyPointerPressed());
  // Unscaled time keeps the video running at normal speed while the game is slowed or frozen.
  video_.update(engine.time().unscaledDeltaTime(), pressed);
}

// Run every frame so that ended openers do not linger as zombie processes; the number still
// running is not needed.
void Device::onFrameEnd(Engine& /*engine*/) { (void)links_.reap(); }

}  // namespace bl
