#pragma once
// buildTraffic: a chapter's traffic from its road data, under the chapter's environment root: the lanes (the
// right-hand lane of each road direction, cut at the junctions, and connectors through each junction to every
// other arm; a U-turn at a road's dead end), the traffic lights at the environment's signal points, the pavements'
// walking graph with the zebra crossings (towns only), and pools of traffic vehicles (cars, vans, buses, trucks in
// their liveries, with turning wheels) and pedestrians, all inactive, driven by one TrafficSystem.
//
// The pools hold as many as the busiest level asks for (or `vehiclesOverride` for every level, for benchmarks).
// Vehicles alternate between the two ways of halting for the player: a TrafficAI zone on the vehicle and a
// Simple_TrafficSystem zone on a child. Zones and bodies meet only the player's vehicles (collision groups).

#include <optional>

#include "content/gameplay/WorldPalette.h"
#include "content/levels/LevelData.h"
#include "platform/core/Scene.h"

namespace bl {
class TrafficSystem;
}

namespace bl::content {

struct TrafficBuildSettings {
  std::optional<int> vehiclesOverride{};
  std::optional<int> pedestriansOverride{};
};

// Lanes keep this far right of a road's centre line (the level routes use the same).
inline constexpr float kLaneOffsetMetres = 3.5f;

TrafficSystem& buildTraffic(Scene& scene, Transform& environmentRoot, const ChapterData& chapter, WorldPalette& palette,
                            const TrafficBuildSettings& settings = {});

}  // namespace bl::content
