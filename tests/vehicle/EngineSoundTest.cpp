// Engine sounds swell with speed and fade when the vehicle stands.

#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioSource.h"
#include "tests/support/PhysicsFixture.h"
#include "vehicle/BusEngineSoundHandler.h"

namespace bl::test {
namespace {

class EngineSoundTest : public PhysicsFixture {
 protected:
  std::shared_ptr<const AudioClip> clip = std::make_shared<AudioClip>("engine", 8000, std::vector<float>(8000, 0.0f));

  // The world dies before the engine, which belongs to the base fixture.
  void TearDown() override {
    PhysicsFixture::TearDown();
    engine.removeSystem(world);
  }

  // A vehicle gliding at `speed` along +X with its engine sound at `volume`.
  BusEngineSoundHandler& vehicle(float speed, float volume) {
    GameObject& bus = makeBox("Bus", {0, 5, 0}, {.mass = 1000.0f, .useGravity = false, .angularDrag = 0.0f});
    bus.getComponent<Rigidbody>()->setVelocity({speed, 0, 0});
    AudioSource& sound = bus.addComponent<AudioSource>();
    sound.setClip(clip);
    sound.setVolume(volume);
    BusEngineSoundHandler& handler = bus.addComponent<BusEngineSoundHandler>();
    handler.busEngineSound = sound;
    return handler;
  }
};

TEST_F(EngineSoundTest, VolumeRisesSlowlyAboveFiveAndFallsQuicklyOtherwise) {
  struct Case {
    float speed;
    float startVolume;
    double seconds;
    float volume;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 0.5, 0.5f},  {0.0f, 1.0f, 1.0, 0.0f}, {6.0f, 0.0f, 50.0, 0.5f},
      {6.0f, 0.99f, 5.0, 1.0f}, {5.0f, 1.0f, 0.5, 0.5f},  // exactly 5 counts as slow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed) + " for " + std::to_string(c.seconds) + " s");
    loadScene("physics", [](Scene&) {});
    BusEngineSoundHandler& handler = vehicle(c.speed, c.startVolume);
    runFor(c.seconds);
    EXPECT_NEAR(handler.busEngineSound->volume(), c.volume, 0.02f);
    EXPECT_NEAR(handler.speed, c.speed, 0.01f);
  }
}

}  // namespace
}  // namespace bl::test
