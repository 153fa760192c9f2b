/*
 * Caches whether an object is active together with all its ancestors, and has the engine activate
 * or deactivate the subtree when that result flips.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace bl {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const { return scene_->engine(); }

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive parent, setActive(true) leaves this false before and after, so no hooks run.
  const bool wasActive = activeInHierarchy_;
  activeSelf_ = active;
  activeInHierarchyMayHaveChanged(wasActive);
}

void GameObject::refreshActiveInHierarchy() {
  const Transform* parent = transform_.parent();
  // Reads the parent's cached flag, so parents must be refreshed before their children.
  activeInHierarchy_ = activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy_);
  for (std::size_t i = 0; i < transform_.childCount(); ++i) transform_.child(i).gameObject().refreshActiveInHierarchy();
}

void GameObject::activeInHierarchyMayHaveChanged(bool wasActive) {
  refreshActiveInHierarchy();
  // While hooks are deferred, the flags above are still updated.
  if (activeInHierarchy_ == wasActive || engine().hooksDeferred()) return;
  if (activeInHierarchy_) {
    engine().activateSubtree(*this);
  } else {
    engine().deactivateSubtree(*this);
  }
}

void GameObject::componentAdded(Component& component) { engine().componentAdded(component); }

}  // namespace bl
