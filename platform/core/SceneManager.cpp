/*
 * Takes a scene from request to running in two steps: build fills a fresh scene while its hooks
 * are deferred, then activate tears down the old scene and puts the new one in its place.
 * loadScene and loadSceneAsync only record the request, in pending_ or async_; processPending
 * later serves the pending one first, then the background ones in request order. loadSceneNow runs
 * both steps at once. A failed build never reaches activate, so the running scene stays.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace bl {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      active_(std::make_unique<Scene>(engine, "", -1)),
      persistent_(std::make_unique<Scene>(engine, "DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(SceneRegistration registration) {
  BL_ASSERT(!registration.name.empty() && registration.build, "a scene needs a name and a builder");
  BL_ASSERT(find(registration.name) == nullptr, "scene registered twice");
  BL_ASSERT(registration.buildIndex < 0 || nameOf(registration.buildIndex).empty(), "build index used twice");
  registrations_.push_back(std::move(registration));
}

const SceneRegistration* SceneManager::find(std::string_view name) const {
  auto it = std::find_if(registrations_.begin(), registrations_.end(), [&](const auto& r) { return r.name == name; });
  // Points into registrations_, so it holds only until the next registerScene, which may move the
  // elements.
  return it == registrations_.end() ? nullptr : &*it;
}

bool SceneManager::isRegistered(std::string_view name) const { return find(name) != nullptr; }

std::string SceneManager::nameOf(int buildIndex) const {
  for (const auto& r : registrations_) {
    // Several scenes may share a negative index, so those never match.
    if (r.buildIndex == buildIndex && buildIndex >= 0) return r.name;
  }
  return {};
}

bool SceneManager::loadScene(std::string_view name) {
  if (find(name) == nullptr) {
    log::error("scene \"{}\" is not registered", name);
    return false;
  }
  // Replaces an earlier request that has not been served yet.
  pending_ = std::string(name);
  return true;
}

bool SceneManager::loadScene(int buildIndex) {
  const std::string name = nameOf(buildIndex);
  if (name.empty()) {
    log::error("no scene at build index {}", buildIndex);
    return false;
  }
  return loadScene(name);
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
  auto load = std::make_shared<AsyncSceneLoad>();
  load->name_ = std::string(name);
  if (find(name) == nullptr) {
    log::error("scene \"{}\" is not registered", name);
    // Already done and never queued, so the caller can poll the handle like any other.
    load->failed_ = true;
    load->done_ = true;
    return load;
  }
  async_.push_back(load);
  return load;
}

Status SceneManager::loadSceneNow(std::string_view name) {
  const SceneRegistration* registration = find(name);
  if (registration == nullptr) return fail("scene \"" + std::string(name) + "\" is not registered");
  auto built = build(*registration);
  if (!built) return fail(built.error());
  activate(std::move(built).value());
  return {};
}

Result<std::unique_ptr<Scene>> SceneManager::build(const SceneRegistration& registration) {
  auto scene = std::make_unique<Scene>(engine_, registration.name, registration.buildIndex);
  Status status;
  {
    // Hooks of the new scene wait for its activation; anything the builder did elsewhere runs now.
    Engine::DeferredHooks deferred = engine_.deferHooks();
    status = registration.build(*scene);
  }
  if (!status) {
    log::error("scene \"{}\" could not be built: {}", registration.name, status.error());
    // Torn down before the handler hears of the failure; the half-built scene is freed on return.
    engine_.tearDownScene(*scene);
    if (onLoadFailed_) onLoadFailed_(registration.name, status.error());
    return fail(status.error());
  }
  return scene;
}

void SceneManager::activate(std::unique_ptr<Scene> scene) {
  engine_.tearDownScene(*active_);
  // Swapped before the deferred hooks run, so activeScene() already gives the new scene inside
  // them.
  active_ = std::move(scene);
  engine_.activateDeferred(*active_);
  log::debug("scene \"{}\" loaded", active_->name());
  if (onLoaded_) onLoaded_(*active_);
}

void SceneManager::processPending() {
  if (pending_) {
    const std::string name = std::move(*pending_);
    // Cleared before the build, so a loadScene call made by a builder or hook is kept for the next
    // pass.
    pending_.reset();
    if (const SceneRegistration* registration = find(name)) {
      auto built = build(*registration);
      if (built) activate(std::move(built).value());
    }
  }
  // Walked by index with a copied pointer, because hooks run by activate may call loadSceneAsync
  // and grow async_.
  for (std::size_t i = 0; i < async_.size(); ++i) {
    std::shared_ptr<AsyncSceneLoad> load = async_[i];
    // Building and activating are separate branches, so even a load allowed from the start spends
    // one pass at 0.9.
    if (!load->staged_ && !load->failed_) {
      auto built = build(*find(load->name_));
      if (!built) {
        load->failed_ = true;
        load->done_ = true;
        continue;
      }
      load->staged_ = std::move(built).value();
      load->progress_ = 0.9f;
    } else if (load->staged_ && load->allowSceneActivation) {
      activate(std::move(load->staged_));
      load->progress_ = 1.0f;
      load->done_ = true;
    }
  }
  // Only the manager's reference goes; a caller's handle still reports the outcome.
  std::erase_if(async_, [](const auto& load) { return load->done_; });
}

void SceneManager::unloadAll() {
  // Built scenes still waiting for activation are torn down too, and the persistent scene comes
  // last.
  for (auto& load : async_) {
    if (load->staged_) engine_.tearDownScene(*load->staged_);
  }
  async_.clear();
  engine_.tearDownScene(*active_);
  engine_.tearDownScene(*persistent_);
}

}  // namespace bl
