/*
 * Keeps the lists of what a scene wants drawn, and the quality in force, without touching GL.
 * Components add and remove themselves; the lists hold handles, so readers must expect one that
 * has gone null. Cameras, lights and environments stay in order of registration, because lookups
 * depend on it, while renderers and particle systems sit in lists where the last member fills a
 * gap. Changes to the static list raise a version that tells the renderer to merge again.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SceneEnvironment.h"

namespace bl {

namespace {

// The slot of an item that is in no list; it is past any list's size, so removeFromSlots turns it
// away.
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

// Ordered lists for the few cameras, lights and environments, whose order means something.
template <class T>
void addOrdered(std::vector<Handle<T>>& list, T& item) {
  // Adding twice keeps the first position.
  if (std::find(list.begin(), list.end(), Handle<T>(item)) == list.end()) list.emplace_back(item);
}

template <class T>
void removeOrdered(std::vector<Handle<T>>& list, T& item) {
  // Handles whose object is gone are dropped on the way.
  std::erase_if(list, [&](const Handle<T>& h) { return h.get() == &item || !h; });
}

}  // namespace

// Swap-remove lists: each member knows its slot, so thousands of renderers leave in constant time each.
template <class T>
void RenderWorld::addToSlots(std::vector<Handle<T>>& list, T& item) {
  item.slot_ = list.size();
  list.emplace_back(item);
}

// Removing B from [A, B, C] moves C into slot 1, tells C so, and shortens the list to [A, C]. An
// item whose slot does not hold it is left alone.
template <class T>
void RenderWorld::removeFromSlots(std::vector<Handle<T>>& list, T& item) {
  std::size_t i = item.slot_;
  if (i >= list.size() || list[i].get() != &item) return;
  if (i + 1 != list.size()) {
    list[i] = list.back();
    if (T* moved = list[i].get()) moved->slot_ = i;
  }
  list.pop_back();
  item.slot_ = kNoSlot;
}

RenderWorld::RenderWorld(RenderWorldSettings settings)
    : settings_(settings),
      qualityLevel_(static_cast<int>(settings.qualityLevel)),
      antiAliasingSamples_(kQualityLevels[static_cast<std::size_t>(settings.qualityLevel)].antiAliasingSamples) {}

RenderWorld::~RenderWorld() = default;

void RenderWorld::install(Engine& engine) {
  engine.services().provide<RenderWorld>(this);
  engine.addSystem(*this);
  lastScene_ = &engine.activeScene();
}

void RenderWorld::uninstall(Engine& engine) {
  engine.removeSystem(*this);
  if (engine.services().get<RenderWorld>() == this) engine.services().provide<RenderWorld>(nullptr);
}

RenderWorld* RenderWorld::of(const Engine& engine) { return engine.services().get<RenderWorld>(); }

// Level 5 becomes 2 with a warning. The level changes at once; without applyExpensiveChanges the
// sample count keeps its old value until onFrameRender sees another scene.
void RenderWorld::setQualityLevel(int level, bool applyExpensiveChanges) {
  const int clamped = std::clamp(level, 0, qualityLevelCount() - 1);
  if (clamped != level) log::warn("quality level {} does not exist; using {}", level, clamped);
  qualityLevel_ = clamped;
  if (applyExpensiveChanges)
    antiAliasingSamples_ = kQualityLevels[static_cast<std::size_t>(clamped)].antiAliasingSamples;
}

QualitySettings RenderWorld::quality() const {
  QualitySettings q = kQualityLevels[static_cast<std::size_t>(qualityLevel_)];
  q.antiAliasingSamples = antiAliasingSamples_;
  return q;
}

int RenderWorld::graphicsMemoryMB() const {
  if (settings_.graphicsMemoryMB) return *settings_.graphicsMemoryMB;
  if (driverMemoryMB_) return *driverMemoryMB_;
  return kDefaultGraphicsMemoryMB;
}

std::shared_ptr<RenderTexture> RenderWorld::createRenderTexture(glm::ivec2 size) {
  return std::make_shared<RenderTexture>(nextRenderTextureId_++, size);
}

Camera* RenderWorld::mainCamera() const {
  for (const Handle<Camera>& camera : cameras_) {
    if (camera && camera->isMainCamera()) return camera.get();
  }
  return nullptr;
}

// Searched from the back, so that the latest registration wins and an earlier one takes over again
// when it leaves.
SceneEnvironment* RenderWorld::environment() const {
  for (auto it = environments_.rbegin(); it != environments_.rend(); ++it) {
    if (*it) return it->get();
  }
  return nullptr;
}

void RenderWorld::add(Camera& camera) { addOrdered(cameras_, camera); }
void RenderWorld::remove(Camera& camera) { removeOrdered(cameras_, camera); }
void RenderWorld::add(Light& light) { addOrdered(lights_, light); }
void RenderWorld::remove(Light& light) { removeOrdered(lights_, light); }
void RenderWorld::add(SceneEnvironment& environment) { addOrdered(environments_, environment); }
void RenderWorld::remove(SceneEnvironment& environment) { removeOrdered(environments_, environment); }
void RenderWorld::add(ParticleSystem& system) { addToSlots(particles_, system); }
void RenderWorld::remove(ParticleSystem& system) { removeFromSlots(particles_, system); }

void RenderWorld::add(MeshRenderer& renderer) {
  if (renderer.registered_) return;
  renderer.registered_ = true;
  // The list is remembered here, since isStatic may answer differently by the time remove has to
  // find the renderer again.
  renderer.registeredStatic_ = renderer.isStatic();
  if (renderer.registeredStatic_) {
    addToSlots(static_, renderer);
    staticChanged();
  } else {
    addToSlots(dynamic_, renderer);
  }
}

void RenderWorld::remove(MeshRenderer& renderer) {
  if (!renderer.registered_) return;
  if (renderer.registeredStatic_) {
    removeFromSlots(static_, renderer);
    staticChanged();
  } else {
    removeFromSlots(dynamic_, renderer);
  }
  renderer.registered_ = false;
}

void RenderWorld::onFrameRender(Engine& engine) {
  // A load is where a deferred anti-aliasing change is allowed to cost.
  if (&engine.activeScene() == lastScene_) return;
  lastScene_ = &engine.activeScene();
  antiAliasingSamples_ = kQualityLevels[static_cast<std::size_t>(qualityLevel_)].antiAliasingSamples;
}

}  // namespace bl
