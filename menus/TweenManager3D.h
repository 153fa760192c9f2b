#pragma once
// TweenManager3D: the entrance of a 3D object, set up every time it is activated: a move of its local position and a
// scale from startScale to 1, in scaled game time (they freeze while the game is paused). Nothing is killed first:
// reactivating an object that is still moving starts a second move. Needs the TweenSystem service.

#include "platform/core/Component.h"
#include "platform/tween/Ease.h"

namespace bl {

class TweenManager3D : public Component {
 public:
  bool isScale = false;
  float startScale = 2.0f;
  bool isPosition = true;
  bool isX = false;
  float startX = 0.0f;
  float endX = 0.0f;
  bool isY = true;
  float startY = 0.0f;
  float endY = 0.0f;
  bool isZ = true;
  float startZ = 0.0f;
  float endZ = 0.0f;
  float duration = 1.0f;
  Ease ease = Ease::Linear;

  void onEnable() override;

 private:
  Transform* rect = nullptr;  // the object's own transform; lives as long as this component
};

}  // namespace bl
