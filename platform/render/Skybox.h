#pragma once
// Skybox: on a camera's object, the sky that camera draws instead of the scene's (a null material falls back to the
// scene's sky).

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace bl {

class Skybox : public Component {
 public:
  explicit Skybox(std::shared_ptr<Material> material = nullptr) : material_(std::move(material)) {}

  const std::shared_ptr<Material>& material() const { return material_; }
  void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

 private:
  std::shared_ptr<Material> material_;
};

}  // namespace bl
