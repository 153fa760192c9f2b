// Landmarks: each kind of area gets its own buildings and props in the area's frame (local +z faces its road).

#include <cmath>

#include "content/gameplay/EnvironmentParts.h"

namespace bl::content::env_detail {

namespace {

// The area's frame: local (x, z) metres from its centre, turned by its yaw.
struct Frame {
  // Held by reference, so a Frame must not outlive the context it was made from. The const methods
  // below still add geometry and solids through it.
  BuildContext& c;
  glm::vec2 origin;
  // In degrees, like the extra yaws that are added to it.
  float yaw;
  // Half the area's width in x and half its depth in y, so the front edge lies at local z =
  // +half.y and the back edge at -half.y.
  glm::vec2 half;

  // Turns first and shifts afterwards, so local (0, 0) stays on the origin at any yaw. The
  // result's y component is a world z.
  glm::vec2 at(glm::vec2 local) const { return origin + rotate2(local, yaw); }
  // baseY is the height of the underside, not of the centre: a roof put at 8.0 rests on walls 8 m
  // high. extraYaw comes on top of the area's yaw.
  void box(const MaterialPtr& m, glm::vec2 local, float baseY, glm::vec3 size, float extraYaw = 0.0f) const {
    c.blockLocal(m, origin, yaw, local, baseY, size, extraYaw);
  }
  // The block gets the area's origin and yaw separately, while c.solid gets a world position and
  // the summed yaw. Both must come from the same local point and extraYaw, or the solid drifts
  // away from what is seen.
  void solidBox(const MaterialPtr& m, glm::vec2 local, float baseY, glm::vec3 size, float extraYaw = 0.0f) const {
    box(m, local, baseY, size, extraYaw);
    c.solid(at(local), baseY, size, yaw + extraYaw);
  }
  void ground(const MaterialPtr& m) const {
    // Lifted 6 mm above zero, which leaves room for thin layers over it: the park's pond lies at
    // 12 mm and the depot's bay lines start at 20 mm.
    c.batch.add(m, *c.palette.shapes.plane,
                placeAt({origin.x, 0.006f, origin.y}, yaw, {half.x * 2.0f, 1.0f, half.y * 2.0f}));
  }
  // Takes the full footprint, but the context wants half extents: a size of {9, 8} is passed on as
  // {4.5, 4}.
  void building(glm::vec2 local, glm::vec2 size, float height, const MaterialPtr& wall, const MaterialPtr& roof,
                bool pitched, float extraYaw = 0.0f) const {
    c.building({at(local), size * 0.5f, yaw + extraYaw}, height, wall, roof, pitched);
  }
  void tree(glm::vec2 local, float height, bool conifer) const { c.tree(at(local), height, conifer); }
  void flagpole(glm::vec2 local) const {
    solidBox(c.palette.metal, local, 0.0f, {0.15f, 9.0f, 0.15f});
    // The flag is 1.6 m wide and centred 0.9 m from the pole, so it runs from 0.1 to 1.7 m and
    // starts just clear of the pole's 0.075 m half width.
    box(c.palette.flagRed, local + glm::vec2(0.9f, 0.0f), 7.6f, {1.6f, 1.0f, 0.05f});
  }
  void fence(float inset, float gapHalfWidth) const {
    // Posts and rails round the area, open in the middle of its front.
    const glm::vec2 h = half - glm::vec2(inset);
    // Sides 0 and 1 run along x at the front and the back; sides 2 and 3 run along z at +x and -x.
    // The even sides take the positive sign, which makes side 0 the front with the opening.
    for (int side = 0; side < 4; ++side) {
      const bool alongX = side < 2;
      const float sign = side % 2 == 0 ? 1.0f : -1.0f;
      const float length = alongX ? h.x * 2.0f : h.y * 2.0f;
      // t is where a 4 m panel starts and t + 2 is its middle. Panels are whole, so the count
      // rounds up: a side of 30 m takes eight.
      for (float t = -length * 0.5f; t < length * 0.5f; t += 4.0f) {
        const glm::vec2 local = alongX ? glm::vec2(t + 2.0f, sign * h.y) : glm::vec2(sign * h.x, t + 2.0f);
        // Drops whole panels by their middle, together with the post at their start. With a front
        // 40 m long and a gap half width of 8, the middles -6, -2, 2 and 6 go, which opens the
        // fence from -8 to 8.
        if (side == 0 && std::abs(local.x) < gapHalfWidth) continue;
        box(c.palette.wood, local, 0.0f, {alongX ? 4.0f : 0.12f, 0.12f, alongX ? 0.12f : 4.0f}, 0.0f);
        box(c.palette.wood, local, 0.8f, {alongX ? 4.0f : 0.12f, 0.12f, alongX ? 0.12f : 4.0f}, 0.0f);
        // The post stands at the panel's start, half a panel back from its middle. The solids come
        // from these posts; the rails are plain boxes.
        solidBox(c.palette.wood, local - (alongX ? glm::vec2(2.0f, 0.0f) : glm::vec2(0.0f, 2.0f)), 0.0f,
                 {0.15f, 1.2f, 0.15f});
      }
    }
  }
  void parkedBus(glm::vec2 local, const MaterialPtr& paint, float extraYaw = 0.0f) const {
    solidBox(paint, local, 0.45f, {2.5f, 2.7f, 11.0f}, extraYaw);
    // 6 cm wider than the body, so the glass stands 3 cm proud on both sides instead of sharing a
    // surface with the paint.
    box(c.palette.glass, local, 1.7f, {2.56f, 0.9f, 9.0f}, extraYaw);
    for (const float z : {-3.5f, 3.5f}) {
      // The offset has to be turned by extraYaw here, because passing extraYaw to box turns a
      // wheel about its own centre and does not carry it round the bus.
      for (const float x : {-1.1f, 1.1f})
        box(c.palette.darkMetal, local + rotate2({x, z}, extraYaw), 0.0f, {0.4f, 1.0f, 1.0f}, extraYaw);
    }
  }
  void tent(glm::vec2 local, float extraYaw) const {
    // Two wedges, 1.5 m to either side of the middle and turned opposite ways, form the two
    // slopes. placeAt is given the centre, so 1.2 m is half of the 2.4 m height and puts the
    // canvas on the ground.
    for (const float sign : {1.0f, -1.0f}) {
      c.batch.add(c.palette.canvas, *c.palette.shapes.wedge,
                  placeAt({at(local + rotate2({sign * 1.5f, 0.0f}, extraYaw)).x, 1.2f,
                           at(local + rotate2({sign * 1.5f, 0.0f}, extraYaw)).y},
                          yaw + extraYaw + (sign > 0 ? -90.0f : 90.0f), {5.0f, 2.4f, 3.0f}));
    }
    // One solid serves both slopes. It is 5.5 m wide where the canvas spans 6 m, so the low edges
    // reach 0.25 m past it.
    c.solid(at(local), 0.0f, {5.5f, 2.4f, 5.0f}, yaw + extraYaw);
  }
};

void depot(const Frame& f) {
  const WorldPalette& p = f.c.palette;
  f.ground(p.concrete);
  // A long shed open to the front, with buses inside.
  const glm::vec2 shed{f.half.x * 1.6f, f.half.y * 0.9f};
  // Centre of the shed, placed so that its back wall stands 2 m inside the area's back edge. With
  // half.y = 20 the shed is 18 m deep, its centre is at z = -9 and its back wall at -18.
  const glm::vec2 back{0.0f, -f.half.y + shed.y * 0.5f + 2.0f};
  f.solidBox(p.walls[5], back - glm::vec2(0.0f, shed.y * 0.5f), 0.0f, {shed.x, 8.0f, 0.6f});
  for (const float x : {-1.0f, 1.0f})
    f.solidBox(p.walls[5], back + glm::vec2(x * shed.x * 0.5f, 0.0f), 0.0f, {0.6f, 8.0f, shed.y});
  f.box(p.roofs[1], back, 8.0f, {shed.x + 1.0f, 0.5f, shed.y + 1.0f});
  // Rounds down, then the bays share the full width: 48 m gives 9 bays of 5.33 m. A shed under 5 m
  // wide gives 0, and the loop that divides by this count never runs.
  const int bays = static_cast<int>(shed.x / 5.0f);
  for (int i = 0; i < bays; ++i) {
    const float x = -shed.x * 0.5f + (static_cast<float>(i) + 0.5f) * shed.x / static_cast<float>(bays);
    // Every second bay, starting with the first, gets a bus; the others stay empty.
    if (i % 2 == 0) f.parkedBus({x, back.y}, p.craneYellow);
    f.box(p.paint, {x + 2.5f, back.y}, 0.02f, {0.15f, 0.01f, shed.y - 2.0f});
  }
  f.flagpole({f.half.x - 3.0f, f.half.y - 3.0f});
}

void station(const Frame& f) {
  const WorldPalette& p = f.c.palette;
  f.ground(p.pavement);
  // Platforms under a long canopy, and the station hall behind them.
  const float platformZ = f.half.y * 0.35f;
  f.box(p.concrete, {0.0f, platformZ}, 0.0f, {f.half.x * 1.7f, 0.25f, 4.0f});
  // 4.2 m is also the height of the posts below, so change both together. The canopy reaches 1 m
  // past the platform at front and back.
  f.box(p.signBlue, {0.0f, platformZ}, 4.2f, {f.half.x * 1.8f, 0.35f, 6.0f});
  for (float x = -f.half.x * 0.8f; x <= f.half.x * 0.8f; x += 10.0f)
    f.solidBox(p.metal, {x, platformZ}, 0.0f, {0.3f, 4.2f, 0.3f});
  // The hall covers -0.75 to -0.05 of half.y, which keeps it behind the platform centred at 0.35.
  f.building({0.0f, -f.half.y * 0.4f}, {f.half.x * 1.4f, f.half.y * 0.7f}, 11.0f, p.walls[1], p.roofs[1], false);
  f.flagpole({-f.half.x + 3.0f, f.half.y - 3.0f});
}

void airport(const Frame& f) {
  const WorldPalette& p = f.c.palette;
  f.ground(p.concrete);
  // The front face lies at -0.35 + 0.55 / 2 = -0.075 of half.y. The 0.2 m thick glass is centred
  // 0.1 m ahead of that, so it rests against the wall and has to move with these factors.
  f.building({0.0f, -f.half.y * 0.35f}, {f.half.x * 1.6f, f.half.y * 0.55f}, 12.0f, p.walls[5], p.signBlue, false);
  // Glass front of the terminal.
  f.box(p.glass, {0.0f, -f.half.y * 0.35f + f.half.y * 0.275f + 0.1f}, 1.0f, {f.half.x * 1.5f, 9.0f, 0.2f});
  // Control tower.
  const glm::vec2 tower{f.half.x * 0.75f, f.half.y * 0.2f};
  // The three cylinders are placed by their centres and stack without gaps: the shaft fills 0 to
  // 22 m, the glass 22 to 25 m and the roof 25 to 25.6 m.
  f.c.batch.add(p.walls[5], *p.shapes.cylinder,
                placeAt({f.at(tower).x, 11.0f, f.at(tower).y}, 0.0f, {3.5f, 22.0f, 3.5f}));
  f.c.batch.add(p.glass, *p.shapes.cylinder, placeAt({f.at(tower).x, 23.5f, f.at(tower).y}, 0.0f, {7.0f, 3.0f, 7.0f}));
  f.c.batch.add(p.roofs[1], *p.shapes.cylinder,
                placeAt({f.at(tower).x, 25.3f, f.at(tower).y}, 0.0f, {7.6f, 0.6f, 7.6f}));
  // As wide as the shaft over the full height, so the wider glass and roof overhang the solid.
  f.c.solid(f.at(tower), 0.0f, {3.5f, 25.0f, 3.5f}, 0.0f);
  // A parked aeroplane on the apron.
  const glm::vec2 plane{-f.half.x * 0.45f, f.half.y * 0.2f};
  // The matrix on the right acts first and sends the cylinder's upright y axis to z, laying it
  // down. The scale comes after it, which is why the 24 m length is the z component here.
  f.c.batch.add(
      p.signWhite, *p.shapes.cylinder,
      placeAt({f.at(plane).x, 3.0f, f.at(plane).y}, f.yaw, {3.6f, 3.6f, 24.0f}) *
          glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(0, -1, 0, 0), glm::vec4(0, 0, 0, 1)));
  f.box(p.signWhite, plane, 2.6f, {26.0f, 0.35f, 4.0f});
  // The fin sits 10.5 m behind the middle of the 24 m fuselage, so the nose points to the area's
  // front.
  f.box(p.signBlue, plane + glm::vec2(0.0f, -10.5f), 3.0f, {0.4f, 5.0f, 3.0f});
  f.c.solid(f.at(plane), 0.0f, {4.0f, 5.0f, 24.0f}, f.yaw);
  // The wings get their own solid from 2.0 to 3.2 m, which leaves the space under them open beyond
  // the 4 m wide fuselage solid.
  f.c.solid(f.at(plane), 2.0f, {26.0f, 1.2f, 4.0f}, f.yaw);
}

void port(const Frame& f) {
  const WorldPalette& p = f.c.palette;
  f.ground(p.concrete);
  // Container stacks in rows.
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 6; ++col) {
      const glm::vec2 local{-f.half.x * 0.75f + static_cast<float>(col) * 6.5f,
                            -f.half.y * 0.45f + static_cast<float>(row) * 8.0f};
      // Keeps the right of the area free for the cranes at 0.45 and 0.8 of half.x. The test comes
      // before any pick, so a left-out stack uses up no random draws. With half.x = 20 the limit
      // is 4 and three columns remain: -15, -8.5 and -2.
      if (local.x > f.half.x * 0.2f) continue;
      const int height = 1 + f.c.pick(3);
      for (int level = 0; level < height; ++level) {
        // The 90 degree turn lays the 6.1 m side along x, which fits the 6.5 m column pitch.
        f.box(p.containers[static_cast<std::size_t>(f.c.pick(4))], local, static_cast<float>(level) * 2.6f,
              {2.5f, 2.55f, 6.1f}, 90.0f);
      }
      // One solid for the whole stack. It is not turned by 90 degrees, so its x and z sizes are
      // swapped against the container's.
      f.c.solid(f.at(local), 0.0f, {6.1f, 2.6f * static_cast<float>(height), 2.5f}, f.yaw);
    }
  }
  // Two gantry cranes at the quay (the area's back).
  for (const float x : {f.half.x * 0.45f, f.half.x * 0.8f}) {
    for (const float z : {-f.half.y * 0.8f, -f.half.y * 0.45f}) {
      f.solidBox(p.craneYellow, {x - 4.0f, z}, 0.0f, {0.8f, 24.0f, 0.8f});
      f.solidBox(p.craneYellow, {x + 4.0f, z}, 0.0f, {0.8f, 24.0f, 0.8f});
    }
    // Centred at 0.625 of half.y because that is midway between the legs at 0.8 and 0.45; its
    // underside meets their tops at 24 m.
    f.box(p.craneYellow, {x, -f.half.y * 0.625f}, 24.0f, {9.5f, 1.2f, f.half.y * 0.5f});
    // The boom runs from 7 m inside the back edge to 23 m beyond it, right across the ship, whose
    // hull lies 8 to 20 m out.
    f.box(p.craneYellow, {x, -f.half.y - 8.0f}, 22.0f, {1.6f, 1.6f, 30.0f});
  }
  // A ship at the quay.
  f.box(p.containers[1], {0.0f, -f.half.y - 14.0f}, -1.0f, {60.0f, 6.0f, 12.0f});
  // The hull starts at -1 m and is 6 m high, so its deck is at 5 m and both deck loads start
  // there.
  f.box(p.signWhite, {18.0f, -f.half.y - 14.0f}, 5.0f, {10.0f, 6.0f, 10.0f});
  f.box(p.containers[0], {-10.0f, -f.half.y - 14.0f}, 5.0f, {25.0f, 2.6f, 6.1f});
}

