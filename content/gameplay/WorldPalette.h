#pragma once
// WorldPalette: the flat colours of the toy-town world and the shapes everything is built from. One per scene build,
// so that the night look (lit windows, glowing lamps) changes only the scene that owns it.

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

struct WorldShapes {
  MeshPtr box = Mesh::box();
  MeshPtr pane = paneMesh();
  MeshPtr plane = Mesh::plane();
  MeshPtr cylinder = Mesh::cylinder(0.5f, 1.0f, 10);
  MeshPtr disc = Mesh::cylinder(0.5f, 1.0f, 20);
  MeshPtr wheel = Mesh::cylinder(0.5f, 1.0f, 14);
  MeshPtr cone = Mesh::cone(0.5f, 1.0f, 8);
  MeshPtr hill = Mesh::cone(0.5f, 1.0f, 7);
  MeshPtr sphere = Mesh::sphere(0.5f, 10, 6);
  MeshPtr lowSphere = Mesh::sphere(0.5f, 6, 4);  // the far stand-in of round crowns and rocks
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
