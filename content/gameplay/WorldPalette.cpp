/*
 * Builds the flat materials of the world and trims stock meshes down to the faces that are needed.
 * The default members of WorldShapes call paneMesh and keepFaces, so a palette's meshes exist
 * before its constructor body fills in the materials. Day and night then work in two ways:
 * setNight edits the window and lamp materials in place, while nightOf hands out a separate twin
 * that the caller has to swap in. Materials are shared pointers, so an in-place edit shows
 * wherever the same material is held.
 */
#include "content/gameplay/WorldPalette.h"

#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

namespace bl::content {

// Turns the flat plane upright: the matrices multiply right to left, so the quarter turn about X
// comes first and takes +Y to +Z, then the shift moves the face to z = 0.5. Swapping the two would
// turn the shift as well and leave the pane at y = -0.5.
MeshPtr paneMesh() {
  const glm::mat4 face = glm::rotate(glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, 0.5f}), glm::radians(90.0f),
                                     glm::vec3(1.0f, 0.0f, 0.0f));
  return MeshBuilder().add(*Mesh::plane(), face).build();
}

// Copies the accepted triangles and only the vertices they use, in order of first use. The input
// mesh is left untouched, and if nothing is accepted the result has no vertices or indices.
MeshPtr keepFaces(const Mesh& mesh, const std::function<bool(glm::vec3 normal)>& keep) {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  // Old vertex index to new one, with UINT32_MAX for a vertex not copied yet. For triangles 0,1,2
  // and 0,2,3 with only the second kept, the old vertices 0, 2, 3 become 0, 1, 2.
  std::vector<std::uint32_t> newIndex(mesh.vertices().size(), UINT32_MAX);
  const std::vector<MeshVertex>& in = mesh.vertices();
  const std::vector<std::uint32_t>& order = mesh.indices();
  for (std::size_t i = 0; i + 2 < order.size(); i += 3) {
    const glm::vec3 a = in[order[i]].position, b = in[order[i + 1]].position, c = in[order[i + 2]].position;
    // The normal comes from the winding of the corners, not from the stored vertex normals, so
    // smooth shading does not affect the choice. A triangle of no area gives NaN, which the
    // comparisons in WorldShapes all reject.
    if (!keep(glm::normalize(glm::cross(b - a, c - a)))) continue;
    for (std::size_t k = 0; k < 3; ++k) {
      std::uint32_t& to = newIndex[order[i + k]];
      if (to == UINT32_MAX) {
        to = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back(in[order[i + k]]);
      }
      indices.push_back(to);
    }
  }
  return std::make_shared<const Mesh>(std::move(vertices), std::move(indices));
}

