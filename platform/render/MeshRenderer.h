#pragma once
// MeshRenderer: draws a Mesh with one material per submesh (extra materials are ignored; a missing one repeats the
// last). While enabled on an active object it is registered with the engine's RenderWorld.
//
// Static renderers do not move: they are merged with the other static renderers of their cell into a few large
// meshes (environments: roads, kerbs, buildings), opaque materials' colours carried in the vertices, rebuilt when
// one is added, removed or given other materials or another mesh, or when a merged material's colours change. Moving a
// static renderer's transform afterwards has no effect until the next rebuild. Dynamic renderers that share a mesh and
// a material are drawn instanced in one call.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace bl {

inline constexpr std::uint32_t kDefaultLayer = 1u;

// Levels of detail of static renderers: near-only detail (window panes, lamp posts, round crowns) is drawn while
// the camera is within the render world's detail distance of its cell; far-only stand-ins (low crowns) beyond it.
enum class StaticDetail : std::uint8_t { Always, Near, Far };

struct MeshRendererSettings {
  std::shared_ptr<const Mesh> mesh{};
  std::vector<std::shared_ptr<Material>> materials{};
  bool isStatic = false;
  bool castShadows = true;
  // Cameras draw renderers whose layers meet their culling mask.
  std::uint32_t layers = kDefaultLayer;
  // Static renderers only.
  StaticDetail detail = StaticDetail::Always;
};

class MeshRenderer : public Component {
 public:
  explicit MeshRenderer(MeshRendererSettings settings = {});

  const std::shared_ptr<const Mesh>& mesh() const { return settings_.mesh; }
  void setMesh(std::shared_ptr<const Mesh> mesh);

  const std::vector<std::shared_ptr<Material>>& materials() const { return settings_.materials; }
  // The material that draws submesh `submesh`, or null when there are none.
  Material* materialFor(std::size_t submesh) const;
  // Replaces the whole array (a day set for a night set).
  void setMaterials(std::vector<std::shared_ptr<Material>> materials);
  void setMaterial(std::shared_ptr<Material> material) { setMaterials({std::move(material)}); }

  bool isStatic() const { return settings_.isStatic; }
  void setStatic(bool isStatic);
  bool castShadows() const { return settings_.castShadows; }
  void setCastShadows(bool cast) { settings_.castShadows = cast; }
  std::uint32_t layers() const { return settings_.layers; }
  StaticDetail detail() const { return settings_.detail; }
  void setLayers(std::uint32_t layers);

  // Where it is drawn: a sphere around the mesh's bounds in world space.
  glm::vec4 worldBoundingSphere() const;
  // The axis-aligned box around the mesh's bounds in world space (a point at the object without a mesh): what a
  // wheel is measured by.
  Bounds worldBounds() const;

  std::unique_ptr<Component> clone() const override { return std::make_unique<MeshRenderer>(settings_); }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderWorld;
  void changedWhileStatic();

  MeshRendererSettings settings_;
  std::size_t slot_ = static_cast<std::size_t>(-1);
  bool registeredStatic_ = false;
  bool registered_ = false;
};

}  // namespace bl
