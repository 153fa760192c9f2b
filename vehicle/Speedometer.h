#pragma once
// Speedometer: the HUD's speed (whole km/h, as the driven vehicle's ground speed) and gear ("R", "N", "1"...). Read
// from the vehicle kit's driven vehicle every frame; a text is set only when what it shows changes, formatted into a
// fixed buffer, so a driving frame allocates nothing. Without a driven vehicle it shows 0 and the last gear.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class Text;

class Speedometer : public Component {
 public:
  // Wired on the scene.
  Handle<Text> speedText;
  Handle<Text> gearText;

  void onStart() override;
  void onUpdate() override;

  int shownKmh() const { return shownKmh_; }
  int shownGear() const { return shownGear_; }

  // What the gear reads as: "R" for reverse (−1), "N" for neutral (0), the number of a forward gear.
  static const char* gearLabel(int gear, char (&buffer)[12]);

 private:
  void show(int kmh, int gear);

  int shownKmh_ = -1;
  int shownGear_ = -100;
};

}  // namespace bl
