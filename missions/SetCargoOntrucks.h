#pragma once
// SetCargoOntrucks: the loading of the breakdown level (level 3), on the player's truck. When the truck touches the
// loading point (tagged "point") the drums leave the broken-down truck, the truck is frozen, its side walls rise, the
// objective dialog opens with the cargo objective and the guidance arrow turns to the destination; 2 s later the
// drums stand on the truck's bed and the waving person goes.
//
// - Only in level 3 (the controller's levelNumber) and only for objects tagged "point"; anything else does nothing.
// - Loading happens once (Once): a later "point" hides that point and the stop marker again, nothing more.
// - The truck stays frozen until the objective dialog is closed, which releases the controller's truck (the same
//   vehicle as `truck` here).
// - The guidance arrow is reached through `changeTarget` and the stop markers through `stopMarkers` (per chapter,
//   child "CurrentLevel" - 1 is the level's stop marker), both wired by the scene.
// Main thread only.

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class Image;
class Text;

class SetCargoOntrucks : public Component {
 public:
  static constexpr int kLoadingLevel = 3;
  static constexpr float kLoadingSeconds = 2.0f;
  static constexpr const char* kCargoObjective = "Transport the Cargo to their destination";

  Handle<GameObject> ObjectiveDialog;
  Handle<Text> objectivetext;
  Handle<Image> parkingfill;
  Handle<GameObject> drums_on_truck2;
  Handle<GameObject> truck;
  bool Once = false;
  std::vector<Handle<GameObject>> glow;            // per chapter
  std::vector<Handle<GameObject>> Calling_person;  // per chapter, "Isidle"
  std::function<void()> changeTarget;              // the guidance arrow turns to the destination
  std::vector<Handle<GameObject>> stopMarkers;     // per chapter: child "CurrentLevel" - 1 is the stop marker
  Handle<GameObject> gameplayscript;               // carries the level controller

  void onTriggerEnter(const Collider& other) override;
  void onTriggerExit(const Collider& other) override;

 private:
  bool inLoadingLevel() const;
  Routine loadDrums(int chapter);
};

}  // namespace bl
