/*
 * Copies the tagged camera's position plus a fixed world-up offset each late update; rotation is
 * left alone, and a null handle skips the move.
 */
#include "vehicle/FollowCam.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace bl {

void FollowCam::onStart() { MainCamera = engine().findWithTag("MainCamera"); }

void FollowCam::onLateUpdate() {
  if (const GameObject* camera = MainCamera.get())
    transform().setPosition(camera->transform().position() + glm::vec3(0.0f, kHeight, 0.0f));
}

}  // namespace bl
