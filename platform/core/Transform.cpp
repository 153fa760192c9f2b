/*
 * Keeps a tree of local poses and derives world poses from it on demand. The local setters store a
 * value and mark the transform and its descendants dirty; the next matrix read climbs to the
 * parent, rebuilds what is dirty and caches it. World setters convert their value into the
 * parent's space and end in the local setters, so both kinds of change reach markDirty. World
 * rotation and scale skip the matrices and are multiplied up the parent chain at every call.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace bl {

namespace {
// Maps an angle into 0 up to 360, so -30 becomes 330. The last test catches tiny negatives:
// -0.000001 + 360 rounds to 360 in a float and has to come out as 0.
float wrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  return wrapped >= 359.9999f ? 0.0f : wrapped;
}
}  // namespace

// The rightmost factor acts on a vector first, hence roll, pitch, yaw. With degrees (90, 0, 0)
// forward ends up at -Y, so a positive pitch looks down.
glm::quat quatFromEulerDegrees(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

// Reads the angles back out of the matrix that quatFromEulerDegrees would produce. Several angle
// triples can describe one rotation, so the result may differ from the degrees once passed in
// while meaning the same pose.
glm::vec3 eulerDegreesFromQuat(const glm::quat& rotation) {
  // R = Ry * Rx * Rz; glm matrices are column-major, so R(row, col) is m[col][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // This element is -sin(x). Rounding can push it slightly beyond 1, where asin would return NaN,
  // so it is clamped.
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(sinX) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // At a pitch of 90 or -90 degrees yaw and roll turn about the same axis and only their
    // combination is defined. Roll stays 0 and yaw takes it all: (90, 50, 20) reads back as (90,
    // 30, 0).
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

// The counter goes up before the early return, so a change to a transform that is still dirty is
// counted too.
void Transform::markDirty() {
  ++changeCount_;
  if (worldDirty_) return;  // descendants are dirty already: they were marked when this one was
  worldDirty_ = true;
  for (Transform* child : children_) child->markDirty();
}

void Transform::setLocalPosition(const glm::vec3& position) {
  localPosition_ = position;
  worldDirty_ = false;  // force the walk so that children learn of the change
  markDirty();
}

void Transform::setLocalRotation(const glm::quat& rotation) {
  // Renormalising keeps rounding errors from building up over many small rotations, each of which
  // starts from the stored value.
  localRotation_ = glm::normalize(rotation);
  worldDirty_ = false;
  markDirty();
}

void Transform::setLocalScale(const glm::vec3& scale) {
  localScale_ = scale;
  worldDirty_ = false;
  markDirty();
}

glm::vec3 Transform::localEulerAngles() const { return eulerDegreesFromQuat(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(quatFromEulerDegrees(degrees)); }

// Scale acts first, then rotation, then translation, then the parent's matrix. The recursion also
// cleans the ancestors, so a clean transform never sits below a dirty one; markDirty relies on
// that when it stops early. The caches are mutable, which is why a const read may write them.
const glm::mat4& Transform::localToWorld() const {
  if (worldDirty_) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    local = glm::scale(local, localScale_);
    localToWorld_ = parent_ != nullptr ? parent_->localToWorld() * local : local;
    worldDirty_ = false;
    // The inverse is only flagged here and computed when worldToLocal asks for it.
    inverseStale_ = true;
  }
  return localToWorld_;
}

const glm::mat4& Transform::worldToLocal() const {
  const glm::mat4& world = localToWorld();
  if (inverseStale_) {
    worldToLocal_ = glm::inverse(world);
    inverseStale_ = false;
  }
  return worldToLocal_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

glm::quat Transform::rotation() const {
  glm::quat world = localRotation_;
  for (const Transform* p = parent_; p != nullptr; p = p->parent_) world = p->localRotation_ * world;
  return world;
}

// Multiplies scales per axis and ignores the rotations between them, so a rotated child under an
// unevenly scaled parent gets an approximation.
glm::vec3 Transform::lossyScale() const {
  glm::vec3 world = localScale_;
  for (const Transform* p = parent_; p != nullptr; p = p->parent_) world *= p->localScale_;
  return world;
}

void Transform::setPosition(const glm::vec3& position) {
  if (parent_ == nullptr) {
    setLocalPosition(position);
  } else {
    // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) becomes local (2, 0,
    // 0).
    setLocalPosition(glm::vec3(parent_->worldToLocal() * glm::vec4(position, 1.0f)));
  }
}

void Transform::setRotation(const glm::quat& rotation) {
  if (parent_ == nullptr) {
    setLocalRotation(rotation);
  } else {
    // World rotation is parent * local, so the parent's inverse has to be applied from the left.
    setLocalRotation(glm::inverse(parent_->rotation()) * rotation);
  }
}

void Transform::setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
  setPosition(position);
  setRotation(rotation);
}

glm::vec3 Transform::eulerAngles() const { return eulerDegreesFromQuat(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEulerDegrees(degrees)); }

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 direction = target - position();
  // Compares the squared distance, so targets nearer than about 0.000001 units leave the rotation
  // alone.
  if (glm::dot(direction, direction) < 1e-12f) return;
  const glm::vec3 forward = glm::normalize(direction);
  glm::vec3 up = worldUp;
  // Looking straight along worldUp leaves up undefined: borrow the current forward's plane instead.
  if (std::abs(glm::dot(forward, glm::normalize(worldUp))) > 0.9999f) up = this->up();
  // The order of the operands sets the handedness: up (0, 1, 0) cross forward (0, 0, 1) gives
  // right (1, 0, 0).
  const glm::vec3 right = glm::normalize(glm::cross(up, forward));
  const glm::vec3 trueUp = glm::cross(forward, right);
  setRotation(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

void Transform::rotateAroundOwnAxis(const glm::vec3& localAxis, float angleDegrees) {
  // Multiplying on the right turns about the local axis; rotateAroundWorldAxis multiplies on the
  // left to turn about a world axis.
  setLocalRotation(localRotation_ * glm::angleAxis(glm::radians(angleDegrees), glm::normalize(localAxis)));
}

void Transform::rotateAroundWorldAxis(const glm::vec3& worldAxis, float angleDegrees) {
  setRotation(glm::angleAxis(glm::radians(angleDegrees), glm::normalize(worldAxis)) * rotation());
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  BL_ASSERT(parent == nullptr || (parent != this && !parent->isChildOf(*this)), "a transform cannot parent itself");
  BL_ASSERT(parent == nullptr || &parent->gameObject().scene() == &owner_.scene(), "parent in another scene");
  // The world pose and the active state depend on the current parent chain, so they must be read
  // before the links change.
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const glm::vec3 worldScale = lossyScale();
  const bool wasActive = owner_.activeInHierarchy();

  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  } else {
    owner_.scene().detachRoot(owner_);
  }
  parent_ = parent;
  if (parent_ != nullptr) {
    parent_->children_.push_back(this);
  } else {
    owner_.scene().attachRoot(owner_);
  }

  if (keepWorldPose) {
    setPosition(worldPosition);
    setRotation(worldRotation);
    const glm::vec3 parentScale = parent_ != nullptr ? parent_->lossyScale() : glm::vec3(1.0f);
    // Local scale is what remains after the new parent's share: world 6 under a parent of 3 gives
    // 2.
    setLocalScale(worldScale / parentScale);
  } else {
    // The local values stay but the new parent moves the world pose, so the flag is cleared to
    // make markDirty reach the descendants.
    worldDirty_ = false;
    markDirty();
  }
  owner_.activeInHierarchyMayHaveChanged(wasActive);
}

Transform& Transform::child(std::size_t index) const {
  BL_ASSERT(index < children_.size(), "child index out of range");
  return *children_[index];
}

// Matches one name per level among direct children. For "Body/Wheel FL" it looks for "Body", then
// searches that child for "Wheel FL". If the rest is not found there, the loop goes on to the next
// sibling called "Body".
Transform* Transform::find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject().name() != head) continue;
    if (slash == std::string_view::npos) return c;
    if (Transform* found = c->find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// True at any depth below ancestor, but false for the transform itself, which is why setParent
// tests that case separately.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* p = parent_; p != nullptr; p = p->parent_) {
    if (p == &ancestor) return true;
  }
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

// Roots report 0 wherever they stand in the scene, since their order is not kept in a children_
// list.
std::size_t Transform::siblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

}  // namespace bl
