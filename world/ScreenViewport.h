#pragma once
// ScreenViewport: keeps a camera's viewport on a widget's rectangle (the minimap and the rear-view mirror inside
// their frames), less insetPixels on each side, whatever the window's size. Does nothing without a UI system.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class Camera;
class RectTransform;

class ScreenViewport : public Component {
 public:
  Handle<RectTransform> frame;
  Handle<Camera> camera;
  float insetPixels = 6.0f;

  void onLateUpdate() override;
};

}  // namespace bl
