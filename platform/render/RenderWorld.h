#pragma once
// RenderWorld: what the scene asks to be drawn, kept without GL, so that game code reads and sets cameras, lights,
// skies and the quality level the same way headless and windowed. Components register themselves while they are
// enabled on an active object; the Renderer (windowed and offscreen runs only) reads the lists every frame.
//
// Install it on the engine before scenes load (`install` provides it as a service and adds it as a system); it
// must outlive the engine. With no RenderWorld installed, render components still keep their state and draw nowhere.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/render/Overlay.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderTexture.h"

namespace bl {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class SceneEnvironment;

struct RenderWorldSettings {
  QualityLevel qualityLevel = kDefaultQualityLevel;
  // Graphics memory to report. Unset: the renderer reads it from the GL driver where it can, else kDefault...
  std::optional<int> graphicsMemoryMB;
  // Static meshes are merged within square cells of this side, so that far cells can be culled.
  float staticCellMeters = 120.0f;
  // Static near-only detail is drawn within this distance of the camera (times the quality's detailScale), far-only
  // stand-ins beyond it.
  float staticDetailMeters = 130.0f;
};

class RenderWorld final : public EngineSystem {
 public:
  static constexpr int kDefaultGraphicsMemoryMB = 1024;

  explicit RenderWorld(RenderWorldSettings settings = {});
  ~RenderWorld() override;
  RenderWorld(const RenderWorld&) = delete;
  RenderWorld& operator=(const RenderWorld&) = delete;

  // Provides this as the engine's RenderWorld service and adds it as a system. uninstall undoes both.
  void install(Engine& engine);
  void uninstall(Engine& engine);

  // Quality. A level outside the table is clamped (and logged). With applyExpensiveChanges false, the change of
  // anti-aliasing waits for the first frame of the next scene; everything else applies at the renderer's next frame.
  int qualityLevel() const { return qualityLevel_; }
  static int qualityLevelCount() { return static_cast<int>(kQualityLevels.size()); }
  void setQualityLevel(int level, bool applyExpensiveChanges = true);
  // The settings in force, anti-aliasing as applied.
  QualitySettings quality() const;

  // Graphics memory in megabytes: the explicit setting, else what the driver reported, else the default.
  int graphicsMemoryMB() const;
  bool graphicsMemoryIsExplicit() const { return settings_.graphicsMemoryMB.has_value(); }
  // Renderer only: what the driver reported.
  void setDriverGraphicsMemoryMB(int megabytes) { driverMemoryMB_ = megabytes; }

  float staticCellMeters() const { return settings_.staticCellMeters; }
  float staticDetailMeters() const { return settings_.staticDetailMeters; }

  std::shared_ptr<RenderTexture> createRenderTexture(glm::ivec2 size);

  // The enabled camera tagged "MainCamera" (the first registered), or null.
  Camera* mainCamera() const;
  // The environment enabled last that is still enabled, or null (the renderer then uses plain defaults).
  SceneEnvironment* environment() const;

  const std::vector<Handle<Camera>>& cameras() const { return cameras_; }
  const std::vector<Handle<Light>>& lights() const { return lights_; }
  const std::vector<Handle<MeshRenderer>>& dynamicRenderers() const { return dynamic_; }
  const std::vector<Handle<MeshRenderer>>& staticRenderers() const { return static_; }
  const std::vector<Handle<ParticleSystem>>& particleSystems() const { return particles_; }
  // Changes whenever the set of static renderers, or the mesh or materials of one, changes.
  std::uint64_t staticVersion() const { return staticVersion_; }

  // Called by the components (onEnable / onDisable and their setters).
  void add(Camera& camera);
  void remove(Camera& camera);
  void add(Light& light);
  void remove(Light& light);
  void add(MeshRenderer& renderer);
  void remove(MeshRenderer& renderer);
  void add(ParticleSystem& system);
  void remove(ParticleSystem& system);
  void add(SceneEnvironment& environment);
  void remove(SceneEnvironment& environment);
  void staticChanged() { ++staticVersion_; }

  void onFrameRender(Engine& engine) override;

  // The world of an engine, or null when none is installed.
  static RenderWorld* of(const Engine& engine);

 private:
  template <class T>
  static void addToSlots(std::vector<Handle<T>>& list, T& item);
  template <class T>
  static void removeFromSlots(std::vector<Handle<T>>& list, T& item);

  RenderWorldSettings settings_;
  int qualityLevel_;
  int antiAliasingSamples_;
  std::optional<int> driverMemoryMB_;
  TextureId nextRenderTextureId_ = kRenderTextureIdBit | 1u;
  std::vector<Handle<Camera>> cameras_;
  std::vector<Handle<Light>> lights_;
  std::vector<Handle<MeshRenderer>> dynamic_;
  std::vector<Handle<MeshRenderer>> static_;
  std::vector<Handle<ParticleSystem>> particles_;
  std::vector<Handle<SceneEnvironment>> environments_;
  std::uint64_t staticVersion_ = 1;
  // The scene of the last frame: a new scene is always built while the old one lives, so it never has its address.
  const Scene* lastScene_ = nullptr;
};

}  // namespace bl
