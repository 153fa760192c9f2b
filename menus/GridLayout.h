#pragma once
// GridLayout: places its object's active children in rows of equal cells, left to right then top to bottom, the
// block centred in the object's rectangle. It lays out when told (rebuild) and whenever the number of active
// children changes, so cards made at run time find their places. Children need a RectTransform. Main thread only.

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace bl {

class GridLayout : public Component {
 public:
  glm::vec2 cellSize{180.0f, 240.0f};
  glm::vec2 spacing{16.0f, 16.0f};
  int columns = 5;

  void rebuild();
  void onLateUpdate() override;

 private:
  std::size_t laidOut_ = static_cast<std::size_t>(-1);
};

}  // namespace bl
