// The physics fixed step of a representative level world: 1 driven bus, 20 path-following traffic cars on kinematic
// bodies (each with a detection trigger), 200 static boxes and 30 static triggers, every object carrying a
// component with no-op event hooks, and scenery as the world builder lays it: 2000 upright boxes (trunks, posts)
// and 2000 camera-only boxes (crowns, lamp heads: no mask), fixed static colliders grouped on one object per 100 m
// cell. Measured in the same run on the same world:
//   bare_us   Bullet's own step (btDiscreteDynamicsWorld::stepSimulation) alone;
//   world_us  PhysicsWorld::onFixedStep: pending changes, pose sync in and out, the Bullet step, event collection
//             and dispatch to the components;
//   ratio     world_us / bare_us (the bar: at most 1.3).
// Arg 1 loads the bus as the log level does: three side walls on its roof, five logs as dynamic bodies between them
// and a catch trigger below the bed.
// Between measurements the engine runs a whole frame (the followers move, the bus drives), untimed; the iteration
// time reported is the mean of both kinds of step.

#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/paths/PathFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CollisionGroups.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehiclekit/VehicleBuilder.h"
#include "platform/vehiclekit/VehicleController.h"
#include "platform/vehiclekit/VehicleKit.h"

namespace {

class Listener : public bl::Component {
 public:
  void onTriggerEnter(const bl::Collider& /*other*/) override { ++events; }
  void onTriggerStay(const bl::Collider& /*other*/) override { ++events; }
  void onTriggerExit(const bl::Collider& /*other*/) override { ++events; }
  void onCollisionEnter(const bl::Collision& /*collision*/) override { ++events; }
  static inline std::uint64_t events = 0;
};

void loadTheBus(bl::Scene& scene, bl::GameObject& bus) {
  constexpr float kBed = 3.4f;
  const struct {
    glm::vec3 at;
    glm::vec3 size;
  } walls[] = {{{-1.25f, kBed + 0.6f, -0.5f}, {0.1f, 1.2f, 9.0f}},
               {{1.25f, kBed + 0.6f, -0.5f}, {0.1f, 1.2f, 9.0f}},
               {{0.0f, kBed + 0.6f, -5.0f}, {2.6f, 1.2f, 0.1f}}};
  for (const auto& w : walls) {
    bl::GameObject& wall = scene.createObject("wall", &bus.transform());
    wall.transform().setLocalPosition(w.at);
    wall.addComponent<bl::BoxCollider>(bl::BoxColliderSettings{.size = w.size});
  }
  constexpr bl::CollisionGroupMask kCargo = 1u << 12;
  bl::GameObject& catchVolume = scene.createObject("catch", &bus.transform());
  catchVolume.addComponent<bl::BoxCollider>(bl::BoxColliderSettings{
      .size = {8, 2.6f, 17}, .center = {0, 1.6f, 0}, .isTrigger = true, .filter = {.group = kCargo, .mask = kCargo}});
  catchVolume.addComponent<Listener>();
  for (int i = 0; i < 5; ++i) {
    const glm::vec3 local = i < 3 ? glm::vec3(-0.72f + 0.72f * static_cast<float>(i), kBed + 0.3f, -0.3f)
                                  : glm::vec3(-0.36f + 0.72f * static_cast<float>(i - 3), kBed + 0.9f, -0.3f);
    bl::GameObject& log = scene.createObject("log " + std::to_string(i));
    log.transform().setPosition(bus.transform().transformPoint(local));
    log.transform().setRotation(bus.transform().rotation());
    log.addComponent<bl::BoxCollider>(bl::BoxColliderSettings{
        .size = {0.6f, 0.6f, 7.4f}, .filter = {.group = kCargo | bl::collision_groups::kDebris}});
    log.addComponent<bl::Rigidbody>(bl::RigidbodySettings{.mass = 420.0f, .angularDrag = 0.2f, .friction = 0.9f});
    log.addComponent<Listener>();
  }
}

// North of the streets, where nothing moves: the scenery costs what the world spends on statics it never meets.
void buildScenery(bl::Scene& scene) {
  constexpr float kCell = 100.0f;
  std::map<std::pair<int, int>, bl::GameObject*> cells;
  auto cellAt = [&](float x, float z) -> bl::GameObject& {
    const std::pair<int, int> key{static_cast<int>(std::floor(x / kCell)), static_cast<int>(std::floor(z / kCell))};
    bl::GameObject*& cell = cells[key];
    if (cell == nullptr) cell = &scene.createObject("Solid Cell");
    return *cell;
  };
  for (int i = 0; i < 2000; ++i) {
    const float x = -480.0f + static_cast<float>(i % 80) * 12.0f;
    const float z = 220.0f + static_cast<float>(i / 80) * 10.0f;
    cellAt(x, z).addComponent<bl::BoxCollider>(
        bl::BoxColliderSettings{.size = {0.4f, 3.0f, 0.4f}, .center = {x, 1.5f, z}, .isFixed = true});
    cellAt(x, z).addComponent<bl::BoxCollider>(
        bl::BoxColliderSettings{.size = {2.4f, 2.4f, 2.4f},
                                .center = {x, 4.2f, z},
                                .filter = {.group = bl::collision_groups::kCameraOnly, .mask = 0},
                                .isFixed = true});
  }
}

void buildLevel(bl::Scene& scene, bool loaded) {
  bl::GameObject& ground = scene.createObject("ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<bl::BoxCollider>(bl::BoxColliderSettings{.size = {1000, 1, 1000}});
  ground.addComponent<Listener>();

  // 200 buildings on a grid between the streets.
  for (int i = 0; i < 200; ++i) {
    const float x = -210.0f + static_cast<float>(i % 15) * 30.0f;
    const float z = -210.0f + static_cast<float>(i / 15) * 30.0f + 15.0f;
    bl::GameObject& building = scene.createObject("building " + std::to_string(i));
    building.transform().setPosition({x + 15.0f, 5.0f, z});
    building.addComponent<bl::BoxCollider>(bl::BoxColliderSettings{.size = {10, 10, 10}});
    building.addComponent<Listener>();
  }

  // 20 traffic loops, each with a car; 30 trigger pads on the loops (bays, checkpoints, crossings).
  int pads = 0;
  for (int i = 0; i < 20; ++i) {
    const float cx = -180.0f + static_cast<float>(i % 5) * 90.0f;
    const float cz = -150.0f + static_cast<float>(i / 5) * 90.0f;
    bl::GameObject& loop = scene.createObject("loop " + std::to_string(i));
    loop.transform().setPosition({cx, 0.6f, cz});
    auto& path = loop.addComponent<bl::WaypointPath>(
        bl::WaypointPathSettings{{{0, 0, 0}, {30, 0, 0}, {30, 0, 30}, {0, 0, 30}}, true});
    bl::GameObject& car = scene.createObject("traffic " + std::to_string(i));
    car.transform().setPosition({cx, 0.6f, cz});
    car.addComponent<bl::BoxCollider>(bl::BoxColliderSettings{.size = {1.8f, 1.2f, 4.2f}});
    car.addComponent<bl::Rigidbody>(bl::RigidbodySettings{.mass = 1200, .isKinematic = true});
    car.addComponent<bl::PathFollower>(bl::PathFollowerSettings{.speed = 8.0f}).setPath(&path);
    car.addComponent<Listener>();
    bl::GameObject& zone = scene.createObject("zone", &car.transform());
    zone.transform().setLocalPosition({0, 0, 5});
    zone.addComponent<bl::BoxCollider>(bl::BoxColliderSettings{.size = {3, 2, 6}, .isTrigger = true});
    zone.addComponent<Listener>();
    for (int k = 0; k < (i < 10 ? 2 : 1) && pads < 30; ++k, ++pads) {
      bl::GameObject& pad = scene.createObject("pad " + std::to_string(pads));
      pad.transform().setPosition({cx + (k == 0 ? 15.0f : 30.0f), 1.0f, cz + (k == 0 ? 0.0f : 15.0f)});
      pad.addComponent<bl::BoxCollider>(bl::BoxColliderSettings{.size = {4, 2, 4}, .isTrigger = true});
      pad.addComponent<Listener>();
    }
  }

  buildScenery(scene);

  bl::GameObject& bus = bl::buildVehicle(scene, {.name = "Bus", .position = {0, 0, -240}, .headingDegrees = 90});
  bus.addComponent<Listener>();
  if (loaded) loadTheBus(scene, bus);
  bus.getComponent<bl::VehicleController>()->setInput({.throttle = 0.5f, .steer = 0.25f});
}

void BM_PhysicsFixedStep(benchmark::State& state) {
  Listener::events = 0;  // per run: each argument builds a world of its own
  bl::Engine engine;
  bl::PhysicsWorld world;
  bl::VehicleKit kit;
  engine.addSystem(world);
  engine.services().provide<bl::PhysicsWorld>(&world);
  engine.services().provide<bl::VehicleKit>(&kit);
  const bool loaded = state.range(0) == 1;
  engine.scenes().registerScene({"Level", 0, [loaded](bl::Scene& s) -> bl::Status {
                                   buildLevel(s, loaded);
                                   return {};
                                 }});
  if (!engine.scenes().loadSceneNow("Level").ok()) {
    state.SkipWithError("level did not load");
    return;
  }
  for (int i = 0; i < 100; ++i) engine.tick(0.02f);  // settle: the bus on its springs, traffic under way

  using Clock = std::chrono::steady_clock;
  double bareSeconds = 0.0;
  double worldSeconds = 0.0;
  std::int64_t samples = 0;
  bool bare = false;
  for (auto _ : state) {
    // One whole frame with one fixed step moves everything on (the followers move after it); then, alternately, a
    // bare Bullet step of the world (its bodies first moved to where their Transforms now are, untimed) or the
    // world's whole fixed step, which does that moving itself.
    engine.tick(0.02f);
    bare = !bare;
    if (bare) {
      world.prepareBulletOnlyStep(0.02f);
      const auto t0 = Clock::now();
      world.stepBulletOnly(0.02f);
      const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
      bareSeconds += seconds;
      state.SetIterationTime(seconds);
    } else {
      const auto t0 = Clock::now();
      world.onFixedStep(engine, 0.02f);
      const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
      worldSeconds += seconds;
      ++samples;
      state.SetIterationTime(seconds);
    }
  }
  const double n = static_cast<double>(samples);
  state.counters["bare_us"] = bareSeconds / n * 1e6;
  state.counters["world_us"] = worldSeconds / n * 1e6;
  state.counters["ratio"] = worldSeconds / bareSeconds;
  state.counters["trigger_pairs"] = static_cast<double>(world.triggerPairCount());
  state.counters["contact_pairs"] = static_cast<double>(world.contactPairCount());
  state.counters["events_per_step"] = static_cast<double>(Listener::events) / static_cast<double>(world.stepCount());
  benchmark::DoNotOptimize(Listener::events);
}
BENCHMARK(BM_PhysicsFixedStep)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
