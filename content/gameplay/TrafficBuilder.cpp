// A chapter's traffic. Sections: polylines / lanes and junctions / signals / pavements and crossings / vehicle and
// pedestrian models / buildTraffic.

#include "content/gameplay/TrafficBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "content/gameplay/RoadNetwork.h"
#include "content/gameplay/StaticBatch.h"
#include "platform/paths/PathFollower.h"
#include "platform/paths/WaypointPath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CollisionGroups.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/WheelSpinners.h"
#include "world/Simple_TrafficSystem.h"
#include "world/TrafficAI.h"
#include "world/TrafficSystem.h"

namespace bl::content {

namespace {

using Line = std::vector<glm::vec2>;

// ---- polylines

glm::vec2 rightOf(glm::vec2 d) { return {d.y, -d.x}; }

// The part of the line between arc lengths s0 and s1, which must be in rising order. Corners
// within half a metre of a cut are dropped, since a tiny end segment would give an unreliable
// direction. With corners at 0, 50 and 100 m, cutting from 20 to 80 gives points at 20, 50 and 80.
Line subLine(const Line& points, float s0, float s1) {
  Line out{samplePolyline(points, s0).point};
  float s = 0.0f;
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    s += glm::length(points[i] - points[i - 1]);
    if (s > s0 + 0.5f && s < s1 - 0.5f) out.push_back(points[i]);
  }
  out.push_back(samplePolyline(points, s1).point);
  return out;
}

// The line moved `offset` metres to the right of its direction, with mitred corners.
Line offsetRight(const Line& points, float offset) {
  Line out;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The first point has no segment before it and borrows the one after, and the last does the
    // reverse, so both ends move squarely sideways. The input needs at least two points, and
    // consecutive ones must differ or normalize has no direction to return.
    const glm::vec2 in = i > 0 ? glm::normalize(points[i] - points[i - 1]) : glm::normalize(points[1] - points[0]);
    const glm::vec2 on = i + 1 < points.size() ? glm::normalize(points[i + 1] - points[i]) : in;
    glm::vec2 mitre = rightOf(in) + rightOf(on);
    const float length = glm::length(mitre);
    // Where the line doubles straight back, the two normals cancel and there is no mitre
    // direction, so the point is left out.
    if (length < 1e-4f) continue;
    mitre /= length;
    // Dividing by the cosine between the mitre and the segment's normal keeps the moved line at
    // the full offset from both segments. At a right-angled corner the cosine is 0.707, so an
    // offset of 2 m becomes 2.83 m. The floor of 0.3 limits the spike at sharp corners to about
    // 3.3 times the offset.
    const float scale = offset / std::max(glm::dot(mitre, rightOf(in)), 0.3f);
    const glm::vec2 p = points[i] + mitre * scale;
    // On the inside of a bend moved points can bunch up, so one within half a metre of the last
    // kept point is dropped. The result may therefore have fewer than two points, which buildLanes
    // checks for.
    if (out.empty() || glm::length(p - out.back()) > 0.5f) out.push_back(p);
  }
  return out;
}

// Both direction helpers need a line of at least two points; buildLanes discards shorter stretches
// before they are asked.
glm::vec2 startDirection(const Line& l) { return glm::normalize(l[1] - l[0]); }
glm::vec2 endDirection(const Line& l) { return glm::normalize(l[l.size() - 1] - l[l.size() - 2]); }

// A curve from a to b leaving along da and arriving along db (a cubic Bezier), as `steps` segments.
Line curve(glm::vec2 a, glm::vec2 da, glm::vec2 b, glm::vec2 db, int steps) {
  // The control points lie 40% of the gap along each end's heading, so the curve leaves and
  // arrives in line with the lanes it joins, and a wider gap gets a proportionally wider bend.
  const float reach = glm::length(b - a) * 0.4f;
  const glm::vec2 c1 = a + da * reach;
  const glm::vec2 c2 = b - db * reach;
  Line out;
  // Both ends are included, so 8 steps give 9 points: t = 0 yields exactly a and t = 1 exactly b,
  // leaving no gap to the neighbouring lanes.
  for (int k = 0; k <= steps; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(steps);
    const float u = 1.0f - t;
    out.push_back(u * u * u * a + 3.0f * u * u * t * c1 + 3.0f * u * t * t * c2 + t * t * t * b);
  }
  return out;
}

// ---- lanes and junctions

struct Stretch {
  // Index into the network's roads, which is also the index into the environment's roads that
  // buildSignals uses to look up the width.
  int road = 0;
  int direction = 1;  // +1 along the road's points, -1 against
  Line points;
  // Junction indices at the two ends in the direction of travel; -1 means the stretch ends at a
  // dead end of the road instead.
  int startJunction = -1;
  int endJunction = -1;
  bool startsAtRoadEnd = false;
  bool endsAtRoadEnd = false;
  // Index of this stretch's lane in the traffic system, through which connectors and signals are
  // attached to it later.
  int lane = -1;
};

struct Lanes {
  std::vector<Stretch> stretches;
  std::vector<Line> lines;  // per TrafficLane, the ground points
};

// Appends to the system's lanes and to the ground lines together, so one index addresses both;
// adding to either alone would give later lanes the wrong path. For a connector, junction is the
// one it passes through, or -1 on a dead-end turn; for an ordinary lane it is the one it runs
// towards.
void addLane(TrafficSystem& system, Lanes& lanes, Line points, bool connector, int junction) {
  TrafficLane lane;
  lane.connector = connector;
  lane.junction = junction;
  lane.lengthMetres = polylineLength(points);
  system.lanes.push_back(lane);
  lanes.lines.push_back(std::move(points));
}

