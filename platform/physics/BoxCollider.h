#pragma once
// An axis-aligned box in its object's local space: size (full extents) around center().

#include "platform/physics/Collider.h"

namespace bl {

struct BoxColliderSettings {
  glm::vec3 size{1.0f};
  glm::vec3 center{0.0f};
  bool isTrigger = false;
  CollisionFilter filter{};
  bool isFixed = false;  // bodiless scenery that never moves (Collider::isFixed)
};

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(const BoxColliderSettings& settings = {}) : size_(settings.size) {
    setCenter(settings.center);
    setTrigger(settings.isTrigger);
    setFilter(settings.filter);
    setFixed(settings.isFixed);
  }
  const glm::vec3& size() const { return size_; }
  void setSize(const glm::vec3& size) {
    size_ = size;
    shapeChanged();
  }
  ShapeDesc shapeDesc() const override { return {.kind = ShapeDesc::Kind::Box, .size = size_}; }
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<BoxCollider>(BoxColliderSettings{
        .size = size_, .center = center(), .isTrigger = isTrigger(), .filter = filter(), .isFixed = isFixed()});
  }

 private:
  glm::vec3 size_;
};

}  // namespace bl
