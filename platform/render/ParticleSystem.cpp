/*
 * Emits and moves particles on the CPU, with ready-made settings for a few effects. Starting,
 * bursting and emitting only change flags and counters; particles appear and move when simulate()
 * runs, which first ages the live ones, then spawns queued ones, then adds the continuous
 * emission. The pool limit is checked at each spawn, and requests beyond it are dropped, not kept
 * for later. Random values come from one private stream, so reordering the draws changes the look
 * of a given seed.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/RenderWorld.h"

namespace bl {

// At 1500 drops a second living at most 0.9 s, about 1350 are alive at once, which fits the pool
// of 1800. There is no gravity, so drops keep their starting speed.
ParticleSettings ParticleSettings::rain() {
  return {.maxParticles = 1800,
          .emissionRate = 1500.0f,
          .lifetimeSeconds = {0.7f, 0.9f},
          .speed = {16.0f, 20.0f},
          .direction = {0.08f, -1.0f, 0.05f},
          .spreadDegrees = 3.0f,
          .shape = EmitterShape::Box,
          .shapeSize = {36.0f, 2.0f, 36.0f},
          .offset = {0.0f, 12.0f, 6.0f},
          .startSize = 0.025f,
          .endSize = 0.025f,
          .startColour = {0.78f, 0.82f, 0.9f, 0.45f},
          .endColour = {0.78f, 0.82f, 0.9f, 0.45f},
          .stretch = 0.03f,
          .followMainCamera = true};
}

ParticleSettings ParticleSettings::dust() {
  return {.maxParticles = 96,
          .emissionRate = 24.0f,
          .lifetimeSeconds = {0.8f, 1.4f},
          .speed = {0.4f, 1.2f},
          .direction = {0.0f, 1.0f, 0.0f},
          .spreadDegrees = 60.0f,
          .gravity = {0.0f, 0.3f, 0.0f},
          .drag = 1.0f,
          .shape = EmitterShape::Sphere,
          .shapeSize = {0.4f, 0.0f, 0.0f},
          .startSize = 0.35f,
          .endSize = 1.2f,
          .startColour = {0.74f, 0.66f, 0.52f, 0.55f},
          .endColour = {0.80f, 0.74f, 0.62f, 0.0f}};
}

// All 90 droplets come from the burst, and the short duration only limits how long the system
// counts as playing. A second play() while they all live finds room for 38 more.
ParticleSettings ParticleSettings::waterSplash() {
  return {.maxParticles = 128,
          .emissionRate = 0.0f,
          .burst = 90,
          .looping = false,
          .durationSeconds = 0.1f,
          .lifetimeSeconds = {0.6f, 1.1f},
          .speed = {3.0f, 6.5f},
          .direction = {0.0f, 1.0f, 0.0f},
          .spreadDegrees = 35.0f,
          .gravity = {0.0f, -9.81f, 0.0f},
          .shape = EmitterShape::Sphere,
          .shapeSize = {0.6f, 0.0f, 0.0f},
          .startSize = 0.18f,
          .endSize = 0.08f,
          .startColour = {0.80f, 0.90f, 1.0f, 0.8f},
          .endColour = {0.85f, 0.95f, 1.0f, 0.0f}};
}

// A spread of 90 degrees around +Y fills the upper hemisphere, and the strong drag makes the fast
// start die down quickly.
ParticleSettings ParticleSettings::explosion() {
  return {.maxParticles = 160,
          .emissionRate = 0.0f,
          .burst = 140,
          .looping = false,
          .durationSeconds = 0.1f,
          .lifetimeSeconds = {0.5f, 1.2f},
          .speed = {4.0f, 11.0f},
          .direction = {0.0f, 1.0f, 0.0f},
          .spreadDegrees = 90.0f,
          .gravity = {0.0f, -2.0f, 0.0f},
          .drag = 2.5f,
          .shape = EmitterShape::Sphere,
          .shapeSize = {0.5f, 0.0f, 0.0f},
          .startSize = 0.6f,
          .endSize = 2.2f,
          .startColour = {1.0f, 0.72f, 0.25f, 0.95f},
          .endColour = {0.25f, 0.22f, 0.20f, 0.0f}};
}

// A zero seed is replaced because xorshift maps 0 to 0 and would return 0 forever. The limit is
// raised to at least 1 before the pool is reserved.
ParticleSystem::ParticleSystem(ParticleSettings settings)
    : settings_(settings), rng_(settings.seed == 0 ? 0x9e3779b9u : settings.seed) {
  settings_.maxParticles = std::max(settings_.maxParticles, 1);
  particles_.reserve(static_cast<std::size_t>(settings_.maxParticles));
}

void ParticleSystem::play() {
  playing_ = true;
  playedSeconds_ = 0.0f;
  emitDebt_ = 0.0f;
  // Added, not assigned: calling play() twice before the next step queues two bursts.
  pendingEmits_ += settings_.burst;
}

// Particles already queued still spawn at the next step, since the queue is drained whether or not
// the system plays.
void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() {
  particles_.clear();
  // Queued particles go too, but a playing system carries on emitting.
  pendingEmits_ = 0;
}

void ParticleSystem::emit(int count) { pendingEmits_ += std::max(count, 0); }

float ParticleSystem::random01() {
  // xorshift32: the particles' own stream, so that drawing never moves the game's random sequence.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

glm::vec3 ParticleSystem::randomDirection() {
  const glm::vec3 axis =
      glm::length(settings_.direction) > 1e-6f ? glm::normalize(settings_.direction) : glm::vec3(0.0f, 1.0f, 0.0f);
  const float spread = glm::radians(std::clamp(settings_.spreadDegrees, 0.0f, 180.0f));
  // Drawing the cosine evenly, not the angle, spreads directions evenly over the cap instead of
  // crowding them at the axis. With a 60 degree spread, a draw of 0.5 gives a cosine of 0.75,
  // about 41 degrees.
  const float cosTheta = 1.0f - random01() * (1.0f - std::cos(spread));
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = 2.0f * std::numbers::pi_v<float> * random01();
  // A helper nearly parallel to the axis would make the cross product vanish and its normalisation
  // fail, so steep axes such as the rain's use X.
  const glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(helper, axis));
  const glm::vec3 v = glm::cross(axis, u);
  return axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;
}

void ParticleSystem::spawn(const glm::vec3& origin) {
  if (particles_.size() >= static_cast<std::size_t>(settings_.maxParticles)) return;
  glm::vec3 position = origin + settings_.offset;
  switch (settings_.shape) {
    case EmitterShape::Point: break;
    case EmitterShape::Sphere: {
      glm::vec3 p;
      // Points of the cube outside the unit ball are drawn again, which fills the ball evenly;
      // about half of the tries succeed.
      do {
        p = glm::vec3(random01(), random01(), random01()) * 2.0f - 1.0f;
      } while (glm::dot(p, p) > 1.0f);
      position += p * settings_.shapeSize.x;
      break;
    }
    case EmitterShape::Box:
      position += (glm::vec3(random01(), random01(), random01()) - 0.5f) * settings_.shapeSize;
      break;
  }
  const float speed = settings_.speed.x + (settings_.speed.y - settings_.speed.x) * random01();
  const float lifetime = std::max(
      settings_.lifetimeSeconds.x + (settings_.lifetimeSeconds.y - settings_.lifetimeSeconds.x) * random01(), 1e-3f);
  particles_.push_back({position, randomDirection() * speed, 0.0f, lifetime});
}

void ParticleSystem::simulate(float seconds, const glm::vec3& origin, float emissionScale) {
  seconds = std::max(seconds, 0.0f);
  // Age and move; the dead are swapped out (order does not matter for puffs that blend softly).
  const float dragFactor = std::max(0.0f, 1.0f - settings_.drag * seconds);
  // The index stays put after a swap, so the particle moved in from the back is still aged and
  // moved in this step.
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    // Clamping the factor at 0 stops a particle on a long step instead of reversing it: with drag
    // 2.5, 0.1 s keeps 75% of the velocity and 0.4 s or more keeps none.
    p.velocity = (p.velocity + settings_.gravity * seconds) * dragFactor;
    p.position += p.velocity * seconds;
    ++i;
  }
  // Runs before the playing test, so emit() works on a stopped system. New particles start at age
  // 0 and first move in the next step.
  for (; pendingEmits_ > 0; --pendingEmits_) spawn(origin);
  if (!playing_) return;
  // The fraction carries over between steps: 24 a second at 60 steps a second adds 0.4 each time,
  // so the third step spawns one and keeps 0.2.
  emitDebt_ += settings_.emissionRate * std::clamp(emissionScale, 0.0f, 1.0f) * seconds;
  while (emitDebt_ >= 1.0f) {
    spawn(origin);
    emitDebt_ -= 1.0f;
  }
  playedSeconds_ += seconds;
  // Tested last, so the step that reaches the duration still emits its full share.
  if (!settings_.looping && playedSeconds_ >= settings_.durationSeconds) playing_ = false;
}

void ParticleSystem::onCreate() {
  // From the game's seed, so that --seed reaches the particles too; xorshift must not start from 0.
  const std::uint32_t seed = engine().random().derivedSeed(settings_.seed);
  // Replaces the state set by the constructor, so draws made after creation follow the engine's
  // seed.
  rng_ = seed == 0 ? 0x9e3779b9u : seed;
}

void ParticleSystem::onEnable() {
  if (settings_.playOnEnable) play();
  if (RenderWorld* world = RenderWorld::of(engine())) world->add(*this);
}

void ParticleSystem::onDisable() {
  playing_ = false;
  // Dropping the queue as well keeps an unspent burst from adding to the one play() queues when
  // the system is enabled again.
  clear();
  if (RenderWorld* world = RenderWorld::of(engine())) world->remove(*this);
}

}  // namespace bl
