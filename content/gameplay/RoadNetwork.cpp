/*
 * Answers distance questions about a set of roads, each a centre line of points with a width, on
 * the ground plane. Free functions measure and sample a single polyline; the network builds on
 * them. Its constructor finds the junctions and sorts the road segments into a grid of square
 * cells, and the edge queries then look only at the cells around a point. Junction and
 * nearest-road queries scan their whole lists instead. Distances to a road are taken from the
 * carriageway's edge, so they are negative on the road itself.
 */
#include "content/gameplay/RoadNetwork.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bl::content {

namespace {

float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2* closest) {
  const glm::vec2 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  // The projection is clamped to the segment, so beyond an end the nearest point is that end. A
  // segment shorter than 0.1 mm counts as the point a, which avoids a division by zero.
  const float t = length2 < 1e-8f ? 0.0f : std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f);
  const glm::vec2 q = a + ab * t;
  if (closest != nullptr) *closest = q;
  return glm::length(p - q);
}

// Solves a + r*t = c + s*u; the segments meet when both t and u lie in 0 to 1, touching ends
// included. Parallel segments report no crossing even where they overlap, and `at` is written only
// on success.
bool segmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, glm::vec2& at) {
  const glm::vec2 r = b - a;
  const glm::vec2 s = d - c;
  const float denominator = cross(r, s);
  if (std::abs(denominator) < 1e-6f) return false;
  const float t = cross(c - a, s) / denominator;
  const float u = cross(c - a, r) / denominator;
  if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return false;
  at = a + r * t;
  return true;
}

}  // namespace

// With fewer than two points the result is the largest float and `closest` is left untouched.
float distanceToPolyline(const std::vector<glm::vec2>& points, glm::vec2 p, glm::vec2* closest) {
  float best = std::numeric_limits<float>::max();
  for (std::size_t i = 1; i < points.size(); ++i) {
    glm::vec2 q;
    const float d = distanceToSegment(p, points[i - 1], points[i], &q);
    if (d < best) {
      best = d;
      if (closest != nullptr) *closest = q;
    }
  }
  return best;
}

// The distance along the line to the point nearest p. For (0,0), (10,0), (10,10) and p = (12,4)
// the second segment is nearest, at (10,4), giving 10 + 4 = 14. On a tie the earlier segment wins.
float arcLengthAt(const std::vector<glm::vec2>& points, glm::vec2 p) {
  float best = std::numeric_limits<float>::max();
  float bestArc = 0.0f;
  float arc = 0.0f;
  for (std::size_t i = 1; i < points.size(); ++i) {
    glm::vec2 q;
    const float d = distanceToSegment(p, points[i - 1], points[i], &q);
    if (d < best) {
      best = d;
      bestArc = arc + glm::length(q - points[i - 1]);
    }
    arc += glm::length(points[i] - points[i - 1]);
  }
  return bestArc;
}

float polylineLength(const std::vector<glm::vec2>& points) {
  float total = 0.0f;
  for (std::size_t i = 1; i < points.size(); ++i) total += glm::length(points[i] - points[i - 1]);
  return total;
}

// Walks the segments, using up `distance` until it falls within one: 14 along (0,0), (10,0),
// (10,10) leaves 4 on the second, so the point is (10,4) and the direction (0,1). A distance past
// the end stops at the last point.
PolylineSample samplePolyline(const std::vector<glm::vec2>& points, float distance) {
  PolylineSample sample;
  if (points.empty()) return sample;
  sample.point = points.front();
  for (std::size_t i = 1; i < points.size(); ++i) {
    const glm::vec2 segment = points[i] - points[i - 1];
    const float length = glm::length(segment);
    // Too short to give a direction, so the previous segment's is kept; if the last segment is
    // skipped this way, the lines after the loop return the end point.
    if (length < 1e-4f) continue;
    sample.direction = segment / length;
    if (distance <= length || i + 1 == points.size()) {
      sample.point = points[i - 1] + sample.direction * std::min(distance, length);
      return sample;
    }
    distance -= length;
  }
  sample.point = points.back();
  return sample;
}

