/*
 * Steps particle systems by hand and checks emission, ageing, stopping and seeding without a
 * renderer. The tests create a system on a fresh object, call simulate() with a chosen time step,
 * then read the live particles and the playing and alive states. Time passes for the particles
 * through those calls, so the results do not depend on a running frame loop.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

namespace bl {
namespace {

class ParticleSystemTest : public test::EngineFixture {
 protected:
  ParticleSystem& make(ParticleSettings settings) {
    return engine.createObject("Effect").addComponent<ParticleSystem>(settings);
  }
  // Runs equal steps at full emission, the 1.0f. A step of zero seconds is useful too: it releases
  // a burst without ageing it.
  static void step(ParticleSystem& system, float seconds, int steps = 1) {
    for (int i = 0; i < steps; ++i) system.simulate(seconds, glm::vec3(0.0f), 1.0f);
  }
};

TEST_F(ParticleSystemTest, ABurstEmitsAtOnceAndDiesAfterItsLifetime) {
  ParticleSystem& splash = make(ParticleSettings::waterSplash());
  EXPECT_TRUE(splash.isPlaying()) << "plays when enabled";
  step(splash, 0.0f);
  EXPECT_EQ(splash.particles().size(), 90u);
  step(splash, 0.2f);
  EXPECT_FALSE(splash.isPlaying()) << "a splash does not loop";
  // Twelve steps of 0.1 s bring the total to 1.4 s, by which time the whole splash must have died.
  step(splash, 0.1f, 12);
  EXPECT_TRUE(splash.particles().empty());
  EXPECT_FALSE(splash.isAlive());
}

TEST_F(ParticleSystemTest, EmissionFollowsTheRateIsCappedAndThinnedByQuality) {
  // Lifetimes of 10 s outlast the one second simulated, so no particle dies and the live count
  // equals the number emitted: 100 per second for 10 x 0.1 s gives 100, and half of that at
  // quality 0.5. The tolerance of 1 absorbs rounding in the summed steps.
  ParticleSettings settings{.maxParticles = 1000, .emissionRate = 100.0f, .lifetimeSeconds = {10.0f, 10.0f}};
  ParticleSystem& full = make(settings);
  ParticleSystem& thin = make(settings);
  for (int i = 0; i < 10; ++i) {
    full.simulate(0.1f, glm::vec3(0.0f), 1.0f);
    thin.simulate(0.1f, glm::vec3(0.0f), 0.5f);
  }
  EXPECT_NEAR(static_cast<double>(full.particles().size()), 100.0, 1.0);
  EXPECT_NEAR(static_cast<double>(thin.particles().size()), 50.0, 1.0);

  ParticleSystem& capped = make({.maxParticles = 20, .emissionRate = 1000.0f, .lifetimeSeconds = {10.0f, 10.0f}});
  // The rate asks for 500 particles in this half second, but maxParticles holds the count at 20.
  step(capped, 0.5f);
  EXPECT_EQ(capped.particles().size(), 20u);
  EXPECT_EQ(capped.particles().capacity(), 20u) << "the pool is allocated once";
}

TEST_F(ParticleSystemTest, StopEndsEmissionButLetsLiveParticlesFinish) {
  ParticleSystem& dust = make(ParticleSettings::dust());
  step(dust, 0.1f, 5);
  const std::size_t alive = dust.particles().size();
  ASSERT_GT(alive, 0u);
  dust.stop();
  // A short step first: the count may fall but not rise, and the system still counts as alive
  // although it has stopped emitting.
  step(dust, 0.05f);
  EXPECT_LE(dust.particles().size(), alive);
  EXPECT_TRUE(dust.isAlive());
  step(dust, 0.1f, 20);
  EXPECT_FALSE(dust.isAlive());
}

TEST_F(ParticleSystemTest, ParticlesMoveWithGravityAndTheSameSeedGivesTheSameParticles) {
  // With zero start speed, gravity alone gives the velocity: three steps of 0.1 s at -10 make
  // about -3, and the bound of -2.9 leaves room for rounding.
  const ParticleSettings settings{
      .emissionRate = 0.0f, .burst = 5, .speed = {0.0f, 0.0f}, .gravity = {0.0f, -10.0f, 0.0f}, .seed = 7};
  ParticleSystem& a = make(settings);
  ParticleSystem& b = make(settings);
  step(a, 0.0f);
  step(b, 0.0f);
  step(a, 0.1f, 3);
  step(b, 0.1f, 3);
  ASSERT_EQ(a.particles().size(), b.particles().size());
  for (std::size_t i = 0; i < a.particles().size(); ++i) {
    EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    EXPECT_LT(a.particles()[i].velocity.y, -2.9f);
  }
}

TEST_F(ParticleSystemTest, DisablingClearsTheParticles) {
  ParticleSystem& rain = make(ParticleSettings::rain());
  step(rain, 0.1f);
  ASSERT_FALSE(rain.particles().empty());
  // No step runs between this call and the checks, so deactivating the object must clear the pool
  // at once.
  rain.gameObject().setActive(false);
  EXPECT_TRUE(rain.particles().empty());
  EXPECT_FALSE(rain.isPlaying());
  rain.gameObject().setActive(true);
  EXPECT_TRUE(rain.isPlaying()) << "plays again when activated (the rain of a rainy level)";
}

// The particles draw from a stream of the game's seed: one seed repeats a splash, another moves it.
TEST_F(ParticleSystemTest, TheGameSeedChoosesWhereParticlesGo) {
  auto splashWithSeed = [this](std::uint32_t gameSeed) {
    // Seeding comes before the system is created, so its random draws cannot depend on what the
    // previous call used up.
    engine.random().seed(gameSeed);
    ParticleSystem& splash = make(ParticleSettings::waterSplash());
    step(splash, 0.1f);
    std::vector<glm::vec3> positions;
    for (const Particle& particle : splash.particles()) positions.push_back(particle.position);
    return positions;
  };
  const std::vector<glm::vec3> first = splashWithSeed(1);
  ASSERT_FALSE(first.empty());
  // Positions are compared exactly. The earlier splash still exists in the engine at this point,
  // so its presence must not alter the new one's draws.
  EXPECT_TRUE(splashWithSeed(1) == first) << "the same seed, the same splash";
  EXPECT_FALSE(splashWithSeed(2) == first) << "another seed, another splash";
}

}  // namespace
}  // namespace bl
