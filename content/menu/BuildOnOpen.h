#pragma once
// BuildOnOpen: fills an object the first time it opens. The main menu builds its dialogs' contents (the exit prompt
// with its promotion cards, the rate and about pages) when the player first opens them rather than with the scene:
// the first frame and every menu load after a level only pay for what shows. The contents are built inside the
// activation, wired before any of their hooks run (as in a scene build), so a dialog opens on its first use exactly
// as a prebuilt one.

#include <functional>

#include "platform/core/Component.h"

namespace bl::content::menu {

class BuildOnOpen : public Component {
 public:
  // `build` runs once, at the object's first enable, with the object; it may create children and add components.
  explicit BuildOnOpen(std::function<void(GameObject&)> build) : build_(std::move(build)) {}

  bool built() const { return !build_; }

  void onEnable() override;

 private:
  std::function<void(GameObject&)> build_;
};

}  // namespace bl::content::menu
