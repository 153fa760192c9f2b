#pragma once
// The loading screen's scene: registered by name only (no build index), since no scene switch of the game passes
// through it; loading it by name loads the scene named by "NextScene" behind a progress bar.

#include <memory>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Result.h"
#include "platform/ui/Sprite.h"

namespace bl::content {

inline constexpr std::string_view kLoadingSceneName = "Loading";

void registerLoadingScene(Engine& engine);
Status buildLoadingScene(Scene& scene);

// The bar's two looks, 600 x 40 pixels with round ends: the dark empty track and the bus-yellow full bar.
std::shared_ptr<const Sprite> emptyLoadingBarSprite();
std::shared_ptr<const Sprite> fullLoadingBarSprite();

}  // namespace bl::content