void barracks(const Frame& f, bool tents) {
  const WorldPalette& p = f.c.palette;
  f.ground(p.dirt);
  for (int i = 0; i < 3; ++i) {
    const glm::vec2 local{-f.half.x * 0.55f + static_cast<float>(i) * f.half.x * 0.55f, -f.half.y * 0.45f};
    if (tents) {
      f.tent(local, 0.0f);
      // The second row stands 9 m nearer the road; with tents 5 m long that leaves 4 m between the
      // rows.
      f.tent(local + glm::vec2(0.0f, 9.0f), 0.0f);
    } else {
      f.building(local, {f.half.x * 0.4f, 9.0f}, 4.0f, p.khaki, p.roofs[1], true);
    }
  }
  // A watchtower in one corner.
  const glm::vec2 corner{f.half.x - 5.0f, -f.half.y + 5.0f};
  for (const float x : {-1.5f, 1.5f}) {
    for (const float z : {-1.5f, 1.5f}) f.solidBox(p.wood, corner + glm::vec2(x, z), 0.0f, {0.3f, 7.0f, 0.3f});
  }
  f.box(p.wood, corner, 7.0f, {4.0f, 0.3f, 4.0f});
  // The parapet ends at 8.3 m and the roof starts at 9.2 m, which leaves a 0.9 m lookout slit.
  f.box(p.khaki, corner, 7.3f, {4.0f, 1.0f, 4.0f});
  f.box(p.roofs[1], corner, 9.2f, {4.6f, 0.3f, 4.6f});
  f.flagpole({0.0f, f.half.y * 0.2f});
  f.fence(1.0f, 8.0f);
}