// Works in three passes: cut each road, in both directions, into stretches between junctions; join
// stretches through the junctions; then join the two sides at dead ends. The later passes look
// stretches up by junction and road, so the whole list has to exist before they start.
Lanes buildLanes(TrafficSystem& system, const RoadNetwork& network) {
  Lanes lanes;
  const auto& roads = network.roads();
  const auto& junctions = network.junctions();
  for (std::size_t r = 0; r < roads.size(); ++r) {
    for (const int direction : {1, -1}) {
      Line centre = roads[r].points;
      // Reversing the points lets the same cutting code serve both directions: arc lengths then
      // run from the direction's own start, and an offset to the right lands on the opposite side
      // of the road.
      if (direction < 0) std::reverse(centre.begin(), centre.end());
      const float length = polylineLength(centre);
      struct Cut {
        float s;
        int junction;
        float radius;
      };
      std::vector<Cut> cuts;
      for (std::size_t j = 0; j < junctions.size(); ++j) {
        glm::vec2 closest;
        // A junction belongs to this road when its centre lies on the carriageway or within a
        // metre of its edge.
        if (distanceToPolyline(centre, junctions[j].centre, &closest) > roads[r].widthMetres * 0.5f + 1.0f) continue;
        cuts.push_back({arcLengthAt(centre, closest), static_cast<int>(j), junctions[j].radiusMetres});
      }
      // Junctions come in the network's order, not the road's, and the pairing of neighbouring
      // cuts below relies on rising distance.
      std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.s < b.s; });
      // The road's ends, where no junction holds them, are dead ends with room to turn round.
      if (cuts.empty() || cuts.front().s - cuts.front().radius > 1.0f) cuts.insert(cuts.begin(), {0.0f, -1, -5.0f});
      // The radius of a dead-end cut matters only in these tests. On a road without junctions the
      // start cut gives 0 - 5 = -5, which is below length - 1, so the far end is added as well and
      // the road still yields one stretch.
      if (cuts.back().s + cuts.back().radius < length - 1.0f) cuts.push_back({length, -1, 5.0f});
      for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        // Stretches stop short of the zebra crossings just outside each junction.
        const float s0 = cuts[k].junction >= 0 ? cuts[k].s + cuts[k].radius + 4.0f : 5.0f;
        // With junctions of radius 8 m at 50 m and 120 m, the stretch runs from 50 + 8 + 4 = 62 to
        // 120 - 8 - 4 = 108. A dead end gives up 5 m for the turn instead.
        const float s1 = cuts[k + 1].junction >= 0 ? cuts[k + 1].s - cuts[k + 1].radius - 4.0f : length - 5.0f;
        // Anything shorter than 10 m gets no lane, including cuts whose junctions overlap, where
        // the difference is negative.
        if (s1 - s0 < 10.0f) continue;
        Stretch stretch;
        stretch.road = static_cast<int>(r);
        stretch.direction = direction;
        stretch.points = offsetRight(subLine(centre, s0, s1), kLaneOffsetMetres);
        if (stretch.points.size() < 2) continue;
        stretch.startJunction = cuts[k].junction;
        stretch.endJunction = cuts[k + 1].junction;
        stretch.startsAtRoadEnd = cuts[k].junction < 0;
        stretch.endsAtRoadEnd = cuts[k + 1].junction < 0;
        stretch.lane = static_cast<int>(system.lanes.size());
        // The points are passed as a copy because the stretch still needs its own for the
        // connectors and signals. The lane number was taken just before, while it was still the
        // next free index.
        addLane(system, lanes, stretch.points, false, stretch.endJunction);
        system.lanes.back().approach = stretch.lane;
        lanes.stretches.push_back(std::move(stretch));
      }
    }
  }
  // Connectors through every junction from each arm in to each arm out, but not straight back.
  for (const Stretch& in : lanes.stretches) {
    if (in.endJunction < 0) continue;
    // Pointers into the stretches stay valid here, since adding connectors grows the lanes and
    // lines but not the stretches.
    std::vector<const Stretch*> outs;
    for (const Stretch& out : lanes.stretches) {
      if (out.startJunction != in.endJunction) continue;
      // A way out counts as turning back only if it is on the same road, in the other direction,
      // and its heading differs by more than about 134 degrees, where the dot product drops below
      // -0.7.
      const bool backwards = out.road == in.road && out.direction != in.direction &&
                             glm::dot(startDirection(out.points), endDirection(in.points)) < -0.7f;
      if (!backwards) outs.push_back(&out);
    }
    for (const Stretch* out : outs) {
      const int index = static_cast<int>(system.lanes.size());
      addLane(system, lanes,
              curve(in.points.back(), endDirection(in.points), out->points.front(), startDirection(out->points), 8),
              true, in.endJunction);
      // The links go both ways round the connector: it leads to the outgoing lane, and the
      // incoming lane gets it as one of its choices. This link is written through back() while the
      // connector is still the last lane.
      system.lanes.back().next.push_back(out->lane);
      system.lanes[static_cast<std::size_t>(in.lane)].next.push_back(index);
    }
  }
  // Dead ends: round onto the other side of the same road.
  for (const Stretch& in : lanes.stretches) {
    if (!in.endsAtRoadEnd) continue;
    for (const Stretch& out : lanes.stretches) {
      // The partner is the lane of the same road running the other way that begins at a dead end.
      // A road with two dead ends has such a lane at each, so the distance test below picks the
      // one at this end.
      if (out.road != in.road || out.direction == in.direction || !out.startsAtRoadEnd) continue;
      const glm::vec2 a = in.points.back();
      const glm::vec2 b = out.points.front();
      // The two sides at one end lie about two lane offsets apart, one on either side of the
      // centreline, so four offsets leave slack while ruling out the far end of the road.
      if (glm::length(a - b) > 4.0f * kLaneOffsetMetres) continue;
      const glm::vec2 forward = endDirection(in.points);
      const glm::vec2 centre = (a + b) * 0.5f;
      const glm::vec2 across = (b - a) * 0.5f;
      Line turn;
      for (int k = 0; k <= 10; ++k) {
        const float angle = 3.14159265f * static_cast<float>(k) / 10.0f;
        // A half circle bulging forward: angle 0 gives centre - across, which is a; a quarter turn
        // gives the point one radius ahead; and a full half turn gives centre + across, which is
        // b.
        turn.push_back(centre - across * std::cos(angle) + forward * (glm::length(across) * std::sin(angle)));
      }
      const int index = static_cast<int>(system.lanes.size());
      addLane(system, lanes, std::move(turn), true, -1);
      system.lanes.back().next.push_back(out.lane);
      system.lanes[static_cast<std::size_t>(in.lane)].next.push_back(index);
    }
  }
  // Copied in the network's order, so the junction numbers stored in the lanes index this list
  // too.
  for (const Junction& j : junctions) system.junctions.push_back({j.centre, j.radiusMetres});
  return lanes;
}

