/*
 * Keeps a scene's objects in two lists: objects_ owns them in creation order, and roots_ points at
 * the top-level ones, where searches start. Searches by name or tag walk depth first and stop at
 * the first match, except findObjectsWithTag, which gathers them all. Objects marked dead stay
 * owned until eraseDeadObjects drops them, so these walks skip them. Moving an object to another
 * scene hands over its root entry, and the ownership and scene pointer of its whole subtree.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Assert.h"

namespace bl {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, Transform* parent) {
  BL_ASSERT(parent == nullptr || &parent->gameObject().scene() == this, "parent belongs to another scene");
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  // The object is listed as a root even when a parent is given, so it is already in roots_ when
  // setParent runs.
  roots_.push_back(&object);
  if (parent != nullptr) {
    object.transform().setParent(parent, false);
  }
  return object;
}

void Scene::detachRoot(GameObject& object) {
  auto it = std::find(roots_.begin(), roots_.end(), &object);
  if (it != roots_.end()) roots_.erase(it);
}

void Scene::attachRoot(GameObject& object) { roots_.push_back(&object); }

namespace {
// For "World/Lamps/Lamp 3" the root must be named "World", and its transform then looks up
// "Lamps/Lamp 3". found is written only on a match.
bool matchesPath(const GameObject& root, std::string_view path, bool includeInactive, GameObject*& found) {
  const std::size_t slash = path.find('/');
  if (root.name() != path.substr(0, slash)) return false;
  GameObject* candidate = const_cast<GameObject*>(&root);
  if (slash != std::string_view::npos) {
    Transform* t = root.transform().find(path.substr(slash + 1));
    candidate = t != nullptr ? &t->gameObject() : nullptr;
  }
  if (candidate == nullptr || (!includeInactive && !candidate->activeInHierarchy())) return false;
  found = candidate;
  return true;
}

// A visitor returning true ends the whole walk; false goes on to the children.
template <class Visit>
bool visitDepthFirst(GameObject& object, Visit& visit) {
  if (visit(object)) return true;
  for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
    if (visitDepthFirst(object.transform().child(i).gameObject(), visit)) return true;
  }
  return false;
}
}  // namespace

GameObject* Scene::find(std::string_view nameOrPath, bool includeInactive) const {
  // Dropped before choosing between path and name, so "/World" is looked up as the name "World",
  // at any depth.
  if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  GameObject* found = nullptr;
  if (nameOrPath.find('/') != std::string_view::npos) {
    // Roots may share a name, so a root whose path leads nowhere doesn't end the search.
    for (GameObject* root : roots_) {
      if (matchesPath(*root, nameOrPath, includeInactive, found)) return found;
    }
    return nullptr;
  }
  auto visit = [&](GameObject& object) {
    if (object.name() == nameOrPath && !object.dead_ && (includeInactive || object.activeInHierarchy())) {
      found = &object;
      return true;
    }
    return false;
  };
  for (GameObject* root : roots_) {
    if (visitDepthFirst(*root, visit)) break;
  }
  return found;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  auto visit = [&](GameObject& object) {
    if (object.compareTag(tag) && object.activeInHierarchy() && !object.dead_) {
      found = &object;
      return true;
    }
    return false;
  };
  for (GameObject* root : roots_) {
    if (visitDepthFirst(*root, visit)) break;
  }
  return found;
}

void Scene::findObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  auto visit = [&](GameObject& object) {
    // Matches are appended; what out already holds stays.
    if (object.compareTag(tag) && object.activeInHierarchy() && !object.dead_) out.push_back(&object);
    return false;
  };
  for (GameObject* root : roots_) visitDepthFirst(*root, visit);
}

void Scene::forEachObject(const std::function<void(GameObject&)>& visit) const {
  auto each = [&](GameObject& object) {
    // A dead object is skipped, but the walk still goes down to its children.
    if (!object.dead_) visit(object);
    return false;
  };
  for (GameObject* root : roots_) visitDepthFirst(*root, each);
}

void Scene::moveSubtreeTo(GameObject& object, Scene& target) {
  BL_ASSERT(object.transform().parent() == nullptr, "only root objects move between scenes");
  detachRoot(object);
  target.roots_.push_back(&object);
  // Collected before anything changes hands; parents come before their children, and the target's
  // objects_ receives them in that order.
  std::vector<GameObject*> subtree;
  auto collect = [&](GameObject& o) {
    subtree.push_back(&o);
    return false;
  };
  visitDepthFirst(object, collect);
  for (GameObject* moving : subtree) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& owned) { return owned.get() == moving; });
    BL_ASSERT(it != objects_.end(), "object not owned by its scene");
    target.objects_.push_back(std::move(*it));
    // The entry is null after the move, so erasing it destroys no object.
    objects_.erase(it);
    moving->scene_ = &target;
  }
}

void Scene::eraseDeadObjects() {
  // Roots go first: the test reads dead_ through plain pointers, which would dangle once objects_
  // had freed the objects.
  std::erase_if(roots_, [](GameObject* o) { return o->dead_; });
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->dead_; });
}

}  // namespace bl
