#pragma once
// Inside the physics layer only: the Bullet objects behind the components, and the conversions at the boundary.
// Sections: conversions | per-component state | wheel simulation | world state

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/internal/Broadphase.h"

namespace bl::physics_detail {

// ---- conversions

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(const glm::vec3& position, const glm::quat& rotation) {
  return btTransform(toBt(rotation), toBt(position));
}

inline bool isFinite(float v) { return std::isfinite(v); }
inline bool isFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool isFinite(const glm::quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
bool isFinite(const glm::mat4& m);

// A pose without scale: where a body's frame is.
struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Splits a world matrix (possibly scaled) into a position and a normalised rotation.
Pose poseOf(const glm::mat4& matrix);

// What a collision object's user index says it is.
enum class OwnerKind : int { None = 0, Body = 1, Collider = 2 };

// ---- per-component state

struct ColliderState {
  Collider* self = nullptr;
  PhysicsWorld* world = nullptr;
  std::uint64_t serial = 0;  // creation order: the deterministic event order
  std::unique_ptr<btCollisionShape> shape;
  // A standalone collider (static, or a trigger riding a body) has its own collision object.
  std::unique_ptr<btCollisionObject> object;
  Rigidbody* body = nullptr;  // the body it is attached to (compound child or riding trigger)
  bool registered = false;    // enabled and known to the world
  bool placed = false;        // in the simulation
  bool inCompound = false;
  bool shapeDirty = true;
  bool triggerWhenPlaced = false;
  std::size_t staticSlot = kNotListed;  // a static's place in WorldState::statics (a fixed one has none)
  std::size_t listSlot = kNotListed;    // its place in WorldState::colliders while registered
  static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
  glm::mat4 relToBody{1.0f};  // attached: the collider's object in the body's (unscaled) frame
  // A riding trigger: its shape's centre and rotation in the body's frame (relToBody with the centre applied).
  glm::vec3 ridingOrigin{0.0f};
  glm::quat ridingRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A static standalone collider, kept densely so that the per-step "did it move" check stays cheap.
struct StaticEntry {
  Collider* collider = nullptr;
  const Transform* transform = nullptr;
  glm::mat4 lastWorld{0.0f};
};

struct WheelState {
  WheelCollider* self = nullptr;
  PhysicsWorld* world = nullptr;
  std::uint64_t serial = 0;
  Rigidbody* body = nullptr;
  int index = -1;  // in the body's wheel set
  bool registered = false;
  bool placed = false;
  // Readings after the last step.
  float rotation = 0.0f;  // radians, rolling forward is positive
  float rpm = 0.0f;
  const btCollisionObject* groundObject = nullptr;
  int groundChild = -1;
  bool grounded = false;
  glm::vec3 contactPoint{0.0f};
  glm::vec3 contactNormal{0.0f, 1.0f, 0.0f};
  float suspensionLength = 0.0f;
  float restLength = 0.0f;
  float suspensionForce = 0.0f;
  float skid = 1.0f;  // Bullet's skid info: 1 gripping, lower sliding
  // The wheel's frame in the body object's frame.
  glm::vec3 localHardPoint{0.0f};
  glm::vec3 localDown{0.0f, -1.0f, 0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class WheelRaycaster;
class WheelSet;

struct BodyState {
  BodyState();
  ~BodyState();

  Rigidbody* self = nullptr;
  PhysicsWorld* world = nullptr;
  std::uint64_t serial = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> colliders;  // compound children, in child order
  std::vector<Collider*> triggers;   // triggers riding the body
  std::vector<WheelCollider*> wheels;
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<WheelSet> vehicle;
  bool registered = false;
  bool placed = false;
  bool vehiclePlaced = false;
  bool shapeDirty = true;
  bool wheelsDirty = false;
  // Simulated poses of the object frame at the last two steps, for interpolation.
  Pose previous;
  Pose current;
  // What the world last wrote to the Transform: a difference means the game moved it (a teleport).
  glm::vec3 writtenLocalPosition{0.0f};
  glm::quat writtenLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool written = false;
  glm::vec3 preStepVelocity{0.0f};
  // Bullet applies the wheels' impulses after moving the body, so its velocity after a step already holds the next
  // step's suspension push (g × step upwards at rest). This is the velocity the body moved with.
  glm::vec3 movedWith{0.0f};
  bool movedWithValid = false;
  int filterGroup = static_cast<int>(collision_groups::kDefault);  // the union of its colliders' filters
  int filterMask = static_cast<int>(collision_groups::kAll);
};

// ---- wheel simulation

// Casts the wheels' rays: skips the vehicle's own body, triggers and groups outside the mask, and remembers what
// each ray hit, in the order the rays are cast.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  struct Hit {
    const btCollisionObject* object = nullptr;
    int child = -1;
  };
  WheelRaycaster(btCollisionWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}
  void begin(int wheelCount) {
    hits_.assign(static_cast<std::size_t>(wheelCount), Hit{});
    next_ = 0;
  }
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
  const std::vector<Hit>& hits() const { return hits_; }

 private:
  btCollisionWorld& world_;
  const btCollisionObject& chassis_;
  std::vector<Hit> hits_;
  std::size_t next_ = 0;
};

// The wheels of one body. Dynamic bodies run Bullet's raycast vehicle as an action of the world; kinematic ones only
// cast the rays and turn the wheels with the body's motion (updateKinematic).
class WheelSet : public btRaycastVehicle {
 public:
  WheelSet(btRigidBody& chassis, WheelRaycaster& raycaster);
  void updateVehicle(btScalar step) override;
  void updateKinematic(btScalar step);
  float rpm(int wheel) const { return rpm_[static_cast<std::size_t>(wheel)]; }
  float rotation(int wheel) const { return rotation_[static_cast<std::size_t>(wheel)]; }
  // The chassis velocity before the wheels' impulses of the last update.
  const btVector3& chassisVelocityBeforeWheels() const { return before_; }
  void setRotation(int wheel, float radians);

 private:
  void measure(btScalar step, bool turnWheels);
  WheelRaycaster& raycaster_;
  std::vector<float> rpm_;
  std::vector<float> rotation_;
  btVector3 before_{0, 0, 0};
};

// ---- world state

struct PairRecord {
  Collider* a = nullptr;  // the one created first
  Collider* b = nullptr;
  std::uint64_t keyA = 0;
  std::uint64_t keyB = 0;
  bool operator<(const PairRecord& o) const { return keyA != o.keyA ? keyA < o.keyA : keyB < o.keyB; }
  bool operator==(const PairRecord& o) const { return keyA == o.keyA && keyB == o.keyB; }
};

struct PhysicsEvent {
  enum class Kind : std::uint8_t { TriggerExit, TriggerEnter, TriggerStay, ContactEnter };
  Kind kind = Kind::TriggerEnter;
  Collider* a = nullptr;
  Collider* b = nullptr;
  // Contacts: points seen from a (on b, normals towards a) then from b, each `contactCount` long.
  std::uint32_t contactBegin = 0;
  std::uint32_t contactCount = 0;
  glm::vec3 velocityA{0.0f};
  glm::vec3 velocityB{0.0f};
};

class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms: 4 MB, every page written when the
// world is made. A whole chapter's busiest moment has about 25 of each; past the pool Bullet takes blocks from its
// allocator (BulletMemory.h), which keeps them for the next pair.
inline btDefaultCollisionConstructionInfo collisionConstruction() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct WorldState {
  explicit WorldState(PhysicsWorld& owner);
  ~WorldState();

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration configuration{collisionConstruction()};
  btCollisionDispatcher dispatcher;
  Broadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  PairFilter filter;

  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;
  std::vector<WheelCollider*> wheels;
  std::size_t removedColliders = 0;  // null slots in colliders, closed up at the next flush
  bool attachmentsDirty = false;
  // The objects of bodies added since the last flush: only colliders below one of them can change their body.
  std::vector<const Transform*> addedBodies;
  bool bodiesChanged = false;  // more were added than addedBodies keeps: every collider is looked at again
  static constexpr std::size_t kTrackedBodyAdds = 16;
  std::uint64_t nextSerial = 1;
  std::vector<std::string> loggedRejections;
  std::vector<StaticEntry> statics;
  // Transform::changeCount() when the statics were last compared with their Transforms.
  std::uint64_t staticsSyncedAt = 0;
  std::vector<PairRecord> scratchTriggers;
  std::vector<PairRecord> scratchEnters;
  std::vector<PairRecord> scratchStays;
  std::vector<PairRecord> scratchTouching;
  std::vector<Collider*> scratchColliders;  // removeBody's copy of a body's colliders
  static constexpr std::size_t kReservedPairs = 256;

  std::vector<PairRecord> triggerPairs;  // sorted
  std::vector<PairRecord> contactPairs;  // sorted
  std::vector<PhysicsEvent> events;
  std::vector<ContactPoint> contactBuffer;
  bool dispatching = false;

  // Registration, called by the components' enable and disable hooks.
  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  void addBody(Rigidbody& body);
  void removeBody(Rigidbody& body);
  void addWheel(WheelCollider& wheel);
  void removeWheel(WheelCollider& wheel);
  void detachAll();

  // Applies pending registrations and shape changes.
  void flush();
  void placeCollider(Collider& collider, Rigidbody* body);
  void unplaceCollider(Collider& collider);
  void rebuildCompound(Rigidbody& body);
  void rebuildWheels(Rigidbody& body);
  void setBodyKinematic(Rigidbody& body, bool kinematic);
  void placeBody(Rigidbody& body);
  void unplaceBody(Rigidbody& body);
  void forgetPairs(const Collider& collider);
  void setRelativePose(Collider& collider, const glm::mat4& relToBody);
  void applyWheelInputs(Rigidbody& body, float stepSeconds);

  // The collider behind a collision object (and a compound child index), or null.
  static Collider* colliderOf(const btCollisionObject* object, int childIndex);
  static Rigidbody* nearestBody(const Collider& collider);
  static Rigidbody* nearestBody(const Component& component);
  bool belowAddedBody(const Transform& transform) const;
  void closeUpColliders();
  static Pose objectPose(const Transform& transform);
  static glm::mat4 unscaledFrame(const Pose& pose);
  static btTransform bodyTransform(const Rigidbody& body, const Pose& objectPose);
  static Pose objectPoseOf(const Rigidbody& body, const btTransform& bodyTransform);
  static void markWritten(Rigidbody& body);
  static void markWheelsDirty(Rigidbody& body) { body.state_->wheelsDirty = true; }
  static bool movedByGame(const Rigidbody& body);
  static void writePose(Rigidbody& body, const Pose& pose);
  static std::uint64_t serialOf(const Collider& collider) { return collider.state_->serial; }
  static bool isTriggerPlaced(const Collider& collider) { return collider.state_->triggerWhenPlaced; }
  static glm::vec3 preStepVelocityOf(const Collider& collider);
  static int groupOf(const Collider& collider);
  static int maskOf(const Collider& collider);
};

}  // namespace bl::physics_detail