// ---- signals

struct SignalLooks {
  // Dim and lit are indexed by lamp: 0 red, 1 amber, 2 green, the same order in which signalHead
  // stacks them from the top.
  MaterialPtr housing, pole;
  std::array<MaterialPtr, 3> dim, lit;
  MeshPtr box, lamp;
};

SignalLooks makeSignalLooks(const WorldPalette& palette) {
  SignalLooks l;
  l.housing = Material::lit(rgb(0.10f, 0.11f, 0.12f), "signal housing");
  l.pole = palette.pole;
  const glm::vec3 colours[3] = {{0.95f, 0.10f, 0.08f}, {1.0f, 0.62f, 0.05f}, {0.15f, 0.90f, 0.30f}};
  for (int i = 0; i < 3; ++i) {
    // The unlit lamp keeps 22% of its colour, so the three can be told apart when dark.
    l.dim[static_cast<std::size_t>(i)] = Material::lit(glm::vec4(colours[i] * 0.22f, 1.0f), "signal lamp dim");
    l.lit[static_cast<std::size_t>(i)] = Material::emissive(glm::vec4(colours[i], 1.0f), colours[i], "signal lamp");
  }
  l.box = palette.shapes.box;
  l.lamp = palette.shapes.lamp;
  return l;
}

// A pole on the kerb with a head of three lamps facing the traffic that comes along `towards`.
void signalHead(Scene& scene, Transform& parent, StaticBatch& batch, const SignalLooks& looks, glm::vec2 at,
                glm::vec2 towards, TrafficSignal& signal, int group) {
  // The head turns against the direction of travel, so its lamps look at the drivers approaching
  // it.
  const float yaw = yawOf(-towards);
  batch.add(looks.pole, *looks.box, placeAt({at.x, 1.9f, at.y}, yaw, {0.16f, 3.8f, 0.16f}));
  batch.add(looks.housing, *looks.box, placeAt({at.x, 3.4f, at.y}, yaw, {0.42f, 1.2f, 0.3f}));
  // The housing is 0.3 m deep, so its front is 0.15 m from the pole; 0.17 m puts the middle of the
  // lamps just proud of it.
  const glm::vec2 face = at - towards * 0.17f;
  for (int light = 0; light < 3; ++light) {
    // Red on top, green at the bottom.
    const float y = 3.78f - 0.37f * static_cast<float>(light);
    // The dim lamps never change and go into the merged batch. The lit ones stay separate objects
    // with renderers of their own, as a signal has to show them one at a time.
    batch.add(looks.dim[static_cast<std::size_t>(light)], *looks.lamp,
              placeAt({face.x, y, face.y}, yaw, {0.26f, 0.26f, 0.1f}));
    GameObject& lamp = scene.createObject("Signal Lamp", &parent);
    // The lit lamp sits 2 cm further forward and is 1 cm wider than the dim one, so it covers it
    // without the two surfaces flickering.
    const glm::vec2 front = face - towards * 0.02f;
    lamp.transform().setLocalPosition({front.x, y, front.y});
    lamp.transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
    lamp.transform().setLocalScale({0.27f, 0.27f, 0.1f});
    auto& renderer = lamp.addComponent<MeshRenderer>(MeshRendererSettings{
        .mesh = looks.lamp, .materials = {looks.lit[static_cast<std::size_t>(light)]}, .castShadows = false});
    // Filed by group and then by light, so the signal can reach all heads of one group together.
    signal.lamps[static_cast<std::size_t>(group)][static_cast<std::size_t>(light)].emplace_back(&renderer);
  }
}

