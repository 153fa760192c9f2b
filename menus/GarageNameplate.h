#pragma once
// GarageNameplate: "4 / 9 · Coach" for the vehicle the garage shows (the menu's shownVehicle, 1-based, named by
// `names`); a hint while no vehicle in the list is shown. Only reads; sets the text when the vehicle changes.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class MainMenuScript;
class Text;

class GarageNameplate : public Component {
 public:
  Handle<Text> label;
  Handle<MainMenuScript> menu;
  std::vector<std::string> names;  // vehicle n's name at n - 1

  void onEnable() override;
  void onUpdate() override;

 private:
  void refresh();
  int shown_ = -1;
};

}  // namespace bl
