#pragma once
// Components of the in-level interface that the engine's widgets do not provide themselves.

#include <optional>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/PointerEvents.h"

namespace bl {
class Camera;
class MobileInput;
class RectTransform;
}  // namespace bl

namespace bl::content {

// Keeps a camera's viewport on a widget's rectangle (the minimap and the rear-view mirror inside their frames),
// whatever the window's size. Does nothing without a UI system.
class ScreenViewport : public Component {
 public:
  Handle<RectTransform> frame;
  Handle<Camera> camera;
  float insetPixels = 6.0f;

  void onLateUpdate() override;
};

// The on-screen steering wheel of control scheme 2: a finger turns it (up to maxDegrees either way) and it springs
// back when let go; its angle steers through the vehicle kit's mobile input.
class OnScreenWheel : public Component {
 public:
  Handle<MobileInput> input;
  float maxDegrees = 180.0f;
  float returnDegreesPerSecond = 200.0f;

  void onStart() override;
  void onUpdate() override;
  float angle() const { return angle_; }

 private:
  void press(PointerEventData& event);
  void drag(PointerEventData& event);
  void release(PointerEventData& event);
  float fingerAngle(glm::vec2 screenPoint) const;

  float angle_ = 0.0f;
  float previous_ = 0.0f;
  bool held_ = false;
};

// Keeps a dialog's card (centred in its canvas) out of the rectangle banner's slot (AdOverlay.h), which shows over
// the level's dialogs: where the centred card would overlap the slot (a narrow or a short screen), it moves up or
// right, whichever is shorter and stays on screen. Its position is worked out again when the screen changes.
class BannerClearance : public Component {
 public:
  float marginUnits = 12.0f;

  void onEnable() override;
  void onLateUpdate() override;

 private:
  void place();

  std::optional<glm::vec2> home_;
  glm::vec2 placedFor_{0.0f};
};

}  // namespace bl::content