// Each signal point becomes either a junction signal, with a head on every lane arriving there, or
// a signal across a road. It needs finished lanes, because it writes signal numbers and stops into
// them, and it adds the static parts to the batch, which the caller must build afterwards.
void buildSignals(Scene& scene, Transform& root, StaticBatch& batch, TrafficSystem& system, const Lanes& lanes,
                  const RoadNetwork& network, const EnvironmentData& environment, const WorldPalette& palette) {
  const SignalLooks looks = makeSignalLooks(palette);
  for (std::size_t n = 0; n < environment.signals.size(); ++n) {
    const glm::vec2 point = environment.signals[n];
    int nearest = -1;
    for (std::size_t j = 0; j < network.junctions().size(); ++j) {
      const Junction& junction = network.junctions()[j];
      // A point up to 12 m outside a junction's rim still belongs to that junction.
      if (glm::length(junction.centre - point) < junction.radiusMetres + 12.0f) nearest = static_cast<int>(j);
    }
    // Taken before the signal is added, so it is the index the new signal will have in the
    // system's list.
    const int index = static_cast<int>(system.signals.size());
    GameObject& object = scene.createObject("Traffic Signal " + std::to_string(n + 1), &root);
    if (nearest >= 0) {
      auto& signal = object.addComponent<TrafficSignal>(2);
      // Neighbouring junctions out of step, as a town's lights are.
      signal.setPhase(static_cast<float>(n) * 7.3f);
      system.signals.emplace_back(&signal);
      glm::vec2 axis(0.0f);
      for (const Stretch& in : lanes.stretches) {
        if (in.endJunction != nearest) continue;
        const glm::vec2 d = endDirection(in.points);
        // The first arriving lane sets the axis. Until then it is zero, which the length test
        // detects, as a real direction has length 1.
        if (glm::length(axis) < 0.5f) axis = d;
        // The absolute value puts opposite arms in one group: with axis (0, 1), a lane heading (0,
        // -1) gives 1 and joins group 0, while one heading (1, 0) gives 0 and joins group 1. The
        // limit of 0.7 lies at about 45 degrees.
        const int group = std::abs(glm::dot(d, axis)) > 0.7f ? 0 : 1;
        TrafficLane& lane = system.lanes[static_cast<std::size_t>(in.lane)];
        lane.signal = index;
        lane.group = group;
        system.stopLines.push_back({in.points.back(), d, index, group});
        // The lane already runs one lane offset right of the centreline, so moving by half -
        // offset + 1 puts the pole one metre beyond the carriageway's edge.
        const float half = environment.roads[static_cast<std::size_t>(in.road)].widthMetres * 0.5f;
        signalHead(scene, object.transform(), batch, looks,
                   in.points.back() + rightOf(d) * (half - kLaneOffsetMetres + 1.0f), d, signal, group);
      }
      continue;
    }
    // Across a road: both ways stop before it, and off the water when it stands on a bridge.
    auto& signal = object.addComponent<TrafficSignal>(1);
    signal.setPhase(static_cast<float>(n) * 5.1f);
    system.signals.emplace_back(&signal);
    auto overWater = [&](glm::vec2 p) {
      for (const RoadData& water : environment.water) {
        // Half the water's width reaches the bank, and 4 m more keeps the stop clear of the
        // bridge's approach.
        if (distanceToPolyline(water.points, p) < water.widthMetres * 0.5f + 4.0f) return true;
      }
      return false;
    };
    for (const Stretch& stretch : lanes.stretches) {
      glm::vec2 closest;
      // Only stretches are tested, and the 3 m of slack beyond the lane offset lets a point on the
      // centreline catch the lanes on both sides.
      if (distanceToPolyline(stretch.points, point, &closest) > kLaneOffsetMetres + 3.0f) continue;
      // Six metres before the signal point, measured along this lane, so each direction stops on
      // its own side of it. Over water the stop moves back in 2 m steps until it is clear.
      float stop = arcLengthAt(stretch.points, closest) - 6.0f;
      while (stop > 2.0f && overWater(samplePolyline(stretch.points, stop).point)) stop -= 2.0f;
      // Too little lane is left before the signal to stop in, so this direction gets neither a
      // stop nor a head.
      if (stop <= 2.0f) continue;
      // These stops lie part of the way along a lane and carry their own distance, whereas a
      // junction's signal is stored on the lane itself and applies at its end.
      system.lanes[static_cast<std::size_t>(stretch.lane)].stops.push_back({index, 0, stop});
      const PolylineSample at = samplePolyline(stretch.points, stop);
      system.stopLines.push_back({at.point, at.direction, index, 0});
      const float half = environment.roads[static_cast<std::size_t>(stretch.road)].widthMetres * 0.5f;
      signalHead(scene, object.transform(), batch, looks,
                 at.point + rightOf(at.direction) * (half - kLaneOffsetMetres + 1.0f), at.direction, signal, 0);
    }
  }
}

// ---- pavements and crossings

