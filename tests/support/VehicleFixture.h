#pragma once
// A physics fixture with the vehicle kit provided, a long flat ground and helpers that drive a vehicle by frames.

#include <functional>

#include "platform/vehiclekit/VehicleBuilder.h"
#include "platform/vehiclekit/VehicleController.h"
#include "platform/vehiclekit/VehicleKit.h"
#include "tests/support/PhysicsFixture.h"

namespace bl::test {

class VehicleFixture : public PhysicsFixture {
 protected:
  VehicleKit kit;
  std::vector<float> published;

  void SetUp() override {
    PhysicsFixture::SetUp();
    engine.services().provide<VehicleKit>(&kit);
    kit.setSpeedSink([this](float kmh) { published.push_back(kmh); });
  }

  GameObject& makeBus(const glm::vec3& position = {0, 0, 0}, float heading = 0.0f, const std::string& name = "Bus") {
    return buildVehicle(engine.activeScene(), {.name = name, .position = position, .headingDegrees = heading});
  }
  GameObject& makeCar(const glm::vec3& position = {0, 0, 0}, float heading = 0.0f) {
    return buildVehicle(engine.activeScene(), {.name = "Car",
                                               .tuning = VehicleTuning::car(),
                                               .shape = VehicleShape::car(),
                                               .position = position,
                                               .headingDegrees = heading});
  }

  // Runs frames until done() or the limit; returns the game seconds taken (the limit if never done).
  double runUntil(const std::function<bool()>& done, double limitSeconds) {
    const double start = engine.time().time();
    while (engine.time().time() - start < limitSeconds) {
      runFrames(1);
      if (done()) return engine.time().time() - start;
    }
    return limitSeconds;
  }
};

}  // namespace bl::test