WorldPalette::WorldPalette() {
  grass = Material::lit(rgb(0.45f, 0.68f, 0.34f), "grass");
  meadow = Material::lit(rgb(0.52f, 0.66f, 0.33f), "meadow");
  asphalt = Material::lit(rgb(0.23f, 0.24f, 0.27f), "asphalt");
  paint = Material::lit(rgb(0.96f, 0.96f, 0.93f), "paint");
  kerb = Material::lit(rgb(0.80f, 0.79f, 0.75f), "kerb");
  pavement = Material::lit(rgb(0.84f, 0.80f, 0.72f), "pavement");
  gravel = Material::lit(rgb(0.62f, 0.58f, 0.50f), "gravel");
  sand = Material::lit(rgb(0.90f, 0.84f, 0.64f), "sand");
  concrete = Material::lit(rgb(0.70f, 0.70f, 0.68f), "concrete");
  water = Material::lit(rgb(0.24f, 0.52f, 0.78f), "water");
  rock = Material::lit(rgb(0.55f, 0.53f, 0.52f), "rock");
  snow = Material::lit(rgb(0.95f, 0.96f, 0.98f), "snow");
  dirt = Material::lit(rgb(0.60f, 0.48f, 0.34f), "dirt");
  // Marks lie a centimetre above what they mark and are pulled forward in depth too, so they never fight it.
  water->depthOffset = 1;
  asphalt->depthOffset = 2;
  pavement->depthOffset = 1;
  gravel->depthOffset = 1;
  // Offsets rise with the layers: pavement 1, asphalt 2, paint 3, then lamp pools 4 and bay pads 5
  // below. A new mark needs a higher value than the surface it lies on.
  paint->depthOffset = 3;

  walls = {
      Material::lit(rgb(0.97f, 0.80f, 0.63f), "wall peach"),  Material::lit(rgb(0.70f, 0.84f, 0.92f), "wall sky"),
      Material::lit(rgb(0.96f, 0.89f, 0.60f), "wall butter"), Material::lit(rgb(0.89f, 0.74f, 0.82f), "wall rose"),
      Material::lit(rgb(0.76f, 0.89f, 0.74f), "wall mint"),   Material::lit(rgb(0.93f, 0.93f, 0.88f), "wall cream")};
  roofs = {Material::lit(rgb(0.55f, 0.36f, 0.32f), "roof brick"), Material::lit(rgb(0.38f, 0.42f, 0.48f), "roof slate"),
           Material::lit(rgb(0.62f, 0.30f, 0.26f), "roof red")};
  windows = Material::emissive(rgb(0.30f, 0.42f, 0.56f), glm::vec3(0.0f), "windows");
  door = Material::lit(rgb(0.45f, 0.30f, 0.22f), "door");
  glass = Material::lit(rgb(0.16f, 0.22f, 0.30f), "glass");
  metal = Material::lit(rgb(0.72f, 0.74f, 0.77f), "metal");
  darkMetal = Material::lit(rgb(0.28f, 0.30f, 0.33f), "dark metal");
  wood = Material::lit(rgb(0.58f, 0.42f, 0.28f), "wood");
  canvas = Material::lit(rgb(0.46f, 0.50f, 0.34f), "canvas");

  trunk = Material::lit(rgb(0.46f, 0.33f, 0.23f), "trunk");
  leaves = Material::lit(rgb(0.30f, 0.58f, 0.30f), "leaves");
  leavesLight = Material::lit(rgb(0.46f, 0.70f, 0.32f), "leaves light");
  pine = Material::lit(rgb(0.20f, 0.44f, 0.30f), "pine");
  hillNear = Material::lit(rgb(0.40f, 0.60f, 0.38f), "hill near");
  hillFar = Material::lit(rgb(0.50f, 0.60f, 0.62f), "hill far");
  pole = Material::lit(rgb(0.32f, 0.34f, 0.38f), "pole");
  lampHead = Material::emissive(rgb(1.0f, 0.95f, 0.80f), glm::vec3(0.15f, 0.13f, 0.08f), "lamp head");
  // Alpha 0 by day; setNight raises it to 0.22.
  lampPool = Material::translucent({1.0f, 0.86f, 0.50f, 0.0f}, "lamp pool");
  lampPool->depthOffset = 4;

  containers = {Material::lit(rgb(0.80f, 0.25f, 0.22f), "container red"),
                Material::lit(rgb(0.22f, 0.42f, 0.72f), "container blue"),
                Material::lit(rgb(0.30f, 0.60f, 0.36f), "container green"),
                Material::lit(rgb(0.92f, 0.58f, 0.18f), "container orange")};
  craneYellow = Material::lit(rgb(0.98f, 0.78f, 0.12f), "crane");
  runway = Material::lit(rgb(0.30f, 0.31f, 0.33f), "runway");
  runway->depthOffset = 2;
  stripeYellow = Material::lit(rgb(0.98f, 0.82f, 0.20f), "stripe yellow");
  stripeYellow->depthOffset = 3;
  khaki = Material::lit(rgb(0.52f, 0.54f, 0.36f), "khaki");
  flagRed = Material::lit(rgb(0.86f, 0.20f, 0.20f), "flag");
  fuelRed = Material::lit(rgb(0.88f, 0.22f, 0.18f), "fuel red");
  signBlue = Material::lit(rgb(0.16f, 0.40f, 0.78f), "sign blue");
  signWhite = Material::lit(rgb(0.97f, 0.97f, 0.97f), "sign white");

  destinationPad = Material::translucent({0.20f, 0.90f, 0.40f, 0.45f}, "destination pad");
  destinationEdge = Material::unlit(rgb(0.85f, 1.0f, 0.88f), "destination edge");
  stopPad = Material::translucent({0.25f, 0.60f, 1.0f, 0.42f}, "stop pad");
  stopEdge = Material::unlit(rgb(0.82f, 0.92f, 1.0f), "stop edge");
  beacon = Material::translucent({0.30f, 1.0f, 0.50f, 0.22f}, "beacon");
  // The list copies the pointers, not the materials, so the offset reaches the members themselves.
  // All four must exist by this point, as each is dereferenced.
  for (const MaterialPtr& m : {destinationPad, destinationEdge, stopPad, stopEdge}) m->depthOffset = 5;
  stopBeacon = Material::translucent({0.30f, 0.65f, 1.0f, 0.22f}, "stop beacon");
  for (const MaterialPtr& m : {beacon, stopBeacon}) m->doubleSided = true;
  routeLine = Material::unlit(rgb(1.0f, 0.78f, 0.16f), "route line");

  // By night the roadside picks up the headlamps: a faint glow keeps kerbs, posts and signs readable.
  nightTwins_ = {
      {kerb.get(), Material::emissive(rgb(0.72f, 0.74f, 0.78f), {0.16f, 0.17f, 0.20f}, "kerb night")},
      {signWhite.get(), Material::emissive(rgb(0.92f, 0.93f, 0.96f), {0.34f, 0.35f, 0.38f}, "sign white night")},
      {signBlue.get(), Material::emissive(rgb(0.16f, 0.40f, 0.78f), {0.05f, 0.12f, 0.30f}, "sign blue night")},
      {flagRed.get(), Material::emissive(rgb(0.86f, 0.20f, 0.20f), {0.45f, 0.06f, 0.05f}, "flag night")},
  };
}

// Matches by address, not by colour or name, so a member that is given a new material after
// construction no longer finds its twin. The answer does not depend on whether it is night now.
MaterialPtr WorldPalette::nightOf(const Material* day) const {
  for (const auto& [material, twin] : nightTwins_) {
    if (material == day) return twin;
  }
  return nullptr;
}

// Sets full values rather than changes, so repeated calls do no harm. The day values repeat those
// in the constructor, which does not call this; change both together, or a scene back from night
// will differ from a fresh one.
void WorldPalette::setNight(bool night) {
  night_ = night;
  windows->emission = night ? glm::vec3(0.85f, 0.72f, 0.40f) : glm::vec3(0.0f);
  windows->baseColour = night ? rgb(0.55f, 0.48f, 0.30f) : rgb(0.30f, 0.42f, 0.56f);
  lampHead->emission = night ? glm::vec3(1.0f, 0.90f, 0.62f) : glm::vec3(0.15f, 0.13f, 0.08f);
  lampPool->baseColour.a = night ? 0.22f : 0.0f;
}

}  // namespace bl::content