void buildWalks(TrafficSystem& system, const RoadNetwork& network) {
  // Builds the walking graph in three steps: crossings with a node at either end, pavements along
  // the roads between junctions, then links round the corners. The crossing ends collected in the
  // first step are the input to the other two.
  constexpr float kPavementMiddle = 0.3f + 1.5f;  // past the kerb, the middle of the pavement
  struct End {
    int road;
    // Arc length from the road's first point, and side is +1 on the right of the point order. Both
    // are independent of any direction of travel, so ends on the same pavement can be matched and
    // sorted.
    float s;
    int side;
    int junction;
    int node;
  };
  std::vector<End> ends;
  auto addNode = [&system](glm::vec2 p) {
    system.walkNodes.push_back({p, {}});
    return static_cast<int>(system.walkNodes.size()) - 1;
  };
  auto addEdge = [&system](int a, int b, int crossing) {
    // Edges have no direction, so a-b and b-a count as the same one. A repeat is ignored, and the
    // edge made first keeps its crossing number.
    for (const int e : system.walkNodes[static_cast<std::size_t>(a)].edges) {
      const WalkEdge& edge = system.walkEdges[static_cast<std::size_t>(e)];
      if ((edge.a == a && edge.b == b) || (edge.a == b && edge.b == a)) return;
    }
    const int index = static_cast<int>(system.walkEdges.size());
    // A crossing of -1 marks plain pavement; otherwise it is an index into the crossings.
    system.walkEdges.push_back({a, b, crossing});
    system.walkNodes[static_cast<std::size_t>(a)].edges.push_back(index);
    system.walkNodes[static_cast<std::size_t>(b)].edges.push_back(index);
  };
  // The crossings on every arm of a junction (where the environment paints them) and the pavement at their ends.
  const auto& roads = network.roads();
  for (std::size_t jn = 0; jn < network.junctions().size(); ++jn) {
    const Junction& j = network.junctions()[jn];
    for (std::size_t r = 0; r < roads.size(); ++r) {
      glm::vec2 closest;
      if (distanceToPolyline(roads[r].points, j.centre, &closest) > roads[r].widthMetres * 0.5f) continue;
      const float at = arcLengthAt(roads[r].points, closest);
      const float length = polylineLength(roads[r].points);
      for (const float sign : {1.0f, -1.0f}) {
        // Two metres outside the rim, on either side of the junction: a junction at 50 m with
        // radius 8 m gives crossings at 40 m and 60 m. The paint reaches 1.5 m either way, to 3.5
        // m from the rim, just short of the lanes' ends at 4 m.
        const float s = at + sign * (j.radiusMetres + 2.0f);
        // A road that ends at the junction has no arm on the far side, and there the position
        // falls off the road or too close to its end.
        if (s < 2.0f || s > length - 2.0f) continue;
        const PolylineSample sample = samplePolyline(roads[r].points, s);
        // This junction's own rim is about 2 m away, so a smaller distance means the crossing
        // would run into a neighbouring one.
        if (network.distanceToJunction(sample.point) < 0.5f) continue;
        const float half = roads[r].widthMetres * 0.5f;
        const glm::vec2 side = rightOf(sample.direction);
        const int right = addNode(sample.point + side * (half + kPavementMiddle));
        const int left = addNode(sample.point - side * (half + kPavementMiddle));
        const int crossing = static_cast<int>(system.crossings.size());
        system.crossings.push_back({sample.point, sample.direction, 1.5f, half});
        addEdge(left, right, crossing);
        ends.push_back({static_cast<int>(r), s, 1, static_cast<int>(jn), right});
        ends.push_back({static_cast<int>(r), s, -1, static_cast<int>(jn), left});
      }
    }
  }
  // Along each road, side by side, from one junction's crossing to the next one's.
  for (std::size_t r = 0; r < roads.size(); ++r) {
    for (const int side : {1, -1}) {
      // Pointers are fine from here on, as the list of ends no longer grows.
      std::vector<const End*> along;
      for (const End& e : ends) {
        if (e.road == static_cast<int>(r) && e.side == side) along.push_back(&e);
      }
      std::sort(along.begin(), along.end(), [](const End* a, const End* b) { return a->s < b->s; });
      for (std::size_t k = 0; k + 1 < along.size(); ++k) {
        // Neighbours from the same junction lie on either side of it, and joining them would lead
        // straight through. With crossings at 40, 60, 140 and 160 m from two junctions, only 60 to
        // 140 is joined.
        if (along[k]->junction != along[k + 1]->junction) addEdge(along[k]->node, along[k + 1]->node, -1);
      }
    }
  }
  // Round each corner of a junction: to the nearest pavement end of another arm, by the middle of the corner.
  for (const End& e : ends) {
    const Junction& j = network.junctions()[static_cast<std::size_t>(e.junction)];
    const glm::vec2 a = system.walkNodes[static_cast<std::size_t>(e.node)].point;
    // The corner's middle between two pavement ends, or nothing when the way round would cross a carriageway (the
    // outside of an L-shaped corner).
    auto cornerOf = [&](glm::vec2 b, glm::vec2& corner) {
      const glm::vec2 bisector = (a + b) * 0.5f - j.centre;
      // Two ends exactly opposite each other have their midpoint on the junction's centre, which
      // gives no direction for a corner.
      if (glm::length(bisector) < 1e-3f) return false;
      corner = j.centre + glm::normalize(bisector) * (j.radiusMetres + kPavementMiddle);
      for (const float t : {0.25f, 0.5f, 0.75f}) {
        // Both legs, end to corner and corner to end, are sampled at three points, and each must
        // stay at least 0.2 m off the roads.
        if (network.distanceToRoadEdge(glm::mix(a, corner, t)) < 0.2f ||
            network.distanceToRoadEdge(glm::mix(corner, b, t)) < 0.2f) {
          return false;
        }
      }
      // The corner lies 1.8 m outside its own junction, so this rejects one that falls in or right
      // beside another junction.
      return network.distanceToJunction(corner) > 0.5f;
    };
    const End* best = nullptr;
    float bestDistance = 1e9f;
    glm::vec2 bestCorner(0.0f);
    for (const End& other : ends) {
      if (other.junction != e.junction || other.road == e.road) continue;
      const glm::vec2 b = system.walkNodes[static_cast<std::size_t>(other.node)].point;
      glm::vec2 corner;
      const float d = glm::length(b - a);
      // The distance is compared first, so the costlier corner test runs only for an end that
      // would beat the best so far. A nearer end without a walkable corner does not block one
      // further away.
      if (d < bestDistance && cornerOf(b, corner)) {
        bestDistance = d;
        best = &other;
        bestCorner = corner;
      }
    }
    if (best == nullptr) continue;
    // Added before the search so that its position can be compared with existing nodes. Nothing
    // refers to it yet, which is why it can simply be popped off again when an older corner is
    // reused.
    const int corner = addNode(bestCorner);
    // One corner node per pair: reuse it when the other end made it first.
    bool joined = false;
    for (const int edge : system.walkNodes[static_cast<std::size_t>(best->node)].edges) {
      const WalkEdge& w = system.walkEdges[static_cast<std::size_t>(edge)];
      // An edge does not say which of its ends is the near one, so the other end is worked out
      // here. It is a copied index: addEdge may grow the edge list, after which w must not be
      // read.
      const int far = w.a == best->node ? w.b : w.a;
      if (w.crossing < 0 && glm::length(system.walkNodes[static_cast<std::size_t>(far)].point -
                                        system.walkNodes[static_cast<std::size_t>(corner)].point) < 0.5f) {
        addEdge(e.node, far, -1);
        joined = true;
      }
    }
    if (joined) {
      system.walkNodes.pop_back();
      continue;
    }
    // The corner is linked to both ends, so when the other end picks this one in its turn, it
    // finds the corner among these edges.
    addEdge(e.node, corner, -1);
    addEdge(corner, best->node, -1);
  }
}

// ---- vehicle and pedestrian models

struct Model {
  const char* name;
  // Half the width (x) and half the length (z); the vehicle faces +z, so the front axle's position
  // is positive and the rear one's negative.
  glm::vec2 halfSize;
  float height;
  float cruiseMps;
  float wheelRadius;
  float axleFront;
  float axleRear;
  MeshPtr body;  // submeshes: paint, dark (glass, trim)
};

