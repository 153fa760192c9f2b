#pragma once
// Scene: owns a hierarchy of GameObjects. Built by a registered builder (SceneManager), or the engine's persistent
// scene, which holds the objects that survive loads. Objects are kept in creation order; searches go depth first
// from the roots in order.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace bl {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // -1 for scenes that are not registered (the persistent scene).
  int buildIndex() const { return buildIndex_; }
  Engine& engine() const { return engine_; }

  // A new root object, or a child of parent (which must belong to this scene). Hooks run as Engine.h says.
  GameObject& createObject(std::string name, Transform* parent = nullptr);

  std::size_t rootCount() const { return roots_.size(); }
  GameObject& root(std::size_t index) const { return *roots_[index]; }
  std::size_t objectCount() const { return objects_.size(); }

  // By name, or by a path from a root ("World/Lamps/Lamp 3"). Inactive objects only when asked for.
  GameObject* find(std::string_view nameOrPath, bool includeInactive = false) const;
  GameObject* findWithTag(std::string_view tag) const;
  void findObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  // Visits every object depth first in hierarchy order, inactive ones too. The visitor must not create or move
  // objects.
  void forEachObject(const std::function<void(GameObject&)>& visit) const;

 private:
  friend class Transform;
  friend class Engine;
  friend class SceneManager;

  void detachRoot(GameObject& object);
  void attachRoot(GameObject& object);
  // Hands object and its descendants to another scene (Engine::dontDestroyOnLoad).
  void moveSubtreeTo(GameObject& object, Scene& target);
  void eraseDeadObjects();

  Engine& engine_;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  // Components added while hooks were deferred, waiting for their create and enable hooks.
  std::vector<Component*> deferred_;
};

}  // namespace bl
