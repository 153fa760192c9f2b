#pragma once
// The device services' view of the renderer's graphics settings: memory and quality levels come from the RenderWorld,
// which holds them in every mode, so the quality a menu sets headless is the one a window would draw with.
// Provide it with `engine.services().provide<GraphicsProvider>(&graphics)`; it must outlive the engine's use of it.

#include <string_view>

#include "platform/device/GraphicsProvider.h"
#include "platform/render/RenderWorld.h"

namespace bl::app {

class RenderGraphics final : public GraphicsProvider {
 public:
  explicit RenderGraphics(RenderWorld& world) : world_(world) {}

  int graphicsMemoryMb() const override { return world_.graphicsMemoryMB(); }
  int qualityLevelCount() const override { return RenderWorld::qualityLevelCount(); }
  std::string_view qualityLevelName(int level) const override {
    return level >= 0 && level < qualityLevelCount() ? kQualityLevels[static_cast<std::size_t>(level)].name
                                                     : std::string_view();
  }
  int qualityLevel() const override { return world_.qualityLevel(); }
  void setQualityLevel(int level, bool applyExpensiveChanges) override {
    world_.setQualityLevel(level, applyExpensiveChanges);
  }

 private:
  RenderWorld& world_;
};

}  // namespace bl::app
