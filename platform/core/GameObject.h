#pragma once
// GameObject: a named, tagged node of a scene's hierarchy that owns its components.
// Created through Scene::createObject or Engine::createObject; destroyed with Engine::destroy (deferred to the end
// of the frame). Keep references across frames as Handle<GameObject>.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace bl {

class Scene;
class Engine;

namespace component_detail {
// dynamic_cast compares type names (strcmp) along the class hierarchy, and most casts of a search miss. Whether a
// dynamic type is a T never changes, so the types that are not are remembered, per T and per thread, in a small open
// table of type_info addresses (a full table stops remembering; a type seen under two addresses is just two entries).
struct CastMisses {
  static constexpr std::size_t kSlots = 256;
  std::array<const std::type_info*, kSlots> slots{};
  std::size_t count = 0;
};

template <class T>
T* componentCast(Component* component) {
  using Misses = CastMisses;
  thread_local Misses misses;
  const std::type_info* type = &typeid(*component);
  std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) % Misses::kSlots;
  for (const std::type_info* seen = misses.slots[slot]; seen != nullptr; seen = misses.slots[slot]) {
    if (seen == type) return nullptr;
    slot = (slot + 1) % Misses::kSlots;
  }
  T* typed = dynamic_cast<T*>(component);
  if (typed == nullptr && misses.count < Misses::kSlots / 2) {
    misses.slots[slot] = type;
    ++misses.count;
  }
  return typed;
}
}  // namespace component_detail

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs the enable or disable hooks of the whole subtree before it returns.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  Engine& engine() const;
  // Destroy has been requested; the object still exists until the end of the frame.
  bool isDestroyRequested() const { return destroyRequested_; }

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from bl::Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *owned;
    component.object_ = this;
    component.hooks_ = overriddenHooks<T>();
    components_.push_back(std::move(owned));
    componentAdded(component);
    return component;
  }

  // First component of type T (or derived) on this object, or null.
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* typed = component_detail::componentCast<T>(c.get())) return typed;
    }
    return nullptr;
  }
  template <class T>
  void getComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* typed = component_detail::componentCast<T>(c.get())) out.push_back(typed);
    }
  }
  // Depth first, this object first. Inactive descendants are skipped unless asked for.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = getComponent<T>()) return own;
    for (std::size_t i = 0; i < transform_.childCount(); ++i) {
      if (T* found = transform_.child(i).gameObject().getComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    getComponents(out);
    for (std::size_t i = 0; i < transform_.childCount(); ++i) {
      transform_.child(i).gameObject().getComponentsInChildren(out, includeInactive);
    }
  }
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
      if (T* found = t->gameObject().getComponent<T>()) return found;
    }
    return nullptr;
  }

  std::size_t componentCount() const { return components_.size(); }
  Component& component(std::size_t index) const { return *components_[index]; }

 private:
  friend class Transform;
  friend class Engine;
  friend class Scene;

  void componentAdded(Component& component);
  void activeInHierarchyMayHaveChanged(bool wasActive);
  void refreshActiveInHierarchy();

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool dead_ = false;  // torn down, freed when the scene compacts
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace bl
