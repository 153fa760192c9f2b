#pragma once
// The device's graphics memory for the level controller, in a file of its own: the device header cannot share a
// translation unit with the advertising facade's.

#include <optional>

namespace bl {

class Engine;

// Megabytes, from the Device service; none without one.
std::optional<int> graphicsMemoryMb(const Engine& engine);

}  // namespace bl