namespace {

constexpr float kCellMetres = 25.0f;

std::pair<int, int> cellOf(glm::vec2 p) {
  // floor rather than a plain cast, which would round towards zero and put x = -3 in cell 0
  // instead of -1.
  return {static_cast<int>(std::floor(p.x / kCellMetres)), static_cast<int>(std::floor(p.y / kCellMetres))};
}

}  // namespace

RoadNetwork::RoadNetwork(const std::vector<RoadData>& roads) : roads_(roads) {
  findJunctions();
  indexSegments();
}

void RoadNetwork::indexSegments() {
  struct Span {
    int x0, z0, x1, z1;
  };
  // Runs parallel to segments_: the same index names a segment and its span of cells, which is
  // what lets the cells store span indices.
  std::vector<Span> spans;
  for (std::size_t r = 0; r < roads_.size(); ++r) {
    const RoadData& road = roads_[r];
    for (std::size_t i = 1; i < road.points.size(); ++i) {
      const Segment segment{road.points[i - 1], road.points[i], road.widthMetres * 0.5f, static_cast<int>(r)};
      segments_.push_back(segment);
      // The box is widened by half the road's width, so the cells cover the carriageway and not
      // just its centre line. A diagonal segment is also listed in cells that only its box
      // touches.
      const glm::vec2 lo = glm::min(segment.a, segment.b) - glm::vec2(segment.halfWidth);
      const glm::vec2 hi = glm::max(segment.a, segment.b) + glm::vec2(segment.halfWidth);
      const auto [x0, z0] = cellOf(lo);
      const auto [x1, z1] = cellOf(hi);
      spans.push_back({x0, z0, x1, z1});
    }
  }
  if (spans.empty()) return;
  int x0 = spans.front().x0, z0 = spans.front().z0, x1 = spans.front().x1, z1 = spans.front().z1;
  for (const Span& s : spans) {
    x0 = std::min(x0, s.x0);
    z0 = std::min(z0, s.z0);
    x1 = std::max(x1, s.x1);
    z1 = std::max(z1, s.z1);
  }
  cellX0_ = x0;
  cellZ0_ = z0;
  cellsX_ = x1 - x0 + 1;
  cellsZ_ = z1 - z0 + 1;
  // One flat array over the bounding rectangle of all spans, with z running fastest; cell() must
  // use the same layout.
  cells_.assign(static_cast<std::size_t>(cellsX_) * static_cast<std::size_t>(cellsZ_), {});
  for (std::size_t index = 0; index < spans.size(); ++index) {
    const Span& s = spans[index];
    for (int x = s.x0; x <= s.x1; ++x) {
      for (int z = s.z0; z <= s.z1; ++z) {
        cells_[static_cast<std::size_t>(x - cellX0_) * static_cast<std::size_t>(cellsZ_) +
               static_cast<std::size_t>(z - cellZ0_)]
            .push_back(static_cast<int>(index));
      }
    }
  }
}

const std::vector<int>* RoadNetwork::cell(int x, int z) const {
  if (x < cellX0_ || z < cellZ0_ || x >= cellX0_ + cellsX_ || z >= cellZ0_ + cellsZ_) return nullptr;
  const std::vector<int>& c = cells_[static_cast<std::size_t>(x - cellX0_) * static_cast<std::size_t>(cellsZ_) +
                                     static_cast<std::size_t>(z - cellZ0_)];
  return c.empty() ? nullptr : &c;
}

// Overlapping finds merge into one junction, which keeps its first centre and takes the larger
// radius. This absorbs the repeats that arise when a crossing falls on a shared point of two
// segments.
void RoadNetwork::addJunction(glm::vec2 centre, float radius) {
  for (Junction& j : junctions_) {
    if (glm::length(j.centre - centre) < std::max(j.radiusMetres, radius)) {
      j.radiusMetres = std::max(j.radiusMetres, radius);
      return;
    }
  }
  junctions_.push_back({centre, radius});
}

