#pragma once
// ShowroomTurntable: the garage shows the selected vehicle turning on its turntable; the others stand still facing
// the camera, so that a long vehicle never swings into its neighbour in the row.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {
class MainMenuScript;
class RotateCar;
}  // namespace bl

namespace bl::content::menu {

class ShowroomTurntable : public Component {
 public:
  Handle<MainMenuScript> menu;
  std::vector<Handle<RotateCar>> tables;  // vehicle n's at n - 1

  void onUpdate() override;
};

}  // namespace bl::content::menu
