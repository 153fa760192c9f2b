/*
 * Turns a missing Device service into an empty optional, distinct from a reported zero.
 */
#include "level/GraphicsMemory.h"

#include "platform/device/Device.h"

namespace bl {

std::optional<int> graphicsMemoryMb(const Engine& engine) {
  const Device* device = engine.services().get<Device>();
  if (device == nullptr) return std::nullopt;
  return device->graphicsMemorySizeMb();
}

}  // namespace bl
