#pragma once
// Small helpers the mission components share for what they do to wired objects: every one skips a handle that is
// unwired or whose object is gone, so a scene that leaves a field empty loses that effect only.

#include <cstddef>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"

namespace bl::missions {

inline void setActive(const Handle<GameObject>& object, bool active) {
  if (object) object->setActive(active);
}

// Freezing makes the object's rigid body kinematic; releasing clears that.
inline void freeze(GameObject* object, bool frozen) {
  if (object == nullptr) return;
  if (auto* body = object->getComponent<Rigidbody>()) body->setKinematic(frozen);
}

inline void emptyGauge(const Handle<Image>& gauge) {
  if (gauge) gauge->setFillAmount(0.0f);
}

// Entry `index` of a per-chapter list, or null.
inline GameObject* entry(const std::vector<Handle<GameObject>>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

// Child `index` of an object, or null.
inline GameObject* childOf(GameObject* parent, int index) {
  if (parent == nullptr || index < 0 || static_cast<std::size_t>(index) >= parent->transform().childCount()) {
    return nullptr;
  }
  return &parent->transform().child(static_cast<std::size_t>(index)).gameObject();
}

}  // namespace bl::missions
