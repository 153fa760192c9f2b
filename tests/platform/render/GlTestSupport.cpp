/*
 * Opens and closes an offscreen GL window around each test and compares drawn frames with stored
 * images. SetUp makes the window and then a renderer on it, renderFrame advances one frame and
 * reads it back, and matchesGolden judges the pixels. The renderer is built on the window, so it
 * is released first whenever the two are replaced or closed.
 */
#include "tests/platform/render/GlTestSupport.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>

namespace bl::test {

void pinGlDriver() {
  static const bool pinned = [] {
    for (const char* library :
         {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
      // The handle can be dropped: RTLD_NODELETE keeps the library mapped whatever is closed
      // later.
      dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);  // absent on other machines: nothing to pin
    }
    return true;
  }();
  (void)pinned;
}

void GlFixture::SetUp() {
  pinGlDriver();
  world.install(engine);
  openWindow(kSize);
}

void GlFixture::openWindow(glm::ivec2 size) {
  renderer.reset();
  window.reset();
  auto created = Window::create({.size = size, .vsync = false, .resizable = false, .offscreen = true, .hidden = true});
  // The skip returns from this function only, with both pointers null. Within SetUp it also keeps
  // the test body from running; TearDown still runs, and resetting null pointers does nothing.
  if (!created) GTEST_SKIP() << "no offscreen GL on this machine: " << created.error();
  window = std::move(created).value();
  auto made = Renderer::create(*window, world, engine);
  ASSERT_TRUE(made.ok()) << made.error();
  renderer = std::move(made).value();
}

void GlFixture::TearDown() {
  // Scenes go first, while the world and renderer they were shown with still exist.
  engine.scenes().unloadAll();
  renderer.reset();
  window.reset();
  world.uninstall(engine);
}

PixelImage GlFixture::renderFrame() {
  runFrames(1);
  return renderer->readFramebuffer();
}

::testing::AssertionResult matchesGolden(const PixelImage& image, const std::string& name) {
  const std::filesystem::path golden = std::filesystem::path(BUSLINE_GOLDEN_DIR) / (name + ".png");
  // Only the first character counts, so an empty value or 0 leaves the comparison on.
  if (const char* update = std::getenv("BUSLINE_UPDATE_GOLDEN"); update != nullptr && *update == '1') {
    if (Status written = writePng(image, golden); !written) return ::testing::AssertionFailure() << written.error();
    return ::testing::AssertionSuccess() << "rewritten " << golden;
  }
  auto expected = readPng(golden);
  if (!expected) {
    return ::testing::AssertionFailure() << expected.error() << " (run with BUSLINE_UPDATE_GOLDEN=1 to make it)";
  }
  const PixelImage& e = expected.value();
  const std::string actualFile = name + ".actual.png";
  // Sizes must match before the loop, which indexes both images with the same i.
  if (e.size != image.size) {
    (void)writePng(image, actualFile);
    return ::testing::AssertionFailure() << name << ": size " << image.size.x << "x" << image.size.y << ", golden "
                                         << e.size.x << "x" << e.size.y;
  }
  std::size_t bad = 0;
  double total = 0.0;
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    int worst = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      const int d = std::abs(static_cast<int>(image.rgba[i + c]) - static_cast<int>(e.rgba[i + c]));
      worst = std::max(worst, d);
      total += d;
    }
    if (worst > 24) ++bad;
  }
  const std::size_t pixels = image.rgba.size() / 4;
  const double mean = total / static_cast<double>(pixels * 3);
  // The two limits catch different changes. At 64 × 48, 30 pixels may be over the mark and 31
  // fail; a shift of 4 in every channel passes that count but fails on the mean.
  if (static_cast<double>(bad) > 0.01 * static_cast<double>(pixels) || mean >= 3.0) {
    (void)writePng(image, actualFile);
    return ::testing::AssertionFailure() << name << ": " << bad << " of " << pixels
                                         << " pixels differ by more than 24, mean difference " << mean << "; see "
                                         << std::filesystem::absolute(actualFile);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace bl::test
