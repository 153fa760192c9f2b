#pragma once
// The trailer levels of the gameplay scene, from their "trailer" mission entries: the trailer parked for the hitch
// (its coupling eye on a jack, the JointScript's trigger round it, a glow ring named "Chekpoint"), the same trailer
// hitched (a TowedTrailer, inactive until the hitch or a resumed second stage), the CheckPointScript and the
// TrailerCoupling that fits it all to the chosen vehicle; and on every drivable vehicle an inactive tow hitch at its
// tail (tagged "Joint"), which the level shows on the vehicle it is played with. The level's destination waits
// inactive until the hitched stage begins.

#include <vector>

#include "content/gameplay/CargoBuilder.h"

namespace bl::content {

// The tow hitch's trigger and the coupling's meet only each other.
inline constexpr CollisionGroupMask kHitchGroup = 1u << 14;
// How high the coupling eye and the tow hitch ride, metres above the ground.
inline constexpr float kCouplingHeightMetres = 0.9f;

// drivable: every vehicle root (the shared bus body and vehicles 4-9). After buildCargoMissions.
void buildTrailerMissions(const MissionScene& where, const std::vector<GameObject*>& drivable);

}  // namespace bl::content