MeshPtr bodyMesh(const WorldShapes& s, std::initializer_list<std::tuple<int, glm::vec3, glm::vec3>> boxes) {
  MeshBuilder builder;
  // Each box is a submesh number, a centre and a full size, placed without any turn. The number
  // selects the material by its position in the renderer's list.
  for (const auto& [submesh, centre, size] : boxes)
    builder.add(*s.box, placeAt(centre, 0.0f, size), static_cast<std::uint32_t>(submesh));
  return builder.build();
}

// The order here is a contract: buildVehiclePool uses the same numbers, 0 car, 1 van, 2 bus and 3
// truck, to pick the model and its liveries. P and D must likewise match the order of the
// materials, paint first.
std::vector<Model> makeModels(const WorldShapes& s) {
  constexpr int P = 0;  // paint
  constexpr int D = 1;  // dark glass and trim
  std::vector<Model> models;
  models.push_back({"Car",
                    {0.9f, 2.1f},
                    1.5f,
                    12.0f,
                    0.34f,
                    1.35f,
                    -1.3f,
                    bodyMesh(s, {{P, {0, 0.62f, 0}, {1.8f, 0.62f, 4.2f}},
                                 {D, {0, 1.16f, -0.25f}, {1.62f, 0.48f, 2.1f}},
                                 {P, {0, 1.44f, -0.25f}, {1.66f, 0.1f, 2.0f}},
                                 {D, {0, 0.42f, 2.08f}, {1.7f, 0.22f, 0.08f}}})});
  // The side window band is 2.04 m wide against the body's 2.0 m, so it stands 2 cm proud on each
  // side and is not hidden in the paint. The bus uses the same trick.
  models.push_back({"Van",
                    {1.0f, 2.5f},
                    2.3f,
                    11.0f,
                    0.38f,
                    1.65f,
                    -1.55f,
                    bodyMesh(s, {{P, {0, 1.3f, -0.4f}, {2.0f, 1.9f, 4.2f}},
                                 {P, {0, 0.85f, 1.95f}, {2.0f, 1.0f, 1.1f}},
                                 {D, {0, 1.65f, 1.55f}, {1.9f, 0.6f, 0.7f}},
                                 {D, {0, 1.7f, -0.4f}, {2.04f, 0.5f, 3.4f}}})});
  models.push_back({"Bus",
                    {1.25f, 5.5f},
                    3.1f,
                    10.0f,
                    0.5f,
                    3.6f,
                    -3.2f,
                    bodyMesh(s, {{P, {0, 1.65f, 0}, {2.5f, 2.6f, 11.0f}},
                                 {D, {0, 2.25f, 0.1f}, {2.54f, 0.85f, 10.2f}},
                                 {D, {0, 2.0f, 5.48f}, {2.2f, 1.3f, 0.06f}},
                                 {P, {0, 3.0f, 0}, {2.3f, 0.12f, 10.4f}}})});
  models.push_back({"Truck",
                    {1.25f, 4.0f},
                    3.4f,
                    9.5f,
                    0.5f,
                    2.7f,
                    -2.6f,
                    bodyMesh(s, {{P, {0, 1.5f, 2.9f}, {2.5f, 2.2f, 2.2f}},
                                 {D, {0, 2.1f, 3.95f}, {2.2f, 0.8f, 0.12f}},
                                 {P, {0, 1.95f, -1.1f}, {2.5f, 2.9f, 5.6f}},
                                 {D, {0, 0.6f, 0.0f}, {2.3f, 0.4f, 7.8f}}})});
  return models;
}

// The wheel spins about its local z: a tyre with a bright bar across it, so the turning shows.
MeshPtr wheelMesh(const WorldShapes& s) {
  MeshBuilder builder;
  // The quarter turn about x brings the wheel shape's y axis onto z, the axis the spin uses.
  const glm::mat4 lay = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
  builder.add(*s.wheel, lay * glm::scale(glm::mat4(1.0f), {1.0f, 0.3f, 1.0f}), 0);
  // Slightly deeper than the tyre's 0.3 scale, so the bar shows on its faces; as submesh 1 it
  // takes the hub material.
  builder.add(*s.box, glm::scale(glm::mat4(1.0f), {0.7f, 0.16f, 0.32f}), 1);
  return builder.build();
}

// Submeshes 0, 1 and 2 are legs, torso and head, matching the trousers, shirt and skin the
// pedestrian pool passes. The legs are 0.86 m high and centred at 0.43 m, so the feet stand at
// height 0.
MeshPtr figureMesh(const WorldShapes& s) {
  MeshBuilder builder;
  builder.add(*s.box, placeAt({-0.1f, 0.43f, 0}, 0.0f, {0.15f, 0.86f, 0.2f}), 0);
  builder.add(*s.box, placeAt({0.1f, 0.43f, 0}, 0.0f, {0.15f, 0.86f, 0.2f}), 0);
  builder.add(*s.box, placeAt({0, 1.17f, 0}, 0.0f, {0.46f, 0.62f, 0.26f}), 1);
  builder.add(*s.sphere, placeAt({0, 1.66f, 0}, 0.0f, glm::vec3(0.3f)), 2);
  return builder.build();
}

