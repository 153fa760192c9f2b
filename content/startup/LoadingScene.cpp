/*
 * Paints the progress bar's two sprites in memory and builds the scene that shows them. The
 * backdrop canvas holds the fill and the label, while a LoadingScript on a separate object
 * receives both sprites and the bar's rectangle. Both looks come from barSprite and differ only in
 * their colours, so their outlines match pixel for pixel.
 */
#include "content/startup/LoadingScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/ui/GameTheme.h"
#include "content/ui/Palette.h"
#include "platform/ui/UiFactory.h"
#include "startup/LoadingScript.h"

namespace bl::content {

namespace {

// The same 600 x 40 is given to LoadingScript as width and height, so a change here belongs there
// too.
constexpr int kBarWidthPx = 600;
constexpr int kBarHeightPx = 40;

// A bar with round ends and a vertical shade from top to bottom, edged by rim; straight alpha.
std::shared_ptr<const Sprite> barSprite(glm::vec4 top, glm::vec4 bottom, glm::vec4 rim) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kBarWidthPx * kBarHeightPx) * 4u);
  const float radius = 0.5f * static_cast<float>(kBarHeightPx);
  for (int y = 0; y < kBarHeightPx; ++y) {
    for (int x = 0; x < kBarWidthPx; ++x) {
      const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      // Distance outside the capsule's spine, minus the radius: negative inside.
      const float spineX = std::clamp(p.x, radius, static_cast<float>(kBarWidthPx) - radius);
      const float inside = radius - glm::length(p - glm::vec2(spineX, radius));
      const float coverage = std::clamp(inside, 0.0f, 1.0f);
      // The rim is full up to 2 pixels inside the edge and gone at 3.
      const float rimAmount = std::clamp(3.0f - inside, 0.0f, 1.0f);
      glm::vec4 colour = glm::mix(top, bottom, p.y / static_cast<float>(kBarHeightPx));
      colour = glm::mix(colour, rim, rimAmount * rim.a);
      // Set after both mixes, which also blend alpha: rim.a is therefore only the rim's strength,
      // and the edge's opacity is coverage alone.
      colour.a = coverage;
      const std::size_t i = (static_cast<std::size_t>(y) * kBarWidthPx + x) * 4u;
      for (int c = 0; c < 4; ++c) rgba[i + c] = static_cast<std::uint8_t>(std::lround(colour[c] * 255.0f));
    }
  }
  return std::make_shared<const Sprite>(kBarWidthPx, kBarHeightPx, std::move(rgba));
}

}  // namespace

std::shared_ptr<const Sprite> emptyLoadingBarSprite() {
  return barSprite({0.09f, 0.11f, 0.17f, 1.0f}, {0.05f, 0.07f, 0.11f, 1.0f}, {0.36f, 0.42f, 0.56f, 1.0f});
}

std::shared_ptr<const Sprite> fullLoadingBarSprite() {
  return barSprite({1.0f, 0.86f, 0.36f, 1.0f}, {0.93f, 0.62f, 0.10f, 1.0f}, {1.0f, 0.95f, 0.75f, 0.6f});
}

Status buildLoadingScene(Scene& scene) {
  useGameTheme(scene.engine());
  GameObject& canvas = ui::createCanvas(scene, "Backdrop");
  ui::createImage(canvas.transform(), "Fill", ui::Placement::fill(), nullptr, {0.05f, 0.07f, 0.12f, 1.0f});
  // In the 960 x 640 design space the bar sits at y 400; the label rides above it.
  ui::createText(canvas.transform(), "Label", {.position = {0, 0}, .size = {600, 60}},
                 {.text = "Loading\u2026", .fontSize = palette::kHeadingSize, .style = FontStyle::Bold, .wrap = false});

  GameObject& screen = scene.createObject("LoadingScreen");
  auto& loading = screen.addComponent<LoadingScript>();
  loading.emptyProgressBar = emptyLoadingBarSprite();
  loading.fullProgressBar = fullLoadingBarSprite();
  loading.x = 480.0f;
  loading.y = 400.0f;
  loading.width = 600.0f;
  loading.height = 40.0f;
  return {};
}

void registerLoadingScene(Engine& engine) {
  engine.scenes().registerScene({std::string(kLoadingSceneName), -1, buildLoadingScene});
}

}  // namespace bl::content
