/*
 * Converts a widget's screen rectangle into a camera viewport given as fractions of the screen.
 */
#include "world/ScreenViewport.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace bl {

void ScreenViewport::onLateUpdate() {
  const UiSystem* ui = engine().services().get<UiSystem>();
  RectTransform* rect = frame.get();
  Camera* cam = camera.get();
  if (ui == nullptr || rect == nullptr || cam == nullptr) return;
  const glm::vec2 screen = ui->screenSize();
  // The size is a divisor below, so an empty screen leaves the viewport as it was.
  if (screen.x <= 0.0f || screen.y <= 0.0f) return;
  const Rect r = rect->screenRect();
  // Screen rectangles start at the bottom-left; viewports at the top-left.
  const glm::vec2 min(r.x + insetPixels, screen.y - (r.y + r.height) + insetPixels);
  // At least one pixel remains, even when the insets use up the frame.
  const glm::vec2 size = glm::max(glm::vec2(r.width, r.height) - glm::vec2(2.0f * insetPixels), glm::vec2(1.0f));
  // On a 1000 by 500 screen, a frame at (800, 300) sized 150 by 100 with inset 6 gives position
  // (0.806, 0.212) and size (0.138, 0.176).
  cam->settings().viewport = {min / screen, size / screen};
}

}  // namespace bl
