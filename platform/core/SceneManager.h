#pragma once
// SceneManager: scenes registered by name and build index, each with a builder that fills a fresh Scene.
//
// Loads requested during a frame take effect at the start of the next frame; the requests of one frame coalesce (the
// last one wins, so two requests for one scene load it once). A load builds the new scene with hooks deferred,
// tears down the old scene (disable and destroy hooks), then creates and enables every component of the new one
// (Component.h). A builder that fails leaves the current scene running and reports through onLoadFailed.
// Background loads build the scene on the frame after the request and then hold at progress 0.9 until their
// activation is allowed; activation happens at the start of a frame. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/core/Scene.h"

namespace bl {

class Engine;

struct SceneRegistration {
  std::string name;
  int buildIndex = -1;
  // Fills the scene. Return an error (naming file and field) to abandon the load.
  std::function<Status(Scene&)> build;
};

class AsyncSceneLoad {
 public:
  // 0 until built, 0.9 while held, 1 once active.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  std::string name_;
  std::unique_ptr<Scene> staged_;
  float progress_ = 0.0f;
  bool done_ = false;
  bool failed_ = false;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void registerScene(SceneRegistration registration);
  bool isRegistered(std::string_view name) const;
  // Name of the scene at a build index, or empty.
  std::string nameOf(int buildIndex) const;

  // Request a load at the start of the next frame. Unknown scenes log and return false.
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  std::shared_ptr<AsyncSceneLoad> loadSceneAsync(std::string_view name);
  // Loads at once; for start-up and tests, never from inside a hook.
  Status loadSceneNow(std::string_view name);

  // The running scene; before the first load, an empty scene named "".
  Scene& activeScene() const { return *active_; }
  Scene& persistentScene() const { return *persistent_; }
  // Name and build index requested for the next frame, if any.
  std::optional<std::string> pendingLoad() const { return pending_; }

  void setOnLoadFailed(std::function<void(const std::string& scene, const std::string& error)> handler) {
    onLoadFailed_ = std::move(handler);
  }
  // Called with the new scene after it is active and its components are created and enabled.
  void setOnLoaded(std::function<void(Scene&)> handler) { onLoaded_ = std::move(handler); }

  // Engine only: applies pending and background loads.
  void processPending();
  // Engine only: tears down every scene (at exit).
  void unloadAll();

 private:
  const SceneRegistration* find(std::string_view name) const;
  Result<std::unique_ptr<Scene>> build(const SceneRegistration& registration);
  void activate(std::unique_ptr<Scene> scene);

  Engine& engine_;
  std::vector<SceneRegistration> registrations_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::optional<std::string> pending_;
  std::vector<std::shared_ptr<AsyncSceneLoad>> async_;
  std::function<void(const std::string&, const std::string&)> onLoadFailed_;
  std::function<void(Scene&)> onLoaded_;
};

}  // namespace bl