void buildVehiclePool(Scene& scene, Transform& root, TrafficSystem& system, const WorldPalette& palette, int count) {
  const std::vector<Model> models = makeModels(palette.shapes);
  const MeshPtr wheel = wheelMesh(palette.shapes);
  const MaterialPtr tyre = Material::lit(rgb(0.12f, 0.12f, 0.13f), "traffic tyre");
  const MaterialPtr hub = Material::lit(rgb(0.78f, 0.78f, 0.80f), "traffic hub");
  const MaterialPtr dark = Material::lit(rgb(0.13f, 0.17f, 0.23f), "traffic glass");
  // The liveries: cars in many colours, white and blue vans, the yellow city bus and the red one, orange trucks.
  const std::vector<std::vector<MaterialPtr>> liveries = {
      {Material::lit(rgb(0.85f, 0.18f, 0.16f), "car red"), Material::lit(rgb(0.20f, 0.40f, 0.80f), "car blue"),
       Material::lit(rgb(0.92f, 0.92f, 0.90f), "car white"), Material::lit(rgb(0.65f, 0.67f, 0.70f), "car silver"),
       Material::lit(rgb(0.25f, 0.62f, 0.35f), "car green")},
      {Material::lit(rgb(0.95f, 0.95f, 0.93f), "van white"), Material::lit(rgb(0.30f, 0.50f, 0.72f), "van blue")},
      {Material::lit(rgb(0.98f, 0.80f, 0.12f), "bus yellow"), Material::lit(rgb(0.80f, 0.12f, 0.12f), "bus red")},
      {Material::lit(rgb(0.96f, 0.50f, 0.10f), "truck orange")},
  };
  // Mostly cars; a van, a truck and a bus among them.
  constexpr int kPattern[] = {0, 0, 1, 0, 3, 0, 2, 1, 0, 0, 3, 0};
  // The pattern repeats every 12 vehicles, so a small pool still gets the mix in this order: the
  // first van is the third vehicle and the first bus the seventh.
  for (int i = 0; i < count; ++i) {
    const int kind = kPattern[i % static_cast<int>(std::size(kPattern))];
    const Model& m = models[static_cast<std::size_t>(kind)];
    const auto& colours = liveries[static_cast<std::size_t>(kind)];
    GameObject& car = scene.createObject(std::string("Traffic ") + m.name + " " + std::to_string(i + 1), &root);
    // Pool members start inactive; the pool holds enough for the busiest level, not what any one
    // level shows.
    car.setActive(false);
    car.setTag("TrafficCar");
    // Kinematic, because the path moves the vehicle and collisions must not push it. The filter
    // below confines its contacts to the vehicle group.
    car.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true, .useGravity = false, .interpolate = false});
    const CollisionFilter onlyPlayer{.group = collision_groups::kTraffic, .mask = collision_groups::kVehicle};
    // The vehicle's origin is on the ground, so the box is raised by half its height.
    car.addComponent<BoxCollider>(BoxColliderSettings{.size = {m.halfSize.x * 2.0f, m.height, m.halfSize.y * 2.0f},
                                                      .center = {0.0f, m.height * 0.5f, 0.0f},
                                                      .filter = onlyPlayer});
    auto& follower = car.addComponent<PathFollower>(
        PathFollowerSettings{.speed = 0.0f, .end = PathEnd::Stop, .turnDegreesPerSecond = 0.0f});
    GameObject& look = scene.createObject("Body Look", &car.transform());
    // Adding the round number shifts the colours each time the pattern repeats. The buses at i = 6
    // and i = 18 would both be yellow without it, as 6 and 18 are even; with it, 18 + 1 = 19 picks
    // red.
    look.addComponent<MeshRenderer>(MeshRendererSettings{
        .mesh = m.body,
        .materials = {colours[static_cast<std::size_t>(i / static_cast<int>(std::size(kPattern)) + i) % colours.size()],
                      dark}});

    TrafficVehicleRig rig;
    rig.root = &car;
    rig.follower = &follower;
    rig.halfSize = m.halfSize;
    rig.cruiseMps = m.cruiseMps;
    // The rear axle is negative, so subtracting adds the two distances: 1.35 + 1.3 = 2.65 m for
    // the car.
    rig.wheelbaseMetres = m.axleFront - m.axleRear;
    std::vector<GameObject*> wheels;
    for (const float z : {m.axleFront, m.axleRear}) {
      for (const float x : {-1.0f, 1.0f}) {
        // A front wheel turns in a pivot of its own (the steering), and spins inside it.
        const glm::vec3 at{x * (m.halfSize.x - 0.12f), m.wheelRadius, z};
        Transform* holder = &car.transform();
        // Comparing floats for equality works here because z is a copy of the very same field.
        if (z == m.axleFront) {
          GameObject& pivot = scene.createObject("Steering", holder);
          pivot.transform().setLocalPosition(at);
          rig.steering.emplace_back(&pivot);
          holder = &pivot.transform();
        }
        GameObject& w = scene.createObject("Wheel", holder);
        // A front wheel's pivot already stands at the axle's end, so the wheel sits at its origin;
        // a rear wheel hangs directly on the car and needs the full position.
        w.transform().setLocalPosition(holder == &car.transform() ? at : glm::vec3(0.0f));
        // A quarter turn about y lays the mesh's spin axis, its local z, across the car along the
        // axle.
        w.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
        w.transform().setLocalScale({m.wheelRadius * 2.0f, m.wheelRadius * 2.0f, 1.0f});
        w.addComponent<MeshRenderer>(
            MeshRendererSettings{.mesh = wheel, .materials = {tyre, hub}, .castShadows = false});
        rig.tyres.emplace_back(&w.addComponent<moveTyre>());
        wheels.push_back(&w);
      }
    }
    // A zone in front of the vehicle: it halts there for the player.
    const BoxColliderSettings zone{.size = {m.halfSize.x * 2.0f + 0.8f, 2.5f, 7.0f},
                                   .center = {0.0f, 1.25f, m.halfSize.y + 3.5f},
                                   .isTrigger = true,
                                   .filter = onlyPlayer};
    // Vehicles alternate between two ways of halting: even ones carry the zone on the body with a
    // TrafficAI, odd ones on a child with a Simple_TrafficSystem. A rig therefore has either ai or
    // zone set, not both.
    if (i % 2 == 0) {
      // The zone is 7 m long and begins at the front bumper: for the car it reaches from 2.1 m to
      // 9.1 m ahead of the origin.
      car.addComponent<BoxCollider>(zone);
      auto& ai = car.addComponent<TrafficAI>();
      // The wheels' spinners turn them; TrafficAI's own spin stays off (their first is not tagged "tyre").
      for (GameObject* w : wheels) ai.wheels.emplace_back(w);
      rig.ai = &ai;
    } else {
      GameObject& detector = scene.createObject("Detection Zone", &car.transform());
      detector.addComponent<BoxCollider>(zone);
      auto& simple = detector.addComponent<Simple_TrafficSystem>();
      // Copied while the rig still owns its tyres; it is moved into the system at the end of the
      // loop.
      simple.handler = rig.tyres;
      rig.zone = &simple;
    }
    system.vehicles.push_back(std::move(rig));
  }
}

