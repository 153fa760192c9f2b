/*
 * Holds a capsule's dimensions and hands them out through shapeDesc(), while centre, trigger flag
 * and filter live in Collider. Changing the radius or height marks the shape for rebuilding
 * through shapeChanged(); the axis is set only at construction.
 */
#pragma once
// A capsule along one local axis (0 = X, 1 = Y, 2 = Z): height is the total length including both caps; a height
// below twice the radius gives a sphere.

#include "platform/physics/Collider.h"

namespace bl {

struct CapsuleColliderSettings {
  float radius = 0.5f;
  // With radius 0.5 and height 2, the straight part between the caps is 2 - 2 * 0.5 = 1 long.
  float height = 2.0f;
  int axis = 1;
  glm::vec3 center{0.0f};
  bool isTrigger = false;
  CollisionFilter filter{};
};

class CapsuleCollider : public Collider {
 public:
  explicit CapsuleCollider(const CapsuleColliderSettings& settings = {})
      : radius_(settings.radius), height_(settings.height), axis_(settings.axis) {
    // Goes through the base setter, so a centre that is not finite is refused and stays at zero.
    setCenter(settings.center);
    setTrigger(settings.isTrigger);
    setFilter(settings.filter);
  }
  float radius() const { return radius_; }
  float height() const { return height_; }
  int axis() const { return axis_; }
  void setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
  }
  void setHeight(float height) {
    height_ = height;
    shapeChanged();
  }
  ShapeDesc shapeDesc() const override {
    return {.kind = ShapeDesc::Kind::Capsule, .radius = radius_, .height = height_, .axis = axis_};
  }
  // Builds the copy through the constructor from the current values, so it gets a ColliderState of
  // its own.
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<CapsuleCollider>(CapsuleColliderSettings{.radius = radius_,
                                                                     .height = height_,
                                                                     .axis = axis_,
                                                                     .center = center(),
                                                                     .isTrigger = isTrigger(),
                                                                     .filter = filter()});
  }

 private:
  float radius_;
  float height_;
  int axis_;
};

}  // namespace bl