void fuel(const Frame& f) {
  const WorldPalette& p = f.c.palette;
  f.ground(p.concrete);
  f.box(p.fuelRed, {0.0f, f.half.y * 0.15f}, 5.2f, {f.half.x * 1.3f, 0.7f, 10.0f});
  // The posts stand at 0.5 of half.x, inside the canopy's edge at 0.65, with the pumps between
  // them.
  for (const float x : {-f.half.x * 0.5f, f.half.x * 0.5f})
    f.solidBox(p.signWhite, {x, f.half.y * 0.15f}, 0.0f, {0.5f, 5.2f, 0.5f});
  for (const float x : {-f.half.x * 0.3f, 0.0f, f.half.x * 0.3f})
    f.solidBox(p.fuelRed, {x, f.half.y * 0.15f}, 0.0f, {0.9f, 1.6f, 0.6f});
  f.building({0.0f, -f.half.y * 0.55f}, {f.half.x * 0.9f, f.half.y * 0.5f}, 4.0f, p.walls[5], p.fuelRed, false);
  f.solidBox(p.fuelRed, {f.half.x - 2.0f, f.half.y - 2.0f}, 0.0f, {0.4f, 6.5f, 0.4f});
  f.box(p.signWhite, {f.half.x - 2.0f, f.half.y - 2.0f}, 6.5f, {2.6f, 2.0f, 0.3f});
}

