#pragma once
// Small helpers the road hazards share: who set them off, the device's rumble and the scene's named sounds.

#include <string_view>

#include "platform/core/Component.h"

namespace bl {

class Collider;
class GameplayScript;

namespace hazards {

// The collider belongs to an object tagged `tag` ("Bus": the vehicle's body, "Car": its roof).
bool isTagged(const Collider& collider, std::string_view tag);
// Rumbles the device when one is provided.
void vibrate(const Component& from);
// Plays the audio source on the active scene object named `name`, when sound effects are on.
void playNamedSound(const Component& from, std::string_view name);
// The running level controller, or null once the level has ended (or without one): outcomes are called only
// through this, so that a hazard never ends a level twice.
GameplayScript* runningLevel(const Component& from);

}  // namespace hazards
}  // namespace bl
