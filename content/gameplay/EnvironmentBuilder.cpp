// A chapter's world. Sections: footprints and placement / shared builders (blocks, buildings, trees) / ground and
// water / roads (surfaces, marks, kerbs, crossings, bridges) / scenery along the roads / horizon / buildEnvironment.

#include "content/gameplay/EnvironmentBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/gameplay/EnvironmentParts.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CollisionGroups.h"

namespace bl::content {

namespace env_detail {

// ---- footprints and placement

glm::vec2 rotate2(glm::vec2 v, float yawDegrees) {
  // At 90 degrees local (1, 0) becomes (0, -1) and local (0, 1) becomes (1, 0). Footprints and the
  // drawn blocks share this convention, so a sign changed here would part the placement tests from
  // what is seen.
  const float r = glm::radians(yawDegrees);
  const float c = std::cos(r);
  const float s = std::sin(r);
  // Yaw turns +z towards +x: local x maps to (cos, -sin), local z to (sin, cos).
  return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

// The axes have unit length, so a dot product with one of them is a distance in metres along that
// side of the rectangle.
glm::vec2 Footprint::axisX() const { return rotate2({1.0f, 0.0f}, yawDegrees); }
glm::vec2 Footprint::axisZ() const { return rotate2({0.0f, 1.0f}, yawDegrees); }

// Projects the offset from the centre onto both axes, which undoes the yaw without an inverse
// rotation. A positive margin grows the rectangle on all four sides, and a point exactly on the
// border counts as inside.
bool Footprint::contains(glm::vec2 p, float margin) const {
  const glm::vec2 d = p - centre;
  return std::abs(glm::dot(d, axisX())) <= halfSize.x + margin && std::abs(glm::dot(d, axisZ())) <= halfSize.y + margin;
}

// Works for any two yaws. Rectangles that merely touch count as overlapping, because only a
// strictly larger distance separates them: two unturned squares of half size 1 with centres 2
// apart still overlap.
bool Footprint::overlaps(const Footprint& other) const {
  // Separating axes of two rectangles: the two axes of each.
  const glm::vec2 axes[4] = {axisX(), axisZ(), other.axisX(), other.axisZ()};
  const glm::vec2 d = other.centre - centre;
  for (const glm::vec2& axis : axes) {
    // Half the length of this rectangle's shadow on the axis; rb is the same for the other one. A
    // gap shows on the axis when the centres lie further apart than both halves together.
    const float ra = halfSize.x * std::abs(glm::dot(axisX(), axis)) + halfSize.y * std::abs(glm::dot(axisZ(), axis));
    const float rb = other.halfSize.x * std::abs(glm::dot(other.axisX(), axis)) +
                     other.halfSize.y * std::abs(glm::dot(other.axisZ(), axis));
    if (std::abs(glm::dot(d, axis)) > ra + rb) return false;
  }
  return true;
}

// The four corners, the middles of the four sides and the centre. isFree tests roads, junctions,
// water and the ground's edge at these points alone, so the samples of a 16 m side lie 8 m apart.
std::array<glm::vec2, 9> Footprint::outline() const {
  const glm::vec2 ax = axisX();
  const glm::vec2 az = axisZ();
  std::array<glm::vec2, 9> points;
  std::size_t next = 0;
  for (const float x : {-1.0f, 0.0f, 1.0f}) {
    for (const float z : {-1.0f, 0.0f, 1.0f}) points[next++] = centre + ax * (x * halfSize.x) + az * (z * halfSize.y);
  }
  return points;
}

// The chapter's areas are reserved from the start, so scenery stays off them whatever the order of
// building. Their sizes are full lengths and a Footprint wants halves.
Placement::Placement(const RoadNetwork& roads, const EnvironmentData& environment)
    : roads_(roads), environment_(environment) {
  for (const AreaData& area : environment.areas) {
    areas_.push_back({{area.pose.position.x, area.pose.position.z}, area.sizeMetres * 0.5f, area.pose.yawDegrees});
  }
}

// Water is a polyline with a width: for a river 10 m wide and a margin of 1, points less than 6 m
// from its centre line are in it.
bool Placement::inWater(glm::vec2 p, float margin) const {
  for (const RoadData& water : environment_.water) {
    if (distanceToPolyline(water.points, p) < water.widthMetres * 0.5f + margin) return true;
  }
  return false;
}

// The ground is centred on the origin and the margin pulls its border inwards: with 400 m and a
// margin of 2, x and z may run from -198 to 198.
bool Placement::inGround(glm::vec2 p, float margin) const {
  const glm::vec2 half = environment_.sizeMetres * 0.5f - glm::vec2(margin);
  return std::abs(p.x) <= half.x && std::abs(p.y) <= half.y;
}

// Only answers the question and reserves nothing: the caller must call occupy after a yes, or the
// next candidate may land on the same spot.
bool Placement::isFree(const Footprint& footprint, float roadClearance) const {
  // Every test is pure, so they run cheapest first: most candidates fall on something already placed.
  const std::array<glm::vec2, 9> outline = footprint.outline();
  for (const glm::vec2& p : outline) {
    if (!inGround(p, 2.0f)) return false;
  }
  for (const Footprint& area : areas_) {
    if (area.overlaps(footprint)) return false;
  }
  bool free = true;
  // The visit cannot be broken off, so the flag skips the remaining overlap tests once one has
  // hit. A footprint that spans several cells may come up more than once, which does no harm here.
  forCells(footprint, [&](const std::vector<std::size_t>& cell) {
    for (const std::size_t i : cell) {
      if (free && taken_[i].overlaps(footprint)) free = false;
    }
  });
  if (!free) return false;
  for (const glm::vec2& p : outline) {
    if (roads_.nearRoadEdge(p, roadClearance) || roads_.distanceToJunction(p) < roadClearance || inWater(p, 1.0f))
      return false;
  }
  return true;
}

// Visits the lists of all 16 m cells under the square round the footprint's circumscribed circle,
// so the yaw does not matter. With centre (10, 10) and half size (3, 4) the reach is 5, the square
// runs from 5 to 15 and only cell (0, 0) is looked up.
template <class Visit>
void Placement::forCells(const Footprint& footprint, Visit&& visit) const {
  constexpr float kCell = 16.0f;
  const float reach = glm::length(footprint.halfSize);
  // Floor and not a plain cast: a cast would round -5 / 16 to 0 and fold the cells on both sides
  // of the origin into one.
  const int x0 = static_cast<int>(std::floor((footprint.centre.x - reach) / kCell));
  const int x1 = static_cast<int>(std::floor((footprint.centre.x + reach) / kCell));
  const int z0 = static_cast<int>(std::floor((footprint.centre.y - reach) / kCell));
  const int z1 = static_cast<int>(std::floor((footprint.centre.y + reach) / kCell));
  for (int x = x0; x <= x1; ++x) {
    for (int z = z0; z <= z1; ++z) {
      if (auto it = grid_.find({x, z}); it != grid_.end()) visit(it->second);
    }
  }
}

// Enters the footprint's index in the cells it may touch. The cell size and the reach must stay
// the same as in forCells: if they differ, a lookup misses things already placed and scenery grows
// into itself.
void Placement::occupy(const Footprint& footprint) {
  // Taken before the push, so it is the position the new footprint gets. The grid keeps indices,
  // which stay valid when the vector grows.
  const std::size_t index = taken_.size();
  taken_.push_back(footprint);
  constexpr float kCell = 16.0f;
  const float reach = glm::length(footprint.halfSize);
  for (int x = static_cast<int>(std::floor((footprint.centre.x - reach) / kCell));
       x <= static_cast<int>(std::floor((footprint.centre.x + reach) / kCell)); ++x) {
    for (int z = static_cast<int>(std::floor((footprint.centre.y - reach) / kCell));
         z <= static_cast<int>(std::floor((footprint.centre.y + reach) / kCell)); ++z) {
      grid_[{x, z}].push_back(index);
    }
  }
}

// The circle is tested as the unturned square round it, so a radius of 1.2 m claims 2.4 m by 2.4 m
// and the corners are a little stricter than a true circle.
bool Placement::isFreeCircle(glm::vec2 centre, float radius, float roadClearance) const {
  return isFree({centre, glm::vec2(radius), 0.0f}, roadClearance);
}

// ---- shared builders

void BuildContext::block(const MaterialPtr& m, glm::vec2 at, float baseY, glm::vec3 size, float yawDegrees,
                         StaticDetail detail) {
  // baseY is the block's underside, while the shape is placed by its middle: a rail 0.12 high with
  // a base of 1.0 gets its centre at 1.06.
  batch.add(m, box(), placeAt({at.x, baseY + size.y * 0.5f, at.y}, yawDegrees, size), detail);
}

void BuildContext::blockLocal(const MaterialPtr& m, glm::vec2 origin, float yawDegrees, glm::vec2 local, float baseY,
                              glm::vec3 size, float extraYaw, StaticDetail detail) {
  // The offset turns with yawDegrees alone; extraYaw spins the block about its own middle without
  // moving it.
  block(m, origin + rotate2(local, yawDegrees), baseY, size, yawDegrees + extraYaw, detail);
}

// Colliders are gathered on one shared object per 100 m square, made on first use. This keeps the
// number of scene objects far below the number of solid props.
Transform& BuildContext::solidCell(glm::vec2 at) {
  constexpr float kCellMetres = 100.0f;
  const std::pair<int, int> key{static_cast<int>(std::floor(at.x / kCellMetres)),
                                static_cast<int>(std::floor(at.y / kCellMetres))};
  // A reference into the map: a new key starts as null, and the assignment below stores the new
  // cell for the next caller.
  Transform*& cell = solidCells[key];
  // Bodiless and fixed: static collision objects that the physics world neither steps nor compares again.
  if (cell == nullptr) cell = &scene.createObject("Solid Cell", &root).transform();
  return *cell;
}

// Takes the underside of the box like block, so a prop can pass the same base and size to both. It
// draws nothing.
void BuildContext::solid(glm::vec2 at, float baseY, glm::vec3 size, float yawDegrees) {
  Transform& cell = solidCell(at);
  const glm::vec3 centre(at.x, baseY + size.y * 0.5f, at.y);
  // Upright boxes (trunks, poles, rocks) sit on the cell itself; turned ones need an object of their own.
  if (std::fmod(std::abs(yawDegrees), 360.0f) < 0.01f) {
    // The cell object is left where it was created, so the box's position can go into the
    // collider's centre. A yaw of 360 also ends here, while 90 or 180 gets an object of its own.
    cell.gameObject().addComponent<BoxCollider>(BoxColliderSettings{.size = size, .center = centre, .isFixed = true});
    return;
  }
  GameObject& object = scene.createObject("Solid", &cell);
  object.transform().setLocalPosition(centre);
  object.transform().setLocalEulerAngles({0.0f, yawDegrees, 0.0f});
  object.addComponent<BoxCollider>(BoxColliderSettings{.size = size, .isFixed = true});
}

// Here the centre is the middle of the box and not its underside, unlike solid. These boxes have
// cells of their own, apart from the ones that vehicles hit.
void BuildContext::cameraSolid(glm::vec3 centre, glm::vec3 size) {
  constexpr float kCellMetres = 100.0f;
  const std::pair<int, int> key{static_cast<int>(std::floor(centre.x / kCellMetres)),
                                static_cast<int>(std::floor(centre.z / kCellMetres))};
  Transform*& cell = cameraCells[key];
  // Fixed static boxes like the solid props; the empty mask keeps them from meeting anything.
  if (cell == nullptr) cell = &scene.createObject("Camera Cell", &root).transform();
  cell->gameObject().addComponent<BoxCollider>(BoxColliderSettings{
      .size = size, .center = centre, .filter = {.group = collision_groups::kCameraOnly, .mask = 0}, .isFixed = true});
}

// Draws the walls with one collider for the body, then windows and a door, then the roof. The roof
// gets no collider. The caller must have reserved the footprint, and its local +z side becomes the
// front with the door.
void BuildContext::building(const Footprint& f, float height, const MaterialPtr& wall, const MaterialPtr& roof,
                            bool pitchedRoof) {
  const glm::vec2 size = f.halfSize * 2.0f;
  const float yaw = f.yawDegrees;
  block(wall, f.centre, 0.0f, {size.x, height, size.y}, yaw);
  solid(f.centre, 0.0f, {size.x, height, size.y}, yaw);
  // Rows of windows on every face: thin panes standing just proud of the wall.
  const int floors = std::max(1, static_cast<int>((height - 1.0f) / 3.2f));
  // Sides 0 and 1 are the faces towards local +z and -z, sides 2 and 3 those towards +x and -x.
  // Half the pane's thickness, 0.04, puts its back on the wall.
  for (int side = 0; side < 4; ++side) {
    const bool alongX = side < 2;
    const float faceLength = alongX ? size.x : size.y;
    const float faceOffset = (alongX ? size.y : size.x) * 0.5f + 0.04f;
    const float sign = side % 2 == 0 ? 1.0f : -1.0f;
    // A face of 15 m gets 4 columns, 3.75 m apart, at -5.625, -1.875, 1.875 and 5.625. With an
    // even count the door, column 2, sits just beside the middle.
    const int columns = std::max(1, static_cast<int>(faceLength / 3.4f));
    for (int floor = 0; floor < floors; ++floor) {
      const float y = 1.2f + static_cast<float>(floor) * 3.2f;
      // Walls 12 m high give three floors with panes from 1.2, 4.4 and 7.6, all of which fit. The
      // break matters for walls under 3 m, where the floor count was raised to 1: they stay blank,
      // without a door.
      if (y + 1.5f > height - 0.3f) break;
      for (int c = 0; c < columns; ++c) {
        const float along =
            -faceLength * 0.5f + (static_cast<float>(c) + 0.5f) * faceLength / static_cast<float>(columns);
        // The ground floor's middle window of the front is the door.
        const bool door = side == 0 && floor == 0 && c == columns / 2;
        const glm::vec2 local = alongX ? glm::vec2(along, sign * faceOffset) : glm::vec2(sign * faceOffset, along);
        // Only a pane's outer face shows: a quad turned to face out, where that face of a thin box would be.
        const glm::vec2 outward = alongX ? glm::vec2(0.0f, sign) : glm::vec2(sign, 0.0f);
        const glm::vec3 pane(1.4f, door ? 2.2f : 1.5f, 0.08f);
        const glm::vec2 at = f.centre + rotate2(local, yaw);
        const float baseY = door ? 0.0f : y;
        // Far off, the panes are a few pixels: the plain wall stands in for them.
        batch.add(door ? palette.door : palette.windows, *palette.shapes.pane,
                  placeAt({at.x, baseY + pane.y * 0.5f, at.y}, yaw + yawOf(outward), pane), StaticDetail::Near);
      }
    }
  }
  if (pitchedRoof) {
    // Two slopes meeting along the ridge (local x), each a wedge rising towards the middle.
    const float rise = std::min(size.y * 0.45f, 3.5f);
    // For a depth of 14 m the rise is capped at 3.5 and the slopes are centred 3.5 m either side
    // of the ridge, 7.3 m deep. They overlap at the ridge by 0.15 m each and hang 0.15 m over the
    // walls. The half turn makes both rise inwards.
    for (const float sign : {1.0f, -1.0f}) {
      const glm::vec2 at = f.centre + rotate2({0.0f, sign * size.y * 0.25f}, yaw);
      batch.add(roof, *palette.shapes.wedge,
                placeAt({at.x, height + rise * 0.5f, at.y}, yaw + (sign > 0 ? 180.0f : 0.0f),
                        {size.x + 0.6f, rise, size.y * 0.5f + 0.3f}));
    }
  } else {
    // The slab stands 0.2 m over the walls on every side, and the plant room below starts on its
    // top, 0.45 above the walls.
    block(roof, f.centre, height, {size.x + 0.4f, 0.45f, size.y + 0.4f}, yaw);
    // A small plant room on flat roofs breaks the silhouette.
    if (size.x > 12.0f)
      blockLocal(palette.concrete, f.centre, yaw, {size.x * 0.2f, 0.0f}, height + 0.45f, {3.0f, 2.2f, 3.0f});
  }
}

// All vertical sizes are fractions of the height, the trunk's width alone is fixed. The parts come
// in pairs on the same matrix, a fine shape for Near and a plain one for Far, so the outline stays
// put when the detail changes.
void BuildContext::tree(glm::vec2 at, float height, bool conifer) {
  const WorldShapes& s = palette.shapes;
  constexpr float kTrunkWidth = 0.35f;
  const glm::mat4 trunk = placeAt({at.x, height * 0.2f, at.y}, 0.0f, {kTrunkWidth, height * 0.4f, kTrunkWidth});
  batch.add(palette.trunk, *s.tube, trunk, StaticDetail::Near);
  batch.add(palette.trunk, *s.post, trunk, StaticDetail::Far);
  // For a height of 10 m the trunk ends at 4, the low cone spans 2.5 to 8.5 and the high one 5.75
  // to 10.25. The overlaps hide the joints.
  if (conifer) {
    // Far off, nothing looks at the cones from below.
    const glm::mat4 low = placeAt({at.x, height * 0.55f, at.y}, 0.0f, {height * 0.45f, height * 0.6f, height * 0.45f});
    const glm::mat4 high =
        placeAt({at.x, height * 0.8f, at.y}, 20.0f, {height * 0.32f, height * 0.45f, height * 0.32f});
    for (const glm::mat4& cone : {low, high}) {
      batch.add(palette.pine, *s.cone, cone, StaticDetail::Near);
      batch.add(palette.pine, *s.openCone, cone, StaticDetail::Far);
    }
    // The cones' thick lower half.
    cameraSolid({at.x, height * 0.5f, at.y}, {height * 0.3f, height * 0.4f, height * 0.3f});
  } else {
    // This draw happens for leafy trees only. The whole world shares one random stream, so a draw
    // added or dropped here shifts everything placed after it, even with the same seed.
    const MaterialPtr& crown = pick(2) == 0 ? palette.leaves : palette.leavesLight;
    const glm::mat4 ball = placeAt({at.x, height * 0.62f, at.y}, 0.0f, glm::vec3(height * 0.55f));
    batch.add(crown, *s.sphere, ball, StaticDetail::Near);
    batch.add(crown, *s.lowSphere, ball, StaticDetail::Far);
    // A box inside the sphere: the camera's rays keep their radius clear of it.
    cameraSolid({at.x, height * 0.62f, at.y}, glm::vec3(height * 0.42f));
  }
  // Vehicles meet the trunk alone, as wide as it is drawn: the crowns hang over pavements and verges.
  solid(at, 0.0f, {kTrunkWidth + 0.05f, height * 0.4f, kTrunkWidth + 0.05f}, 0.0f);
}

// Count is the number of tries and not of trees: a spot that is taken, wet or near a road is
// dropped without a second try, so a cluster may come out thin or empty. Spread is half the side
// of a square round the point.
void BuildContext::pineCluster(glm::vec2 at, float spread, int count) {
  for (int i = 0; i < count; ++i) {
    const glm::vec2 p = at + glm::vec2(uniform(-spread, spread), uniform(-spread, spread));
    if (!placement.isFreeCircle(p, 1.2f, 4.0f)) continue;
    // Reserved at once, so that the next try of the same cluster keeps off this tree.
    placement.occupyCircle(p, 1.2f);
    tree(p, uniform(6.0f, 11.0f), true);
  }
}

void BuildContext::rock(glm::vec2 at, float size) {
  const glm::mat4 stone = placeAt({at.x, size * 0.25f, at.y}, uniform(0.0f, 360.0f), {size, size * 0.6f, size * 0.8f});
  batch.add(palette.rock, *palette.shapes.sphere, stone, StaticDetail::Near);
  batch.add(palette.rock, *palette.shapes.lowSphere, stone, StaticDetail::Far);
  solid(at, 0.0f, {size * 0.7f, size * 0.5f, size * 0.6f}, 0.0f);
}

}  // namespace env_detail

namespace {

using env_detail::BuildContext;
using env_detail::Footprint;

// Flat surfaces are kept millimetres apart so that they do not flicker through each other: ground
// 0, sand 0.004, water and gravel 0.008, asphalt 0.012, pavement 0.020, paint 0.022. A new layer
// needs a height of its own in this order.
constexpr float kRoadY = 0.012f;
constexpr float kMarkY = 0.022f;
// Also sets where the front gardens begin and how wide the pavement ring round a junction is, so
// the three move together.
constexpr float kPavementWidth = 3.0f;
constexpr float kKerbWidth = 0.3f;
// Kerbs, pavements, gravel and edge lines are cut into pieces no longer than this: short enough for the static
// cells to cull them, long enough to be few.
constexpr float kShoulderPieceMetres = 30.0f;

// Arc length of the closest point of a polyline to p.
float arcLengthAt(const std::vector<glm::vec2>& points, glm::vec2 p) {
  // With fewer than two points the loop does not run and the result is 0. For (0,0), (0,10),
  // (10,10) and p = (4,11) the second segment is nearest, at t = 0.4, so the answer is 10 + 4 =
  // 14.
  float best = 1e9f;
  float bestS = 0.0f;
  float s = 0.0f;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const glm::vec2 ab = points[i] - points[i - 1];
    const float length = glm::length(ab);
    // Doubled points would divide by zero below. Leaving them out costs no length.
    if (length < 1e-4f) continue;
    // The clamp keeps the closest point on the segment, so a p beyond an end is measured to that
    // end.
    const float t = std::clamp(glm::dot(p - points[i - 1], ab) / (length * length), 0.0f, 1.0f);
    const float d = glm::length(p - (points[i - 1] + ab * t));
    if (d < best) {
      best = d;
      bestS = s + t * length;
    }
    s += length;
  }
  return bestS;
}

// A quarter turn in the ground plane, where y stands for world z: a road running along +z, (0, 1),
// has (-1, 0) on its left. The length is kept, so a unit direction gives a unit normal.
glm::vec2 leftOf(glm::vec2 direction) { return {-direction.y, direction.x}; }

// ---- ground and water

void buildGround(BuildContext& c) {
  const EnvironmentData& e = c.environment;
  const bool mountain = e.theme == Theme::Mountain;
  const glm::vec2 size = e.sizeMetres;
  // The visible ground runs on to the horizon; the physics slab and its edge walls keep vehicles in the world.
  c.batch.add(mountain ? c.palette.meadow : c.palette.grass, *c.palette.shapes.plane,
              placeAt({0.0f, 0.0f, 0.0f}, 0.0f, {size.x + 1600.0f, 1.0f, size.y + 1600.0f}));
  // One metre thick and centred at -0.5, so its top is level with the visible ground at 0. It
  // reaches 30 m past the edge on each side, under the walls too.
  GameObject& slab = c.scene.createObject("Ground", &c.root);
  slab.transform().setLocalPosition({0.0f, -0.5f, 0.0f});
  slab.addComponent<BoxCollider>(BoxColliderSettings{.size = {size.x + 60.0f, 1.0f, size.y + 60.0f}});
  for (const glm::vec2 side : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
    // The walls are 2 m thick and centred 1 m outside, so the inner face lies on the world's edge.
    // For 400 m they stand from 200 to 202 and are 404 long, which closes the corners.
    const glm::vec2 at = side * (size * 0.5f + glm::vec2(1.0f));
    const glm::vec3 wall = side.x != 0.0f ? glm::vec3(2.0f, 3.0f, size.y + 4.0f) : glm::vec3(size.x + 4.0f, 3.0f, 2.0f);
    c.solid(at, 0.0f, wall, 0.0f);
  }
}

// Lays one flat quad per segment, stretched by 5 cm to cover the seams. Roads, water and its sand
// all use it, each with its own height and width.
void ribbon(BuildContext& c, const RoadData& line, const MaterialPtr& material, float y, float width) {
  const WorldShapes& s = c.palette.shapes;
  for (std::size_t i = 1; i < line.points.size(); ++i) {
    const glm::vec2 a = line.points[i - 1];
    const glm::vec2 b = line.points[i];
    const float length = glm::length(b - a);
    if (length < 1e-3f) continue;
    const glm::vec2 mid = (a + b) * 0.5f;
    c.batch.add(material, *s.plane, placeAt({mid.x, y, mid.y}, yawOf(b - a), {width, 1.0f, length + 0.05f}));
    // Round joints where the line bends, so no wedge of ground shows through.
    if (i + 1 < line.points.size()) {
      const glm::vec2 next = line.points[i + 1] - b;
      // Bends of less than about 6 degrees (cosine 0.995) get no disc. The disc is 0.008 thick and
      // centred 0.004 lower, so its top is flush with the ribbon.
      if (glm::length(next) > 1e-3f && glm::dot(glm::normalize(next), (b - a) / length) < 0.995f) {
        c.batch.add(material, *s.flatDisc, placeAt({b.x, y - 0.004f, b.y}, 0.0f, {width, 0.008f, width}));
      }
    }
  }
}

void buildWater(BuildContext& c) {
  for (const RoadData& water : c.environment.water) {
    // The sand is 6 m wider than the water and lies below it, so 3 m of beach show on each bank.
    ribbon(c, water, c.palette.sand, 0.004f, water.widthMetres + 6.0f);
    ribbon(c, water, c.palette.water, 0.008f, water.widthMetres);
  }
}

// ---- roads

// Pieces of at most maxLength along an offset line beside a road, skipping junctions and other roads' carriageways
// (a T that the junction search missed): each free run of a straight stretch is cut into as few pieces as it needs.
template <class Emit>
void alongRoad(BuildContext& c, int roadIndex, float offset, float maxLength, float junctionGap, Emit&& emit) {
  constexpr float kStep = 0.5f;  // how finely the gaps are found
  const RoadData& road = c.roads.roads()[static_cast<std::size_t>(roadIndex)];
  // The corners of a bend are not joined: every segment is cut on its own, so no piece crosses a
  // point of the road.
  for (std::size_t i = 1; i < road.points.size() && !c.stopping(); ++i) {
    const glm::vec2 a = road.points[i - 1];
    const glm::vec2 b = road.points[i];
    const float length = glm::length(b - a);
    if (length < 1e-3f) continue;
    const glm::vec2 dir = (b - a) / length;
    const glm::vec2 normal = -leftOf(dir);  // to the right of the direction of the points
    // Rounded up so that whole steps fill the segment: 10.2 m gives 21 steps of about 0.486 m.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kStep)));
    const float step = length / static_cast<float>(steps);
    // Tests the middle of step k on the offset line, not on the road's centre line. The road's own
    // index goes along because the edge lines lie on its own asphalt.
    const auto free = [&](int k) {
      const glm::vec2 centre = a + dir * ((static_cast<float>(k) + 0.5f) * step) + normal * offset;
      return c.roads.distanceToJunction(centre) >= junctionGap && c.roads.distanceToRoadEdge(centre, roadIndex) >= 0.5f;
    };
    for (int k = 0; k < steps;) {
      if (!free(k)) {
        ++k;
        continue;
      }
      int end = k + 1;
      while (end < steps && free(end)) ++end;
      const float from = static_cast<float>(k) * step;
      const float run = static_cast<float>(end - k) * step;
      // A run of 70 m with pieces of at most 30 becomes three of 23.3 m and not 30, 30 and 10. The
      // 2 cm added at the emit close the seams.
      const int pieces = std::max(1, static_cast<int>(std::ceil(run / maxLength)));
      const float pieceLength = run / static_cast<float>(pieces);
      for (int p = 0; p < pieces; ++p) {
        const glm::vec2 centre = a + dir * (from + (static_cast<float>(p) + 0.5f) * pieceLength) + normal * offset;
        emit(centre, dir, pieceLength + 0.02f);
      }
      k = end;
    }
  }
}

void buildRoad(BuildContext& c, int roadIndex) {
  const RoadData& road = c.roads.roads()[static_cast<std::size_t>(roadIndex)];
  const WorldShapes& s = c.palette.shapes;
  const WorldPalette& p = c.palette;
  const bool city = c.environment.theme == Theme::City;
  const float half = road.widthMetres * 0.5f;
  ribbon(c, road, p.asphalt, kRoadY, road.widthMetres);

  // Shoulders: pavements with kerbs in town, gravel on the mountain.
  for (const float side : {1.0f, -1.0f}) {
    // On a road 8 m wide the kerb covers 4.0 to 4.3 m from the centre line and the pavement 4.3 to
    // 7.3. The lambdas only place the piece, alongRoad has already left out the junctions.
    if (city) {
      alongRoad(
          c, roadIndex, side * (half + kKerbWidth * 0.5f), kShoulderPieceMetres, 2.5f,
          [&](glm::vec2 at, glm::vec2 dir, float length) {
            c.batch.add(p.kerb, *s.groundBox, placeAt({at.x, 0.08f, at.y}, yawOf(dir), {kKerbWidth, 0.16f, length}));
          });
      alongRoad(
          c, roadIndex, side * (half + kKerbWidth + kPavementWidth * 0.5f), kShoulderPieceMetres, 2.0f,
          [&](glm::vec2 at, glm::vec2 dir, float length) {
            c.batch.add(p.pavement, *s.plane, placeAt({at.x, 0.02f, at.y}, yawOf(dir), {kPavementWidth, 1.0f, length}));
          });
    } else {
      alongRoad(c, roadIndex, side * (half + 0.8f), kShoulderPieceMetres, 0.0f,
                [&](glm::vec2 at, glm::vec2 dir, float length) {
                  c.batch.add(p.gravel, *s.plane, placeAt({at.x, 0.008f, at.y}, yawOf(dir), {1.6f, 1.0f, length}));
                });
    }
    // Solid edge lines.
    alongRoad(c, roadIndex, side * (half - 0.45f), kShoulderPieceMetres, 2.5f,
              [&](glm::vec2 at, glm::vec2 dir, float length) {
                c.batch.add(p.paint, *s.plane, placeAt({at.x, kMarkY, at.y}, yawOf(dir), {0.15f, 1.0f, length}));
              });
  }

  // Dashed centre line: 3 m of paint every 9 m.
  const float total = polylineLength(road.points);
  // The value of along is a dash's middle: the first runs from 3 to 6 m, and a dash that would
  // reach the road's end is left out.
  for (float along = 4.5f; along + 1.5f < total && !c.stopping(); along += 9.0f) {
    const PolylineSample sample = samplePolyline(road.points, along);
    // Paint lies above the junction's asphalt, so a dash left here would show on it.
    if (c.roads.distanceToJunction(sample.point) < 1.5f) continue;
    c.batch.add(p.paint, *s.plane,
                placeAt({sample.point.x, kMarkY, sample.point.y}, yawOf(sample.direction), {0.18f, 1.0f, 3.0f}));
  }
}

void buildJunctions(BuildContext& c) {
  const WorldShapes& s = c.palette.shapes;
  const WorldPalette& p = c.palette;
  const bool city = c.environment.theme == Theme::City;
  for (const Junction& j : c.roads.junctions()) {
    const float d = j.radiusMetres * 2.0f;
    // The disc's top is at 0.014, just over the 0.012 of the roads, so it hides the ends and seams
    // of the ribbons that meet here.
    c.batch.add(p.asphalt, *s.flatDisc, placeAt({j.centre.x, 0.010f, j.centre.y}, 0.0f, {d, 0.008f, d}));
    if (city) {
      // A ring of pavement rounds the corners, under the asphalt.
      const float ring = d + 2.0f * (kPavementWidth + kKerbWidth);
      c.batch.add(p.pavement, *s.flatDisc, placeAt({j.centre.x, 0.005f, j.centre.y}, 0.0f, {ring, 0.01f, ring}));
    }
  }
  if (!city) return;
  // Zebra crossings on every arm of a junction, just outside it.
  for (const Junction& j : c.roads.junctions()) {
    for (const RoadData& road : c.roads.roads()) {
      glm::vec2 closest;
      // The road belongs to the junction when its centre line passes within half its width of the
      // middle. The call also fills in the closest point, from which the arms are measured.
      if (distanceToPolyline(road.points, j.centre, &closest) > road.widthMetres * 0.5f) continue;
      const float at = arcLengthAt(road.points, closest);
      const float length = polylineLength(road.points);
      for (const float sign : {1.0f, -1.0f}) {
        // The stripes are 3 m long, so a middle 2 m outside leaves half a metre free. For a road
        // of 100 m that ends in a junction of radius 6, the arm at 108 is dropped below and the
        // one at 92 is kept.
        const float s0 = at + sign * (j.radiusMetres + 2.0f);
        if (s0 < 2.0f || s0 > length - 2.0f) continue;
        const PolylineSample sample = samplePolyline(road.points, s0);
        // Close junctions: the crossing of one would fall on the asphalt of the next.
        if (c.roads.distanceToJunction(sample.point) < 0.5f) continue;
        const glm::vec2 across = leftOf(sample.direction);
        // A road 8 m wide takes 5 stripes at -2.5, -1.25, 0, 1.25 and 2.5 m from its middle, each
        // 0.6 wide.
        const int stripes = static_cast<int>((road.widthMetres - 1.0f) / 1.25f);
        for (int k = 0; k < stripes; ++k) {
          const float offset = (static_cast<float>(k) - static_cast<float>(stripes - 1) * 0.5f) * 1.25f;
          const glm::vec2 stripe = sample.point + across * offset;
          c.batch.add(p.paint, *s.plane,
                      placeAt({stripe.x, kMarkY, stripe.y}, yawOf(sample.direction), {0.6f, 1.0f, 3.0f}));
        }
      }
    }
  }
}

// Tests every road against every water, since no crossing is listed in the data. A river 10 m wide
// gets rails wherever the road's centre line is within 8 m of the river's own.
void buildBridges(BuildContext& c) {
  const WorldPalette& p = c.palette;
  for (const RoadData& road : c.roads.roads()) {
    for (const RoadData& water : c.environment.water) {
      // Walk the road and rail it wherever it runs over the water (with a little run-out at both banks).
      const float length = polylineLength(road.points);
      const float margin = 3.0f;
      // The pieces below are 2.05 m long for a step of 2 m, so rails, colliders and deck overlap
      // instead of leaving slits.
      for (float along = 0.0f; along < length && !c.stopping(); along += 2.0f) {
        const PolylineSample sample = samplePolyline(road.points, along);
        if (distanceToPolyline(water.points, sample.point) > water.widthMetres * 0.5f + margin) continue;
        for (const float side : {1.0f, -1.0f}) {
          const glm::vec2 rail = sample.point + leftOf(sample.direction) * (side * (road.widthMetres * 0.5f + 0.6f));
          c.block(p.concrete, rail, 0.0f, {0.5f, 0.05f, 2.05f}, yawOf(sample.direction));
          c.block(p.metal, rail, 0.0f, {0.15f, 1.1f, 0.15f}, yawOf(sample.direction));
          c.block(p.metal, rail, 1.0f, {0.12f, 0.12f, 2.05f}, yawOf(sample.direction));
          // One box as high as the whole rail: vehicles meet an even wall and not the separate
          // posts.
          c.solid(rail, 0.0f, {0.3f, 1.2f, 2.05f}, yawOf(sample.direction));
        }
        // The deck under the road, wider than it, shows over the water.
        c.block(p.concrete, sample.point, -0.2f, {road.widthMetres + 1.6f, 0.21f, 2.05f}, yawOf(sample.direction));
      }
    }
  }
}

// ---- scenery along the roads

void streetLamp(BuildContext& c, glm::vec2 at, glm::vec2 towardsRoad) {
  const WorldPalette& p = c.palette;
  const WorldShapes& s = p.shapes;
  // towardsRoad must have unit length, since the distances below are metres along it.
  const float yaw = yawOf(towardsRoad);
  const glm::mat4 pole = placeAt({at.x, 3.0f, at.y}, 0.0f, {0.18f, 6.0f, 0.18f});
  c.batch.add(p.pole, *s.tube, pole, StaticDetail::Near);
  c.batch.add(p.pole, *s.post, pole, StaticDetail::Far);
  // The arm is 1.6 m long and starts at the pole; the head covers 1.15 to 1.85 m. The pool of
  // light further out lies at 0.03, above the paint.
  const glm::vec2 arm = at + towardsRoad * 0.8f;
  c.batch.add(p.pole, *s.box, placeAt({arm.x, 5.95f, arm.y}, yaw, {0.1f, 0.1f, 1.6f}), StaticDetail::Near);
  const glm::vec2 head = at + towardsRoad * 1.5f;
  c.batch.add(p.lampHead, *s.box, placeAt({head.x, 5.85f, head.y}, yaw, {0.35f, 0.16f, 0.7f}));
  const glm::vec2 pool = at + towardsRoad * 2.5f;
  c.batch.add(p.lampPool, *s.flatDisc, placeAt({pool.x, 0.03f, pool.y}, 0.0f, {7.0f, 0.01f, 7.0f}), StaticDetail::Near);
  c.solid(at, 0.0f, {0.22f, 6.0f, 0.22f}, 0.0f);
  // The arm and the head over the road, for the camera: the box round them, upright.
  const glm::vec2 mid = at + towardsRoad * 0.9f;
  // For a lamp facing +x the box is 2.3 m by 0.4 m and covers -0.25 to 2.05 m from the pole, the
  // whole head included. For a slanted lamp it grows in both directions, as it cannot turn.
  const glm::vec2 extent = glm::abs(towardsRoad) * 1.9f + glm::vec2(0.4f);
  c.cameraSolid({mid.x, 5.85f, mid.y}, {extent.x, 0.5f, extent.y});
}

// Buildings go first, then lamps, then trees, and each reserves its ground, so the later ones take
// what is left. A different order would let small things block the plots.
void cityAlongRoad(BuildContext& c, const RoadData& road) {
  const float half = road.widthMetres * 0.5f;
  const float length = polylineLength(road.points);
  const float front = half + kKerbWidth + kPavementWidth;
  for (const float side : {1.0f, -1.0f}) {
    // Buildings in a row set back behind a front garden, facing the road.
    for (float along = c.uniform(2.0f, 10.0f); along < length && !c.stopping();) {
      const PolylineSample sample = samplePolyline(road.points, along);
      // Points away from the road on the side being built; its negative faces the road.
      const glm::vec2 out = -leftOf(sample.direction) * side;
      const glm::vec2 size(c.uniform(11.0f, 19.0f), c.uniform(10.0f, 16.0f));
      const float setback = c.uniform(6.0f, 9.0f);
      // The depth is added by half, so the front wall stands exactly the setback behind the
      // pavement, and the yaw turns local +z, the side with the door, to the road. With a front of
      // 7.3, a setback of 7 and a depth of 12 the centre is 20.3 m out.
      const Footprint f{sample.point + out * (front + setback + size.y * 0.5f), size * 0.5f, yawOf(-out)};
      if (c.placement.isFree(f, 6.0f)) {
        c.placement.occupy(f);
        // Tall buildings have flat roofs: the pitched roof's draw below is skipped for them.
        const bool tall = c.uniform(0.0f, 1.0f) < 0.35f;
        const float height = tall ? c.uniform(14.0f, 24.0f) : c.uniform(6.5f, 12.0f);
        c.building(f, height,
                   c.palette.walls[static_cast<std::size_t>(c.pick(static_cast<int>(c.palette.walls.size())))],
                   c.palette.roofs[static_cast<std::size_t>(c.pick(static_cast<int>(c.palette.roofs.size())))],
                   !tall && c.uniform(0.0f, 1.0f) < 0.5f);
        // After a building the walk moves on by its width and a gap. After a failure it tries
        // again 4 m further with new sizes, so a smaller house may still fit.
        along += size.x + c.uniform(2.0f, 6.0f);
      } else {
        along += 4.0f;
      }
    }
    // Street lamps on the pavement's kerb side.
    for (float along = 12.0f; along < length; along += 32.0f) {
      const PolylineSample sample = samplePolyline(road.points, along);
      const glm::vec2 out = -leftOf(sample.direction) * side;
      const glm::vec2 at = sample.point + out * (half + kKerbWidth + 0.6f);
      // The lamp stands 0.9 m from its own road's edge, which passes the 0.5 m and the 0.3 m
      // clearance. What the tests drop are lamps that would stand on a side road or a junction.
      if (c.roads.distanceToJunction(at) < 3.0f || c.roads.distanceToRoadEdge(at) < 0.5f ||
          !c.placement.isFreeCircle(at, 0.3f, 0.3f)) {
        continue;
      }
      c.placement.occupyCircle(at, 0.6f);
      streetLamp(c, at, -out);
    }
    // Trees in the front gardens.
    for (float along = c.uniform(5.0f, 12.0f); along < length; along += c.uniform(11.0f, 17.0f)) {
      const PolylineSample sample = samplePolyline(road.points, along);
      const glm::vec2 out = -leftOf(sample.direction) * side;
      // Between 2 and 4 m behind the pavement, in front of the houses, which start at 6 m or more.
      const glm::vec2 at = sample.point + out * (front + c.uniform(2.0f, 4.0f));
      if (!c.placement.isFreeCircle(at, 1.4f, 2.5f)) continue;
      c.placement.occupyCircle(at, 1.6f);
      c.tree(at, c.uniform(4.5f, 7.0f), c.uniform(0.0f, 1.0f) < 0.3f);
    }
  }
}

// One random walk per side places the rocks, huts and pines, and the marker posts follow at fixed
// distances. A spot that is not free is skipped and the walk goes on.
void mountainAlongRoad(BuildContext& c, const RoadData& road) {
  const float half = road.widthMetres * 0.5f;
  const float length = polylineLength(road.points);
  for (const float side : {1.0f, -1.0f}) {
    for (float along = c.uniform(4.0f, 12.0f); along < length && !c.stopping(); along += c.uniform(8.0f, 16.0f)) {
      const PolylineSample sample = samplePolyline(road.points, along);
      const glm::vec2 out = -leftOf(sample.direction) * side;
      const glm::vec2 at = sample.point + out * (half + c.uniform(4.5f, 14.0f));
      const float roll = c.uniform(0.0f, 1.0f);
      // One roll picks the kind: below 0.12 a rock, from there to 0.16 a hut, the rest pines, so
      // about 12, 4 and 84 in 100 tries.
      if (roll < 0.12f) {
        if (!c.placement.isFreeCircle(at, 1.5f, 3.0f)) continue;
        c.placement.occupyCircle(at, 1.5f);
        c.rock(at, c.uniform(1.5f, 3.0f));
      } else if (roll < 0.16f) {
        // Moved 4 m further out because the hut is 7 m deep: even from the nearest spot, 4.5 m off
        // the road, its front keeps the 5 m that the test asks for.
        const Footprint f{at + out * 4.0f, {4.5f, 3.5f}, yawOf(-out)};
        if (!c.placement.isFree(f, 5.0f)) continue;
        c.placement.occupy(f);
        c.building(f, 3.2f, c.palette.wood, c.palette.roofs[0], true);
      } else {
        if (!c.placement.isFreeCircle(at, 1.3f, 3.5f)) continue;
        c.placement.occupyCircle(at, 1.3f);
        c.tree(at, c.uniform(6.0f, 10.0f), true);
      }
    }
    // White marker posts on the road's edge.
    for (float along = 10.0f; along < length; along += 25.0f) {
      const PolylineSample sample = samplePolyline(road.points, along);
      const glm::vec2 at = sample.point - leftOf(sample.direction) * side * (half + 1.4f);
      // The posts neither ask for a free spot nor reserve one, so other roads, junctions and water
      // are tested here by hand. They have no collider, and vehicles pass through them.
      if (c.roads.distanceToJunction(at) < 2.0f || c.roads.distanceToRoadEdge(at) < 0.8f ||
          c.placement.inWater(at, 2.0f)) {
        continue;
      }
      c.block(c.palette.signWhite, at, 0.0f, {0.18f, 1.0f, 0.18f}, yawOf(sample.direction));
      // Two centimetres wider than the post, so the red band stands proud of the white on every
      // side.
      c.block(c.palette.flagRed, at, 0.75f, {0.2f, 0.12f, 0.2f}, yawOf(sample.direction));
    }
  }
}

// Fills the land away from the roads: parks of trees in town, forests and boulders on the mountain.
void scatter(BuildContext& c) {
  const glm::vec2 half = c.environment.sizeMetres * 0.5f;
  const bool mountain = c.environment.theme == Theme::Mountain;
  // The number of tries grows with the area: 400 m by 400 m gives 320 on the mountain and 177 in
  // town. How many succeed depends on the room left.
  const int attempts =
      static_cast<int>(c.environment.sizeMetres.x * c.environment.sizeMetres.y / (mountain ? 500.0f : 900.0f));
  for (int i = 0; i < attempts && !c.stopping(); ++i) {
    const glm::vec2 at(c.uniform(-half.x, half.x), c.uniform(-half.y, half.y));
    if (mountain) {
      if (c.uniform(0.0f, 1.0f) < 0.08f) {
        if (!c.placement.isFreeCircle(at, 3.0f, 8.0f)) continue;
        c.placement.occupyCircle(at, 3.0f);
        c.rock(at, c.uniform(2.5f, 6.0f));
      } else {
        // No test here: the cluster tests and reserves the ground of each tree itself.
        c.pineCluster(at, 8.0f, 3);
      }
    } else {
      if (!c.placement.isFreeCircle(at, 1.5f, 10.0f)) continue;
      c.placement.occupyCircle(at, 1.5f);
      c.tree(at, c.uniform(4.5f, 8.0f), c.uniform(0.0f, 1.0f) < 0.4f);
    }
  }
}

// ---- horizon

void buildHorizon(BuildContext& c) {
  // These hills are only drawn, without colliders or reserved ground, since they stand outside the
  // world's walls.
  const WorldPalette& p = c.palette;
  const WorldShapes& s = p.shapes;
  const bool mountain = c.environment.theme == Theme::Mountain;
  const glm::vec2 half = c.environment.sizeMetres * 0.5f;
  const int count = mountain ? 34 : 28;
  for (int i = 0; i < count; ++i) {
    // The jitter stays under a third of the spacing, so neighbours keep their order and no wide
    // hole opens in the ring.
    const float angle = (static_cast<float>(i) + c.uniform(-0.3f, 0.3f)) / static_cast<float>(count) * 6.2832f;
    const glm::vec2 dir(std::sin(angle), std::cos(angle));
    // Where this direction leaves the playable square: every hill stands wholly beyond it, corners included.
    const float edge = std::min(half.x / std::max(std::abs(dir.x), 1e-3f), half.y / std::max(std::abs(dir.y), 1e-3f));
    for (int ring = 0; ring < 2; ++ring) {
      const float width = mountain ? c.uniform(140.0f, 260.0f) : c.uniform(90.0f, 170.0f);
      // Half the width is added, so the near foot of a hill starts at least 20 m past the edge, or
      // 160 m for the second ring, whatever its size.
      const float distance = edge + width * 0.5f + (ring == 0 ? c.uniform(20.0f, 60.0f) : c.uniform(160.0f, 260.0f));
      const glm::vec2 at = dir * distance;
      const float height = mountain ? c.uniform(90.0f, 220.0f) * (ring == 0 ? 0.8f : 1.2f) : c.uniform(18.0f, 45.0f);
      const MaterialPtr& m = ring == 0 ? (mountain ? p.rock : p.hillNear) : p.hillFar;
      c.batch.add(m, *s.hill, placeAt({at.x, height * 0.5f, at.y}, c.uniform(0.0f, 360.0f), {width, height, width}));
      if (mountain && height > 120.0f) {
        // A snow cap: the top third of the same cone.
        const float capHeight = height * 0.33f;
        // The cap is a touch wider than the cone at that height, 0.335 against 0.33, and raised by
        // 0.3 m, so the rock does not show through the snow.
        c.batch.add(
            p.snow, *s.hill,
            placeAt({at.x, height - capHeight * 0.5f + 0.3f, at.y}, 0.0f, {width * 0.335f, capHeight, width * 0.335f}));
      }
    }
  }
}

}  // namespace

GameObject& buildEnvironmentRoot(Scene& scene, const std::string& name) {
  GameObject& root = scene.createObject(name);
  // The root stays inactive while it is filled, and buildEnvironment returns it so. Switching it
  // on is left to the caller.
  root.setActive(false);
  return root;
}

// Builds the whole chapter under one root. The order matters twice: the steps share one random
// stream, so moving one changes the world of a given seed, and the earlier scenery gets the first
// choice of ground.
GameObject& buildEnvironment(Scene& scene, const EnvironmentData& environment, WorldPalette& palette,
                             const std::string& name, const std::function<bool()>& stopRequested) {
  GameObject& root = buildEnvironmentRoot(scene, name);
  const RoadNetwork roads(environment.roads);
  env_detail::Placement placement(roads, environment);
  StaticBatch batch;
  // The level's seed names the world's stream of the game's random source, so --seed reaches the placement too.
  std::mt19937 random(scene.engine().random().derivedSeed(environment.seed));
  BuildContext context{scene, root.transform(), environment, roads, palette, batch, placement, random};
  context.stopRequested = stopRequested;

  buildGround(context);
  buildWater(context);
  // Stop requests are looked at between the steps and inside the longer loops, so a cancelled
  // build ends soon but leaves a half-filled root.
  for (std::size_t i = 0; i < environment.roads.size() && !context.stopping(); ++i)
    buildRoad(context, static_cast<int>(i));
  if (!context.stopping()) buildJunctions(context);
  buildBridges(context);
  for (const AreaData& area : environment.areas) {
    if (!context.stopping()) env_detail::buildArea(context, area);
  }
  for (const RoadData& road : environment.roads) {
    if (context.stopping()) break;
    if (environment.theme == Theme::City) {
      cityAlongRoad(context, road);
    } else {
      mountainAlongRoad(context, road);
    }
  }
  // After the roadside scenery, so the random trees and rocks fill only what the streets have
  // left.
  scatter(context);
  if (context.stopping()) return root;  // thrown away by the caller: not worth merging
  buildHorizon(context);
  // Until here the shapes were only collected. This call turns them into objects below the root,
  // so anything added to the batch later would not be drawn.
  batch.build(scene, root.transform(), name, &palette);
  return root;
}

}  // namespace bl::content