void park(const Frame& f) {
  const WorldPalette& p = f.c.palette;
  f.ground(p.leavesLight);
  f.c.batch.add(p.water, *p.shapes.disc,
                placeAt({f.origin.x, 0.012f, f.origin.y}, 0.0f, {f.half.x * 0.8f, 0.01f, f.half.y * 0.6f}));
  for (int i = 0; i < 14; ++i) {
    // One full turn (2 pi) in 14 steps. Sine goes to x and cosine to z, so tree 0 stands at the
    // front.
    const float angle = static_cast<float>(i) / 14.0f * 6.2832f;
    const glm::vec2 local{std::sin(angle) * f.half.x * 0.75f, std::cos(angle) * f.half.y * 0.7f};
    f.tree(local, f.c.uniform(5.0f, 8.0f), i % 3 == 0);
  }
}

void village(const Frame& f) {
  const WorldPalette& p = f.c.palette;
  for (int i = 0; i < 5; ++i) {
    const glm::vec2 local{-f.half.x * 0.7f + static_cast<float>(i) * f.half.x * 0.35f,
                          (i % 2 == 0 ? -0.3f : -0.6f) * f.half.y};
    // Five houses use walls 0 to 4 and leave walls[5] to the chapel; the roofs repeat after three.
    f.building(local, {9.0f, 8.0f}, 5.0f, p.walls[static_cast<std::size_t>(i % 6)],
               p.roofs[static_cast<std::size_t>(i % 3)], true);
  }
  // A chapel with a tower.
  f.building({f.half.x * 0.6f, f.half.y * 0.25f}, {8.0f, 14.0f}, 7.0f, p.walls[5], p.roofs[2], true, 90.0f);
  // The chapel's 14 m side is turned along x, so its end wall is 7 m from its centre, and the
  // tower straddles that wall. The cone, 5 m high and centred at 17.5 m, starts at the tower's 15
  // m top.
  f.solidBox(p.walls[5], {f.half.x * 0.6f + 7.0f, f.half.y * 0.25f}, 0.0f, {4.0f, 15.0f, 4.0f});
  f.c.batch.add(p.roofs[2], *p.shapes.cone,
                placeAt({f.at({f.half.x * 0.6f + 7.0f, f.half.y * 0.25f}).x, 17.5f,
                         f.at({f.half.x * 0.6f + 7.0f, f.half.y * 0.25f}).y},
                        f.yaw + 45.0f, {5.4f, 5.0f, 5.4f}));
}

