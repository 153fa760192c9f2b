#pragma once
// Internal to the environment builders (EnvironmentBuilder.cpp, AreaBuilder.cpp): what they share while one chapter's
// world is built. Not for use elsewhere.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "content/gameplay/RoadNetwork.h"
#include "content/gameplay/StaticBatch.h"
#include "content/gameplay/WorldPalette.h"
#include "content/levels/LevelData.h"
#include "platform/core/Scene.h"

namespace bl::content::env_detail {

// An oriented rectangle on the ground: centre, half extents along its own x and z, yaw in degrees.
struct Footprint {
  glm::vec2 centre{0.0f};
  glm::vec2 halfSize{0.0f};
  float yawDegrees = 0.0f;
  // Its axes on the ground plane.
  glm::vec2 axisX() const;
  glm::vec2 axisZ() const;
  bool contains(glm::vec2 p, float margin = 0.0f) const;
  bool overlaps(const Footprint& other) const;
  // The corners, the edge midpoints and the centre, for clearance tests.
  std::array<glm::vec2, 9> outline() const;
};

// Keeps track of what stands where, so nothing is placed on a road, in water, in a landmark or on something else.
class Placement {
 public:
  Placement(const RoadNetwork& roads, const EnvironmentData& environment);

  // Free for a footprint that keeps `roadClearance` metres from every road edge.
  bool isFree(const Footprint& footprint, float roadClearance) const;
  bool isFreeCircle(glm::vec2 centre, float radius, float roadClearance) const;
  void occupy(const Footprint& footprint);
  void occupyCircle(glm::vec2 centre, float radius) { occupy({centre, glm::vec2(radius), 0.0f}); }
  bool inWater(glm::vec2 p, float margin) const;
  bool inGround(glm::vec2 p, float margin) const;

 private:
  const RoadNetwork& roads_;
  const EnvironmentData& environment_;
  std::vector<Footprint> areas_;
  // What is taken, by the 16 m grid cells each footprint's bounding circle touches.
  template <class Visit>
  void forCells(const Footprint& footprint, Visit&& visit) const;
  std::vector<Footprint> taken_;
  std::map<std::pair<int, int>, std::vector<std::size_t>> grid_;
};

// What a builder works with while it fills one chapter.
struct BuildContext {
  Scene& scene;
  Transform& root;  // the environment's root, at the world origin
  const EnvironmentData& environment;
  const RoadNetwork& roads;
  WorldPalette& palette;
  StaticBatch& batch;
  Placement& placement;
  std::mt19937& random;
  // Solid things are grouped by square cells into one body each (see solid()).
  std::map<std::pair<int, int>, Transform*> solidCells{};
  std::map<std::pair<int, int>, Transform*> cameraCells{};
  // Asked between pieces of the build (a stop signal); once it says yes, every builder gives up at its next piece.
  std::function<bool()> stopRequested{};
  bool stopped = false;

  bool stopping() {
    if (!stopped && stopRequested) stopped = stopRequested();
    return stopped;
  }

  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
  const Mesh& box() const { return *palette.shapes.box; }

  // A box resting on the ground at (x, z) with its base at `baseY`, turned by yaw, in material m.
  void block(const MaterialPtr& m, glm::vec2 at, float baseY, glm::vec3 size, float yawDegrees,
             StaticDetail detail = StaticDetail::Always);
  // The same in the local frame of a footprint-like pose: `local` is (x, z) from `origin` turned by yaw.
  void blockLocal(const MaterialPtr& m, glm::vec2 origin, float yawDegrees, glm::vec2 local, float baseY,
                  glm::vec3 size, float extraYaw = 0.0f, StaticDetail detail = StaticDetail::Always);
  // A box collider (an invisible object) for something solid. The colliders of one 100 m cell share a body that
  // never moves, so the physics steps a few dozen bodies rather than thousands of separate colliders, and a ray
  // (a wheel's) looks only at the cells it crosses.
  void solid(glm::vec2 at, float baseY, glm::vec3 size, float yawDegrees);
  Transform& solidCell(glm::vec2 at);
  // An upright box that only the follow camera sees (tree crowns, lamp heads): it keeps the view out of them
  // without stopping any vehicle.
  void cameraSolid(glm::vec3 centre, glm::vec3 size);
  // A house-like block with rows of windows on every side and a roof; door facing its local +z.
  void building(const Footprint& footprint, float height, const MaterialPtr& wall, const MaterialPtr& roof,
                bool pitchedRoof);
  void tree(glm::vec2 at, float height, bool conifer);
  void pineCluster(glm::vec2 at, float spread, int count);
  void rock(glm::vec2 at, float size);
};

glm::vec2 rotate2(glm::vec2 v, float yawDegrees);

// Landmarks (AreaBuilder.cpp).
void buildArea(BuildContext& context, const AreaData& area);

}  // namespace bl::content::env_detail
