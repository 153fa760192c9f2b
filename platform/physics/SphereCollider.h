/*
 * Keeps only the radius itself; centre, trigger flag and filter go through the Collider base's
 * setters, and shapeDesc() reports the unscaled radius.
 */
#pragma once
// A sphere of radius() around center(); scaled by the largest axis of its object's scale.

#include "platform/physics/Collider.h"

namespace bl {

struct SphereColliderSettings {
  float radius = 0.5f;
  glm::vec3 center{0.0f};
  bool isTrigger = false;
  CollisionFilter filter{};
};

class SphereCollider : public Collider {
 public:
  explicit SphereCollider(const SphereColliderSettings& settings = {}) : radius_(settings.radius) {
    setCenter(settings.center);
    setTrigger(settings.isTrigger);
    setFilter(settings.filter);
  }
  float radius() const { return radius_; }
  void setRadius(float radius) {
    radius_ = radius;
    // Must follow the store, so that a shape read from here on has the new radius.
    shapeChanged();
  }
  ShapeDesc shapeDesc() const override { return {.kind = ShapeDesc::Kind::Sphere, .radius = radius_}; }
  std::unique_ptr<Component> clone() const override {
    // Built from the current values, so changes made through setters since construction carry
    // over.
    return std::make_unique<SphereCollider>(
        SphereColliderSettings{.radius = radius_, .center = center(), .isTrigger = isTrigger(), .filter = filter()});
  }

 private:
  float radius_;
};

}  // namespace bl