void quarry(const Frame& f) {
  const WorldPalette& p = f.c.palette;
  f.ground(p.dirt);
  for (int i = 0; i < 5; ++i) {
    const glm::vec2 local{-f.half.x * 0.6f + static_cast<float>(i) * f.half.x * 0.3f, -f.half.y * 0.5f};
    const float size = f.c.uniform(9.0f, 15.0f);
    // The centre is at half the hill's height, so its foot is at ground level.
    f.c.batch.add(i % 2 == 0 ? p.gravel : p.rock, *p.shapes.hill,
                  placeAt({f.at(local).x, size * 0.3f, f.at(local).y}, f.c.uniform(0.0f, 360.0f),
                          {size * 1.6f, size * 0.6f, size * 1.6f}));
    // Smaller than the hill: a size of 10 gives a hill 16 m wide and 6 m high with a solid 10 m
    // wide and 5 m high, so the outer slope has none.
    f.c.solid(f.at(local), 0.0f, {size, size * 0.5f, size}, f.yaw);
  }
  // A conveyor and a site office.
  f.box(p.darkMetal, {f.half.x * 0.4f, -f.half.y * 0.1f}, 4.0f, {2.0f, 0.6f, 18.0f}, 30.0f);
  f.solidBox(p.metal, {f.half.x * 0.4f, -f.half.y * 0.1f}, 0.0f, {0.5f, 4.0f, 0.5f});
  f.building({-f.half.x * 0.6f, f.half.y * 0.45f}, {8.0f, 5.0f}, 3.2f, p.craneYellow, p.roofs[1], false);
}

