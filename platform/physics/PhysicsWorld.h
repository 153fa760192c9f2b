#pragma once
// PhysicsWorld: the Bullet world as an engine system and service.
//
//   PhysicsWorld world;
//   engine.addSystem(world);
//   engine.services().provide<PhysicsWorld>(&world);
//
// Each fixed step (Engine.h, after the components' onFixedUpdate) it:
//   1. applies pending changes: colliders, bodies and wheels enabled since the last step, shape changes, and the
//      Transforms of kinematic bodies and static colliders (the bodies follow them);
//   2. steps Bullet once by the engine's fixed step (0.02 s of game time);
//   3. writes dynamic bodies' poses to their Transforms (interpolated for rendering, see Rigidbody.h);
//   4. collects trigger enter / stay / exit and contact enter events into a buffer, then dispatches them: for a pair
//      of colliders A and B, A's object and the object of A's body (when it is another one) receive the event with B
//      as the other collider, and B's side likewise with A. Events go to enabled components of active objects;
//      an event whose collider was disabled by an earlier call of the same dispatch is dropped.
// Event order is deterministic (by collider creation order), exits first, then enters, then stays, then contacts.
// Main thread only. The world must outlive the engine's scenes, or be destroyed before them: its destructor takes
// every body and collider out of the simulation (they become inert).

#include <cstdint>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/CollisionGroups.h"

namespace bl {

class Collider;
class Rigidbody;
class WheelCollider;

namespace physics_detail {
struct WorldState;
}

struct PhysicsSettings {
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  int solverIterations = 10;
};

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  const Collider* collider = nullptr;  // valid during the frame
  Rigidbody* rigidbody = nullptr;
};

struct RaycastOptions {
  CollisionGroupMask mask = collision_groups::kAll;
  bool hitTriggers = false;
  // Colliders of this body are not hit (e.g. a vehicle looking at the road under it).
  const Rigidbody* ignore = nullptr;
};

class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(const PhysicsSettings& settings = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void onFrameBegin(Engine& engine) override;
  void onFixedStep(Engine& engine, float stepSeconds) override;

  // Closest hit along a ray; direction need not be normalised. Static colliders moved since the last step are seen
  // where their Transforms are.
  std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    const RaycastOptions& options = {});

  glm::vec3 gravity() const;
  void setGravity(const glm::vec3& gravity);

  std::uint64_t stepCount() const { return stepCount_; }
  // NaN or infinite inputs rejected so far (forces, velocities, poses, masses, wheel inputs).
  std::uint64_t rejectedInputCount() const { return rejectedInputs_; }
  // Pairs touching after the last step.
  std::size_t triggerPairCount() const;
  std::size_t contactPairCount() const;

  // For benchmarks: one Bullet step of the current world alone (no syncing, no events), and the syncing that the
  // fixed step does before its Bullet step, so that a bare step sees the same motion.
  void stepBulletOnly(float stepSeconds);
  void prepareBulletOnlyStep(float stepSeconds);

  // Internal, for the physics components.
  physics_detail::WorldState& state() { return *state_; }
  void noteRejectedInput(const char* what);

 private:
  void syncBeforeStep(float stepSeconds);
  void syncAfterStep(float stepSeconds);
  void syncStatics();
  void writeRenderPoses(double alpha);
  void collectEvents();
  void dispatchEvents();

  std::unique_ptr<physics_detail::WorldState> state_;
  Engine* engine_ = nullptr;
  std::uint64_t stepCount_ = 0;
  std::uint64_t rejectedInputs_ = 0;
};

}  // namespace bl
