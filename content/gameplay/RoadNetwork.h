#pragma once
// RoadNetwork: the geometry of a chapter's roads on the ground plane (x, z), for placing road surfaces and marks and
// for keeping scenery off the carriageway. Built once from the level data; queries are read-only.

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "content/levels/LevelData.h"

namespace bl::content {

// Where two roads meet or cross (or a road ends on another): a round patch of asphalt without marks or kerbs.
struct Junction {
  glm::vec2 centre{0.0f};
  float radiusMetres = 0.0f;
};

class RoadNetwork {
 public:
  explicit RoadNetwork(const std::vector<RoadData>& roads);

  const std::vector<RoadData>& roads() const { return roads_; }
  const std::vector<Junction>& junctions() const { return junctions_; }

  // Placement only asks about the neighbourhood: beyond this, every road is just "far".
  static constexpr float kNearMetres = 50.0f;

  // Metres from p to the nearest road edge, negative on a carriageway, at most kNearMetres. `except` leaves one road
  // out.
  float distanceToRoadEdge(glm::vec2 p, int except = -1) const;
  // distanceToRoadEdge(p) < metres, answered at the first road edge found that close.
  bool nearRoadEdge(glm::vec2 p, float metres) const;
  // Metres from p to the nearest junction's rim; negative inside one.
  float distanceToJunction(glm::vec2 p) const;
  // The nearest road's index and the closest point on its centreline.
  int nearestRoad(glm::vec2 p, glm::vec2* closest = nullptr) const;

 private:
  void findJunctions();
  void addJunction(glm::vec2 centre, float radius);
  void indexSegments();

  struct Segment {
    glm::vec2 a;
    glm::vec2 b;
    float halfWidth;
    int road;
  };
  std::vector<RoadData> roads_;
  std::vector<Junction> junctions_;
  // Segments by the square cells their carriageway touches, so that a nearby question looks at a few of them: a
  // dense grid over the cells the roads touch (a world's placement asks thousands of questions).
  std::vector<Segment> segments_;
  std::vector<std::vector<int>> cells_;
  int cellX0_ = 0;
  int cellZ0_ = 0;
  int cellsX_ = 0;
  int cellsZ_ = 0;
  const std::vector<int>* cell(int x, int z) const;
};

// Distance from p to the polyline, and the closest point on it.
float distanceToPolyline(const std::vector<glm::vec2>& points, glm::vec2 p, glm::vec2* closest = nullptr);
// How far along the polyline (metres from its start) its point closest to p lies.
float arcLengthAt(const std::vector<glm::vec2>& points, glm::vec2 p);
// Total length of a polyline, metres.
float polylineLength(const std::vector<glm::vec2>& points);

// Walks a polyline by arc length: the point and unit direction at `distance` metres from its start.
struct PolylineSample {
  glm::vec2 point{0.0f};
  glm::vec2 direction{0.0f, 1.0f};
};
PolylineSample samplePolyline(const std::vector<glm::vec2>& points, float distance);

}  // namespace bl::content
