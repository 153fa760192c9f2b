#pragma once
// Position, rotation and scale of a GameObject, local to its parent, with world-space access.
//
// Axes: +X right, +Y up, +Z forward (the renderer uses left-handed view matrices to match). A positive angle about
// +Y turns forward towards right. Euler angles are degrees, applied Z, then X, then Y (roll, pitch, yaw).
// World values are cached and recomputed after a change of the transform or of any ancestor.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bl {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // Local space.
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& position);
  void setLocalRotation(const glm::quat& rotation);
  void setLocalScale(const glm::vec3& scale);
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);

  // World space.
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void setPosition(const glm::vec3& position);
  void setRotation(const glm::quat& rotation);
  void setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);
  const glm::mat4& localToWorld() const;
  // The inverse of localToWorld, kept until the world pose changes: objects placed in world space under a parent
  // that stays put (a pool's group) do not invert its matrix at every move.
  const glm::mat4& worldToLocal() const;
  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

  // Turns forward towards target, keeping up as close to worldUp as possible. No-op when target is here.
  void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  // Rotates about one of this transform's own axes (local space), by degrees.
  void rotateAroundOwnAxis(const glm::vec3& localAxis, float angleDegrees);
  // Rotates about a world-space axis through this transform's position, by degrees.
  void rotateAroundWorldAxis(const glm::vec3& worldAxis, float angleDegrees);
  void translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }

  // Hierarchy. The parent must be in the same scene; a transform cannot become its own ancestor.
  Transform* parent() const { return parent_; }
  // keepWorldPose: true keeps where the object is in the world, false keeps its local values.
  void setParent(Transform* parent, bool keepWorldPose = true);
  std::size_t childCount() const { return children_.size(); }
  Transform& child(std::size_t index) const;
  // Finds a descendant by a path of names ("Body/Wheel FL"); null when absent.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& ancestor) const;
  Transform& root();
  std::size_t siblingIndex() const;

  // Counts every change of any transform's local values or parent: equal readings mean that no world pose moved
  // in between (a cache of many poses checks it before looking at each). Main thread only.
  static std::uint64_t changeCount() { return changeCount_; }

 private:
  friend class GameObject;
  friend class Engine;
  void markDirty();

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 localToWorld_{1.0f};
  mutable bool worldDirty_ = true;
  mutable bool inverseStale_ = true;
  mutable glm::mat4 worldToLocal_{1.0f};
  static inline std::uint64_t changeCount_ = 0;
};

// Euler helpers in the same convention.
glm::quat quatFromEulerDegrees(const glm::vec3& degrees);
glm::vec3 eulerDegreesFromQuat(const glm::quat& rotation);

}  // namespace bl