void RoadNetwork::findJunctions() {
  // Room for a long vehicle to swing round the corner: the wider road's half width and a turning margin.
  constexpr float kTurnMargin = 6.0f;
  for (std::size_t i = 0; i < roads_.size(); ++i) {
    for (std::size_t j = i + 1; j < roads_.size(); ++j) {
      const RoadData& a = roads_[i];
      const RoadData& b = roads_[j];
      // Roads 8 m and 12 m wide give 6 + 6 = 12 m.
      const float radius = std::max(a.widthMetres, b.widthMetres) * 0.5f + kTurnMargin;
      for (std::size_t s = 1; s < a.points.size(); ++s) {
        for (std::size_t t = 1; t < b.points.size(); ++t) {
          glm::vec2 at;
          if (segmentsCross(a.points[s - 1], a.points[s], b.points[t - 1], b.points[t], at)) addJunction(at, radius);
        }
      }
      // A road that ends on (or just short of) another makes a T.
      for (const auto& [end, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        // Each road needs at least one point here. Both ends are tested against the other road's
        // edge plus 2 m, and the junction is centred on that road's line, not on the tip.
        for (const glm::vec2 tip : {end->points.front(), end->points.back()}) {
          glm::vec2 closest;
          if (distanceToPolyline(other->points, tip, &closest) < other->widthMetres * 0.5f + 2.0f) {
            addJunction(closest, radius);
          }
        }
      }
    }
  }
}

// The result is capped at kNearMetres, which therefore means "that far or farther". `except` is a
// road index to leave out; a negative one leaves out none.
float RoadNetwork::distanceToRoadEdge(glm::vec2 p, int except) const {
  // A carriageway within kNearMetres touches a cell at most two cells away from p's.
  float best = kNearMetres;
  const auto [cx, cz] = cellOf(p);
  for (int x = cx - 2; x <= cx + 2; ++x) {
    for (int z = cz - 2; z <= cz + 2; ++z) {
      const std::vector<int>* inCell = cell(x, z);
      if (inCell == nullptr) continue;
      for (const int index : *inCell) {
        const Segment& s = segments_[static_cast<std::size_t>(index)];
        if (s.road != except) best = std::min(best, distanceToSegment(p, s.a, s.b, nullptr) - s.halfWidth);
      }
    }
  }
  return best;
}

bool RoadNetwork::nearRoadEdge(glm::vec2 p, float metres) const {
  // Matches distanceToRoadEdge, whose capped result would be below such a limit everywhere.
  if (kNearMetres < metres) return true;
  // A carriageway closer than `metres` touches a cell within that reach of p (a metre more for rounding), and the
  // cells list every segment whose carriageway touches them.
  const auto [cx, cz] = cellOf(p);
  const glm::vec2 reach(std::max(metres, 0.0f) + 1.0f);
  const auto [x0, z0] = cellOf(p - reach);
  const auto [x1, z1] = cellOf(p + reach);
  // The reach is also held to the five by five cells that distanceToRoadEdge searches. With metres
  // = 10 and p.x = 30, the reach of 11 spans 19 to 41, so only columns 0 and 1 are visited.
  for (int x = std::max(x0, cx - 2); x <= std::min(x1, cx + 2); ++x) {
    for (int z = std::max(z0, cz - 2); z <= std::min(z1, cz + 2); ++z) {
      const std::vector<int>* inCell = cell(x, z);
      if (inCell == nullptr) continue;
      for (const int index : *inCell) {
        const Segment& s = segments_[static_cast<std::size_t>(index)];
        if (distanceToSegment(p, s.a, s.b, nullptr) - s.halfWidth < metres) return true;
      }
    }
  }
  return false;
}

// Negative inside a junction's circle, and the largest float when there are no junctions.
float RoadNetwork::distanceToJunction(glm::vec2 p) const {
  float best = std::numeric_limits<float>::max();
  for (const Junction& j : junctions_) best = std::min(best, glm::length(p - j.centre) - j.radiusMetres);
  return best;
}

int RoadNetwork::nearestRoad(glm::vec2 p, glm::vec2* closest) const {
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < roads_.size(); ++i) {
    glm::vec2 q;
    // Compared by edge, so a wide road can win over a closer centre line: 10 m from a 16 m road
    // counts as 2, 7 m from a 6 m road as 4. `closest` still lies on the centre line. Without any
    // segment the result is -1.
    const float d = distanceToPolyline(roads_[i].points, p, &q) - roads_[i].widthMetres * 0.5f;
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
      if (closest != nullptr) *closest = q;
    }
  }
  return best;
}

}  // namespace bl::content
