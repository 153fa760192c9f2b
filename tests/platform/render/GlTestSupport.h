#pragma once
// GL tests: a hidden offscreen window with a renderer over a RenderWorld, skipped with the reason when this machine
// offers no offscreen GL. Golden images compare with a tolerance; BUSLINE_UPDATE_GOLDEN=1 rewrites them.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/PixelImage.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "tests/support/EngineFixture.h"

namespace bl::test {

class GlFixture : public EngineFixture {
 protected:
  RenderWorld world;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;

  void SetUp() override;
  void TearDown() override;
  // Opens the window at this size (pixels); called by SetUp with the default size.
  void openWindow(glm::ivec2 size);
  // Runs one frame and reads the window back.
  PixelImage renderFrame();

  static constexpr glm::ivec2 kSize{64, 48};
};

// Compares with tests/platform/render/golden/<name>.png: at most 1% of pixels may differ by more than 24 in a
// channel, and the mean difference must stay under 3. A failure writes <name>.actual.png beside the test binary.
::testing::AssertionResult matchesGolden(const PixelImage& image, const std::string& name);

// Keeps the GL driver's libraries loaded until exit, so that the leak checker can tell their one-time allocations
// from the game's (it reports unloaded modules' memory as leaks of an unknown module).
void pinGlDriver();

}  // namespace bl::test
