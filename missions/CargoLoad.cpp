/*
 * onEnable marks the load as pending, and the next onFixedUpdate that finds a truck moves the
 * pieces into their slots, once per showing. piecesInPlace measures against the same slots,
 * carried along by the truck's current transform.
 */
#include "missions/CargoLoad.h"

#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace bl {

void CargoLoad::onEnable() {
  pending_ = true;
  if (catchVolume) catchVolume->setActive(true);
}

void CargoLoad::onFixedUpdate() {
  if (!pending_) return;
  const GameObject* carrier = truck.get();
  if (carrier == nullptr) return;
  pending_ = false;
  const Transform& bed = carrier->transform();
  const auto* carrierBody = carrier->getComponent<Rigidbody>();
  // Pieces start at the truck's velocity so that it does not drive out from under them; a
  // kinematic truck counts as standing still.
  const glm::vec3 velocity =
      carrierBody != nullptr && !carrierBody->isKinematic() ? carrierBody->velocity() : glm::vec3(0.0f);
  // With 6 slots and 4 children, 4 pieces are placed; a surplus on either side is left alone.
  const std::size_t count = std::min(slots.size(), transform().childCount());
  for (std::size_t i = 0; i < count; ++i) {
    Transform& piece = transform().child(i);
    piece.setPosition(bed.transformPoint(slots[i].position));
    piece.setRotation(bed.rotation() * slots[i].rotation);
    if (auto* body = piece.gameObject().getComponent<Rigidbody>()) {
      body->setVelocity(velocity);
      body->setAngularVelocity(glm::vec3(0.0f));
    }
  }
}

int CargoLoad::piecesInPlace(float metres) const {
  const GameObject* carrier = truck.get();
  if (carrier == nullptr) return 0;
  int count = 0;
  const std::size_t n = std::min(slots.size(), transform().childCount());
  for (std::size_t i = 0; i < n; ++i) {
    const Transform& piece = transform().child(i);
    if (!piece.gameObject().activeSelf()) continue;
    const glm::vec3 slot = carrier->transform().transformPoint(slots[i].position);
    if (glm::distance(piece.position(), slot) <= metres) ++count;
  }
  return count;
}

}  // namespace bl
