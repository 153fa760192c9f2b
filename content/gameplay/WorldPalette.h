#pragma once
// WorldPalette: the flat colours of the toy-town world and the shapes everything is built from. One per scene build,
// so that the night look (lit windows, glowing lamps) changes only the scene that owns it.

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace bl::content {

using MaterialPtr = std::shared_ptr<Material>;
using MeshPtr = std::shared_ptr<const Mesh>;

inline glm::vec4 rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

// The front face of a unit box alone (at z = +0.5, facing +Z): a window pane that shows only that face.
MeshPtr paneMesh();

// The triangles of `mesh` whose face normal `keep` accepts, sharing vertices as the mesh did: faces that no view sees
// (a box's bottom on the ground, a disc's rim and underside) still cost a software renderer their vertices.
MeshPtr keepFaces(const Mesh& mesh, const std::function<bool(glm::vec3 normal)>& keep);

struct WorldShapes {
  MeshPtr box = Mesh::box();
  MeshPtr pane = paneMesh();
  MeshPtr plane = Mesh::plane();
  MeshPtr cylinder = Mesh::cylinder(0.5f, 1.0f, 10);
  MeshPtr disc = Mesh::cylinder(0.5f, 1.0f, 20);
  // The top of the disc alone: what a junction, a bend's joint or a lamp's pool shows lying on the ground.
  MeshPtr flatDisc = keepFaces(*disc, [](glm::vec3 n) { return n.y > 0.99f; });
  // A box on the ground without its bottom (kerbs).
  MeshPtr groundBox = keepFaces(*box, [](glm::vec3 n) { return n.y > -0.99f; });
  // Upright and thin (trunks, lamp posts): open prisms, of six sides near and three far (a few pixels wide there);
  // their ends stand on the ground or inside a crown or a lamp.
  MeshPtr tube = keepFaces(*Mesh::cylinder(0.5f, 1.0f, 6), [](glm::vec3 n) { return std::abs(n.y) < 0.99f; });
  MeshPtr post = keepFaces(*Mesh::cylinder(0.5f, 1.0f, 3), [](glm::vec3 n) { return std::abs(n.y) < 0.99f; });
  MeshPtr wheel = Mesh::cylinder(0.5f, 1.0f, 14);
  MeshPtr cone = Mesh::cone(0.5f, 1.0f, 8);
  // A far pine's cones, seen from the side: six sides, no base.
  MeshPtr openCone = keepFaces(*Mesh::cone(0.5f, 1.0f, 6), [](glm::vec3 n) { return n.y > -0.99f; });
  MeshPtr hill = Mesh::cone(0.5f, 1.0f, 7);
  MeshPtr sphere = Mesh::sphere(0.5f, 10, 6);
  MeshPtr lowSphere = Mesh::sphere(0.5f, 6, 4);  // the far stand-in of round crowns and rocks
  MeshPtr lamp = Mesh::sphere(0.5f, 8, 3);       // small lenses (signal lamps)
  MeshPtr wedge = Mesh::wedge();
};

struct WorldPalette {
  WorldPalette();

  // Ground and roads.
  MaterialPtr grass, meadow, asphalt, paint, kerb, pavement, gravel, sand, concrete, water, rock, snow, dirt;
  // Buildings.
  std::vector<MaterialPtr> walls;
  std::vector<MaterialPtr> roofs;
  MaterialPtr windows;  // lit at night
  MaterialPtr door, glass, metal, darkMetal, wood, canvas;
  // Plants and street furniture.
  MaterialPtr trunk, leaves, leavesLight, pine, hillNear, hillFar, pole, lampHead, lampPool;
  // Landmarks.
  std::vector<MaterialPtr> containers;
  MaterialPtr craneYellow, runway, stripeYellow, khaki, flagRed, fuelRed, signBlue, signWhite;
  // Bays: destination, intermediate stop, their outlines.
  MaterialPtr destinationPad, destinationEdge, stopPad, stopEdge, beacon, stopBeacon;
  // The level's route as the minimap shows it.
  MaterialPtr routeLine;

  WorldShapes shapes;

  // Roadside materials' night twins (kerbs, marker posts, signs: brighter, faintly reflective under the low night
  // light), or null for a material that looks the same by night. A batch of one of them swaps as one.
  MaterialPtr nightOf(const Material* day) const;

  // Day or night look of the materials that glow.
  void setNight(bool night);
  bool night() const { return night_; }

 private:
  bool night_ = false;
  std::vector<std::pair<const Material*, MaterialPtr>> nightTwins_;
};

}  // namespace bl::content
