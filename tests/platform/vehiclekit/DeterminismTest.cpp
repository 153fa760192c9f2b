// The same drive in two fresh worlds ends in exactly the same state: the physics layer adds no order-dependent or
// time-dependent behaviour of its own (events go out in collider creation order).

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/paths/PathFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehiclekit/VehicleBuilder.h"
#include "platform/vehiclekit/VehicleController.h"
#include "platform/vehiclekit/VehicleKit.h"
#include "tests/support/PhysicsFixture.h"

namespace bl {
namespace {

// Runs one scripted drive twice in separately built worlds and requires both runs to agree bit for
// bit. A run builds its own engine, physics world and scene, feeds in controls computed from the
// frame number, and gathers the end poses of the bus and the car. Trigger events are logged while
// the engine ticks, so their order is compared as well as the final state.
struct Outcome {
  std::vector<float> numbers;
  std::vector<std::string> events;
};

Outcome drive() {
  Outcome out;
  Engine engine;
  PhysicsWorld world;
  VehicleKit kit;
  engine.addSystem(world);
  engine.services().provide<PhysicsWorld>(&world);
  engine.services().provide<VehicleKit>(&kit);
  engine.scenes().registerScene(
      {"S", 0, [&out](Scene& s) -> Status {
         GameObject& ground = s.createObject("ground");
         ground.transform().setPosition({0, -0.5f, 0});
         ground.addComponent<BoxCollider>(BoxColliderSettings{.size = {500, 1, 500}});
         for (int i = 0; i < 6; ++i) {
           GameObject& pad = s.createObject("pad " + std::to_string(i));
           // The centres fall at x = -15, -9, -3, 3, 9 and 15 on z = 30, the line of the path's
           // first side, so the car's route crosses them.
           pad.transform().setPosition({static_cast<float>(i) * 6.0f - 15.0f, 1, 30});
           pad.addComponent<BoxCollider>(BoxColliderSettings{.size = {4, 2, 4}, .isTrigger = true});
           pad.addComponent<test::EventLog>(out.events, pad.name());
         }
         GameObject& path = s.createObject("path");
         auto& p = path.addComponent<WaypointPath>(
             WaypointPathSettings{{{-20, 1, 30}, {20, 1, 30}, {20, 1, 40}, {-20, 1, 40}}, true});
         GameObject& car = s.createObject("car");
         car.transform().setPosition({-20, 1, 30});
         car.addComponent<BoxCollider>(BoxColliderSettings{.size = {1.8f, 1.2f, 4}});
         car.addComponent<Rigidbody>(RigidbodySettings{.mass = 1000, .isKinematic = true});
         car.addComponent<PathFollower>(PathFollowerSettings{.speed = 6}).setPath(&p);
         buildVehicle(s, {.name = "Bus", .position = {0, 0, 0}});
         return {};
       }});
  EXPECT_TRUE(engine.scenes().loadSceneNow("S").ok());
  auto& vc = *engine.find("Bus")->getComponent<VehicleController>();
  for (int frame = 0; frame < 60 * 20; ++frame) {
    // Taking time from the frame index gives both runs identical inputs. Frame 720 gives t = 12,
    // where the throttle flips from 0.8 to -0.5.
    const float t = static_cast<float>(frame) / 60.0f;
    vc.setInput({.throttle = t < 12 ? 0.8f : -0.5f, .steer = std::sin(t * 0.7f)});
    engine.tick(1.0f / 60.0f);
  }
  for (const char* name : {"Bus", "car"}) {
    const Transform& t = engine.find(name)->transform();
    for (float v : {t.position().x, t.position().y, t.position().z, t.rotation().x, t.rotation().y, t.rotation().z,
                    t.rotation().w}) {
      out.numbers.push_back(v);
    }
  }
  // Locals are destroyed in reverse order, so kit and world go before engine; unloading here takes
  // the scene down while both still exist.
  engine.scenes().unloadAll();
  return out;
}

TEST(DeterminismTest, TheSameDriveTwiceEndsInTheSameState) {
  const Outcome first = drive();
  const Outcome second = drive();
  ASSERT_EQ(first.numbers.size(), second.numbers.size());
  // A bitwise comparison allows no tolerance: even 0.0 against -0.0 fails. The size check above
  // must come first, because memcmp reads first's length from both buffers.
  EXPECT_EQ(std::memcmp(first.numbers.data(), second.numbers.data(), first.numbers.size() * sizeof(float)), 0);
  EXPECT_EQ(first.events, second.events);
  // Two empty logs would also compare equal, so this proves the drive really produced events.
  EXPECT_FALSE(first.events.empty());
}

}  // namespace
}  // namespace bl
