/*
 * Works out scale factors from the screen size at start and writes them to the object's transform.
 * A background takes its own path and returns early, so MultiresScale and MultiresPosition have no
 * effect on it.
 */
#include "state/MultiResObject.h"

#include "platform/core/Transform.h"
#include "state/Utilss.h"

namespace bl {

float MultiResObject::aspectFactor(int designWidth, int designHeight, glm::ivec2 screen) {
  // The casts come before the division, which would otherwise drop the fraction: 960 x 640 on a
  // 1280 x 720 screen gives 0.667 * 1.778, about 1.185.
  return static_cast<float>(designHeight) / static_cast<float>(designWidth) * static_cast<float>(screen.x) /
         static_cast<float>(screen.y);
}

glm::vec3 MultiResObject::backgroundScale(glm::vec2 spriteSize, float orthographicSize, glm::ivec2 screen, bool doX,
                                          bool doY) {
  // Size 5 on 1280 x 720 gives a view 10 high and about 17.78 wide; a 2 x 2 sprite on both axes
  // then gets (8.89, 5, 1).
  const float worldHeight = 2.0f * orthographicSize;
  const float worldWidth = worldHeight / static_cast<float>(screen.y) * static_cast<float>(screen.x);
  if (doX && doY) return {worldWidth / spriteSize.x, worldHeight / spriteSize.y, 1.0f};
  if (doY) return {worldHeight / spriteSize.y, worldHeight / spriteSize.y, 1.0f};
  if (doX) return {worldWidth / spriteSize.x, worldWidth / spriteSize.x, 1.0f};
  return {1.0f, 1.0f, 1.0f};
}

void MultiResObject::onStart() {
  // The game runs in landscape only; the window is created that way, so there is no orientation to set here.
  if (isBackground) {
    ResizeSpriteToScreen();
    return;
  }
  const float factor = aspectFactor(DefaultScreenWidth, DefaultScreenHeight, Utilss::screenSize(engine()));
  if (MultiresScale) {
    glm::vec3 scale = transform().localScale();
    scale.x *= factor;
    transform().setLocalScale(scale);
  }
  if (MultiresPosition) {
    glm::vec3 position = transform().localPosition();
    position.x *= factor;
    transform().setLocalPosition(position);
  }
}

void MultiResObject::ResizeSpriteToScreen() {
  transform().setLocalScale(glm::vec3(1.0f));
  transform().setLocalScale(
      backgroundScale(spriteSize, orthographicSize, Utilss::screenSize(engine()), doMultiResX, doMultiResY));
}

}  // namespace bl
