#pragma once
// buildEnvironment: a chapter's world from its level data: the ground with its physics slab, water, roads with
// junctions, lane marks, zebra crossings, kerbs and pavements, the landmarks, buildings, trees and street lamps placed
// off the carriageway, and the hills or mountains of the horizon. Everything that does not move is merged into a
// few static renderers; solid things (buildings, trees, lamps, landmark props) get static box colliders.
//
// The same data and game seed build the same world: the level's "seed" and the engine's random source's seed
// (--seed) together choose the sizes, spacing and looks of what is placed. The root sits at the world origin and is
// returned inactive; the level controller activates the chosen chapter's.

#include <functional>

#include "content/gameplay/WorldPalette.h"
#include "content/levels/LevelData.h"
#include "platform/core/Scene.h"

namespace bl::content {

// `stopRequested` is asked between pieces (a road's stretch, a handful of trees): when it says yes, the build gives up
// and returns the root with whatever it holds so far, for the caller to throw away. A large world takes seconds.
GameObject& buildEnvironment(Scene& scene, const EnvironmentData& environment, WorldPalette& palette,
                             const std::string& name, const std::function<bool()>& stopRequested = {});
// Only the root: for a chapter that is not being played, whose world would never be shown.
GameObject& buildEnvironmentRoot(Scene& scene, const std::string& name);

}  // namespace bl::content
