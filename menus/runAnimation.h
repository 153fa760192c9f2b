#pragma once
// runAnimation: a fill bar that loads the scene named by the persisted "NextScene". From one second after it starts
// it adds, once a second, the last frame's duration times speed to the bar; once the bar passes 0.38 it loads the
// scene in the background with its activation held, waits (5 s in a scene named "LevelSelection", else 2.5 s), fills
// the bar and lets the scene activate. Outside "LevelSelection" it fills three times as fast (speed 15).
//
// An empty "NextScene", or one that names no registered scene, loads nothing (the scene manager logs it).
// Services: Store (required). Main thread only.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"

namespace bl {

class Image;

class runAnimation : public Component {
 public:
  static constexpr float kSwitchFill = 0.38f;

  Handle<Image> fillImage;
  float speed = 5.0f;
  bool goGoGo = true;

  void onStart() override;
  void fillIt();
  void switchLevel();

  // The background load once switchLevel has run, else null.
  const std::shared_ptr<AsyncSceneLoad>& pendingLoad() const { return async_; }

 private:
  Routine loadNextScene();

  std::shared_ptr<AsyncSceneLoad> async_;
};

}  // namespace bl
