#pragma once
// ParticleSystem: cheap camera-facing particles (rain, dust, a water splash, an explosion). Game code plays, stops
// and bursts them in every mode; only the renderer advances them, so headless runs spend nothing on particles and
// never see one alive. Particles live in world space; the pool is allocated once, at construction.
// A system with followMainCamera emits around the main camera instead of its own object (rain).

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/MeshRenderer.h"

namespace bl {

enum class EmitterShape { Point, Sphere, Box };

struct ParticleSettings {
  int maxParticles = 256;
  float emissionRate = 20.0f;  // per second while playing
  int burst = 0;               // emitted at once when play() starts
  bool looping = true;
  float durationSeconds = 1.0f;  // emission time of a system that does not loop
  bool playOnEnable = true;
  glm::vec2 lifetimeSeconds{1.0f, 2.0f};  // random in [x, y]
  glm::vec2 speed{1.0f, 2.0f};            // metres per second, random in [x, y]
  glm::vec3 direction{0.0f, 1.0f, 0.0f};  // world space
  float spreadDegrees = 25.0f;            // half-angle of the cone around direction
  glm::vec3 gravity{0.0f, 0.0f, 0.0f};    // metres per second squared
  float drag = 0.0f;                      // share of speed lost per second
  EmitterShape shape = EmitterShape::Point;
  glm::vec3 shapeSize{0.0f};  // sphere: radius in x; box: full size
  glm::vec3 offset{0.0f};     // from the emitter's position, world space
  float startSize = 0.2f;     // metres
  float endSize = 0.4f;
  glm::vec4 startColour{1.0f};
  glm::vec4 endColour{1.0f, 1.0f, 1.0f, 0.0f};
  float stretch = 0.0f;  // streak length in seconds of travel (rain); 0 draws round puffs
  bool followMainCamera = false;
  std::uint32_t layers = kDefaultLayer;
  std::uint32_t seed = 1;  // the system's stream of the engine's random source (Random::derivedSeed)

  static ParticleSettings rain();
  static ParticleSettings dust();
  static ParticleSettings waterSplash();
  static ParticleSettings explosion();
};

struct Particle {
  glm::vec3 position;
  glm::vec3 velocity;
  float age;
  float lifetime;
};

class ParticleSystem : public Component {
 public:
  explicit ParticleSystem(ParticleSettings settings = {});

  ParticleSettings& settings() { return settings_; }
  const ParticleSettings& settings() const { return settings_; }

  // Starts emitting (and bursts). A system that does not loop stops emitting after its duration.
  void play();
  // Stops emitting; live particles finish their lives.
  void stop();
  // Removes every live particle.
  void clear();
  // Queues n particles for the next step.
  void emit(int count);
  bool isPlaying() const { return playing_; }
  // Playing, or particles still alive.
  bool isAlive() const { return playing_ || !particles_.empty() || pendingEmits_ > 0; }
  const std::vector<Particle>& particles() const { return particles_; }

  // Renderer only: advances by `seconds` with the emitter at `origin`; emissionScale thins the emission (quality).
  void simulate(float seconds, const glm::vec3& origin, float emissionScale);

  // The copy starts with an empty pool, as a new system does.
  std::unique_ptr<Component> clone() const override { return std::make_unique<ParticleSystem>(settings_); }

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderWorld;
  float random01();
  glm::vec3 randomDirection();
  void spawn(const glm::vec3& origin);

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  std::uint32_t rng_;
  bool playing_ = false;
  float playedSeconds_ = 0.0f;
  float emitDebt_ = 0.0f;
  int pendingEmits_ = 0;
  std::size_t slot_ = static_cast<std::size_t>(-1);
};

}  // namespace bl
