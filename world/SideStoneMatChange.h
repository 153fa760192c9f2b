#pragma once
// SideStoneMatChange: gives the MeshRenderer on its object its day materials (GameConstant::sceneChange 0) or its
// night ones (1) one frame after it is created, once the level set-up has chosen day or night; any other value leaves
// the materials alone. On a merged static renderer it swaps the whole batch (kerbs, signs) as one. Once per creation.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace bl {

class Material;

class SideStoneMatChange : public Component {
 public:
  std::vector<std::shared_ptr<Material>> dayMat;
  std::vector<std::shared_ptr<Material>> nightMat;

  void onCreate() override;

 private:
  Routine applyAfterSetUp();
};

}  // namespace bl