void buildPedestrianPool(Scene& scene, Transform& root, TrafficSystem& system, const WorldPalette& palette, int count) {
  const MeshPtr figure = figureMesh(palette.shapes);
  const MaterialPtr trousers = Material::lit(rgb(0.20f, 0.22f, 0.30f), "trousers");
  const MaterialPtr skin = Material::lit(rgb(0.92f, 0.74f, 0.58f), "skin");
  const MaterialPtr shirts[] = {
      Material::lit(rgb(0.85f, 0.30f, 0.30f), "shirt red"), Material::lit(rgb(0.30f, 0.55f, 0.85f), "shirt blue"),
      Material::lit(rgb(0.95f, 0.80f, 0.30f), "shirt yellow"), Material::lit(rgb(0.40f, 0.70f, 0.40f), "shirt green")};
  for (int i = 0; i < count; ++i) {
    GameObject& person = scene.createObject("Pedestrian " + std::to_string(i + 1), &root);
    person.setActive(false);
    person.addComponent<MeshRenderer>(MeshRendererSettings{
        .mesh = figure, .materials = {trousers, shirts[static_cast<std::size_t>(i) % std::size(shirts)], skin}});
    // The second value cycles through 1.1, 1.2, 1.3 and 1.4, so neighbours in the pool differ.
    system.pedestrians.push_back({&person, 1.1f + 0.1f * static_cast<float>(i % 4)});
  }
}

}  // namespace

// The order of steps matters: lanes come first, signals write into them, and crossings must exist
// before the lanes are tested against them. The pools come last, once the levels have told how
// many vehicles and walkers are needed.
TrafficSystem& buildTraffic(Scene& scene, Transform& environmentRoot, const ChapterData& chapter, WorldPalette& palette,
                            const TrafficBuildSettings& settings) {
  const EnvironmentData& environment = chapter.environment;
  GameObject& root = scene.createObject("Traffic", &environmentRoot);
  auto& system = root.addComponent<TrafficSystem>();
  // Derived from the environment's seed alone, so a chapter gets the same stream on each build.
  system.seedStream = environment.seed * 31u + 7u;
  const RoadNetwork network(environment.roads);
  Lanes lanes = buildLanes(system, network);
  GameObject& paths = scene.createObject("Lanes", &root.transform());
  for (std::size_t i = 0; i < system.lanes.size(); ++i) {
    GameObject& lane = scene.createObject("Lane", &paths.transform());
    std::vector<glm::vec3> points;
    for (const glm::vec2 p : lanes.lines[i]) points.emplace_back(p.x, 0.0f, p.y);
    // Ground points (x, z) become path points at height 0. No lanes are added after this, so each
    // has its path.
    system.lanes[i].path = &lane.addComponent<WaypointPath>(WaypointPathSettings{.points = std::move(points)});
  }
  StaticBatch batch;
  buildSignals(scene, root.transform(), batch, system, lanes, network, environment, palette);
  // Has to follow buildSignals, which fills the batch. Without a palette the poles and housings
  // get no night materials.
  batch.build(scene, root.transform(), "Traffic Signals");
  const bool town = environment.theme == Theme::City;
  // Outside a city there are no pavements or crossings, and the loop over crossings below finds
  // nothing to do.
  if (town) buildWalks(system, network);

  // Where each lane runs over each crossing.
  for (std::size_t i = 0; i < system.lanes.size(); ++i) {
    const Line& line = lanes.lines[i];
    for (std::size_t c = 0; c < system.crossings.size(); ++c) {
      const ZebraCrossing& crossing = system.crossings[c];
      // A cheap test first: with half sizes of 4 m and 1.5 m, a lane further than 7.5 m from the
      // centre is passed over without sampling.
      if (distanceToPolyline(line, crossing.centre) > crossing.halfAcross + crossing.halfAlong + 2.0f) continue;
      const float length = polylineLength(line);
      // Half-metre steps are fine enough, as the area tested is 4 m deep along the road. The first
      // sample inside is recorded as the distance where the lane enters the crossing, and the
      // search stops there.
      for (float s = 0.0f; s <= length; s += 0.5f) {
        const glm::vec2 d = samplePolyline(line, s).point - crossing.centre;
        if (std::abs(glm::dot(d, crossing.along)) < crossing.halfAlong + 0.5f &&
            std::abs(glm::dot(d, rightOf(crossing.along))) < crossing.halfAcross) {
          system.lanes[i].crossingSpans.push_back({static_cast<int>(c), s});
          break;
        }
      }
    }
  }

  int vehicles = 0;
  int walkers = 0;
  for (const LevelData& level : chapter.levels) {
    TrafficDensity density{level.traffic.vehicles, town ? level.traffic.pedestrians : 0};
    if (settings.vehiclesOverride) density.vehicles = *settings.vehiclesOverride;
    if (settings.pedestriansOverride) density.pedestrians = *settings.pedestriansOverride;
    // One entry per level, in the chapter's order and after any overrides, so the index is the
    // level's position in the list.
    system.densities.push_back(density);
    // The pool is shared by the chapter's levels and sized for the largest: levels with 8, 14 and
    // 10 vehicles need 14, not 32.
    vehicles = std::max(vehicles, density.vehicles);
    walkers = std::max(walkers, density.pedestrians);
  }
  buildVehiclePool(scene, root.transform(), system, palette, vehicles);
  buildPedestrianPool(scene, root.transform(), system, palette, walkers);
  return system;
}

}  // namespace bl::content
