#include "missions/followMiniMap.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "vehicle/FinalSelectedBus.h"

namespace bl {

namespace {

// The follow mark among the vehicle's children; null when it has none.
GameObject* markOf(const GameObject& vehicle) {
  const Transform& t = vehicle.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.child(i).gameObject();
    if (child.compareTag("mapfollow")) return &child;
  }
  return nullptr;
}

}  // namespace

void followMiniMap::onEnable() { player = engine().findWithTag("mapfollow"); }

void followMiniMap::onLateUpdate() {
  // When the level hands the player another vehicle, the map goes with it.
  if (GameObject* driven = FinalSelectedBus::drivenVehicle(); driven != nullptr && driven != followedVehicle_.get()) {
    if (GameObject* mark = markOf(*driven)) {
      player = mark;
      followedVehicle_ = driven;
    }
  }
  if (!player) player = engine().findWithTag("mapfollow");
  const GameObject* followed = player.get();
  if (followed == nullptr) return;
  transform().setPosition(followed->transform().position() + glm::vec3(0.0f, kHeight, 0.0f));
}

}  // namespace bl
