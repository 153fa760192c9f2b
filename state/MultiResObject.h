#pragma once
// MultiResObject: when it starts, corrects its object for the screen's aspect ratio against the design screen, or
// stretches a background sprite over an orthographic camera's view. It does nothing afterwards: a later change of
// the screen size is not followed.
//
// Fields are wired by the scene builder before the component starts. The camera's orthographic size and the
// sprite's bounds are wired as values (orthographicSize, spriteSize) until sprites and cameras carry them.

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace bl {

class MultiResObject : public Component {
 public:
  bool MultiresPosition = false;
  bool MultiresScale = false;
  int DefaultScreenWidth = 960;
  int DefaultScreenHeight = 640;
  bool isBackground = false;
  bool doMultiResX = false;
  bool doMultiResY = false;
  // Half the visible world height of the camera the background fills.
  float orthographicSize = 5.0f;
  // Width and height of the object's sprite bounds at scale 1, in world units.
  glm::vec2 spriteSize{1.0f, 1.0f};

  void onStart() override;
  // Sets the local scale so that the sprite fills the camera's view along the chosen axes.
  void ResizeSpriteToScreen();

  // DefaultScreenHeight / DefaultScreenWidth * width / height.
  static float aspectFactor(int designWidth, int designHeight, glm::ivec2 screen);
  // The background's local scale: (W / w, H / h, 1) with both axes, (H / h, H / h, 1) with only y, (W / w, W / w, 1)
  // with only x, (1, 1, 1) with neither; H = 2 * orthographicSize, W = H / height * width.
  static glm::vec3 backgroundScale(glm::vec2 spriteSize, float orthographicSize, glm::ivec2 screen, bool doX, bool doY);
};

}  // namespace bl