void lodge(const Frame& f) {
  const WorldPalette& p = f.c.palette;
  f.ground(p.gravel);
  f.building({0.0f, -f.half.y * 0.35f}, {f.half.x * 1.1f, f.half.y * 0.55f}, 7.0f, p.wood, p.roofs[0], true);
  // Stands inside the lodge's footprint and rises 5 m above its 7 m building height.
  f.solidBox(p.rock, {f.half.x * 0.45f, -f.half.y * 0.35f}, 0.0f, {1.5f, 12.0f, 1.5f});
  for (const float x : {-1.0f, 1.0f}) f.tree({x * f.half.x * 0.85f, f.half.y * 0.4f}, 9.0f, true);
}

void trailhead(const Frame& f) {
  const WorldPalette& p = f.c.palette;
  f.ground(p.gravel);
  // A wooden shelter, a signpost and a map board.
  for (const float x : {-2.0f, 2.0f}) {
    for (const float z : {-1.5f, 1.5f})
      f.solidBox(p.wood, glm::vec2(x, z - f.half.y * 0.3f), 0.0f, {0.25f, 2.6f, 0.25f});
  }
  // Centred at 3.0 m and 0.8 m high, so the roof starts at 2.6 m, where the four posts end.
  f.c.batch.add(
      p.roofs[0], *p.shapes.wedge,
      placeAt({f.at({0.0f, -f.half.y * 0.3f}).x, 3.0f, f.at({0.0f, -f.half.y * 0.3f}).y}, f.yaw, {5.0f, 0.8f, 4.0f}));
  f.solidBox(p.wood, {f.half.x * 0.5f, 0.0f}, 0.0f, {0.2f, 2.4f, 0.2f});
  f.box(p.signBlue, {f.half.x * 0.5f, 0.0f}, 1.6f, {1.8f, 0.6f, 0.1f}, 25.0f);
  f.box(p.signWhite, {-f.half.x * 0.5f, 0.0f}, 0.8f, {2.2f, 1.4f, 0.12f});
}

}  // namespace

void buildArea(BuildContext& context, const AreaData& area) {
  // The world x and z become the frame's 2D point; the height of the pose is not used.
  const Frame frame{
      context, {area.pose.position.x, area.pose.position.z}, area.pose.yawDegrees, area.sizeMetres * 0.5f};
  // There is no default, so a kind added without a case here builds nothing.
  switch (area.kind) {
    case AreaKind::Depot: depot(frame); break;
    case AreaKind::Station: station(frame); break;
    case AreaKind::Airport: airport(frame); break;
    case AreaKind::Port: port(frame); break;
    case AreaKind::Barracks: barracks(frame, false); break;
    case AreaKind::Camp: barracks(frame, true); break;
    case AreaKind::Fuel: fuel(frame); break;
    case AreaKind::Park: park(frame); break;
    case AreaKind::Village: village(frame); break;
    case AreaKind::Quarry: quarry(frame); break;
    case AreaKind::Lodge: lodge(frame); break;
    case AreaKind::Trailhead: trailhead(frame); break;
  }
}

}  // namespace bl::content::env_detail
