#include "missions/followMiniMap.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace bl {

void followMiniMap::onEnable() { player = engine().findWithTag("mapfollow"); }

void followMiniMap::onLateUpdate() {
  if (!player) player = engine().findWithTag("mapfollow");
  const GameObject* followed = player.get();
  if (followed == nullptr) return;
  transform().setPosition(followed->transform().position() + glm::vec3(0.0f, kHeight, 0.0f));
}

}  // namespace bl
