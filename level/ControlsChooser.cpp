/*
 * Asks once how the player wants to steer and passes the answer on. onStart shows or hides the
 * dialog by the stored answered flag; the three answer operations all go through choose(), which
 * applies the scheme, sets the flag and closes the dialog.
 */
#include "level/ControlsChooser.h"

#include "level/GameplayScript.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "state/PrefKeys.h"

namespace bl {

void ControlsChooser::onStart() {
  const Store& store = engine().services().require<Store>();
  const bool chosen = store.getInt(keys::kControlsChosen, keys::kControlsChosenDefault) != 0;
  // Sets the state both ways, so a dialog left active in the scene is also closed once the
  // question was answered.
  if (GameObject* shown = dialog.get()) shown->setActive(!chosen);
}

bool ControlsChooser::asking() const { return dialog && dialog->activeInHierarchy(); }

void ControlsChooser::ButtonsChosen() { choose(1, false); }

void ControlsChooser::WheelChosen() { choose(2, false); }

// Tilting is a variant of scheme 1, not a third scheme: it takes the place of the arrow buttons.
void ControlsChooser::TiltChosen() { choose(1, true); }

void ControlsChooser::choose(int scheme, bool tilt) {
  if (GameplayScript* level = gameplay.get()) {
    // The level stores the same two keys as the branch below, and also switches the controls on
    // screen.
    level->chooseControls(scheme, tilt);
  } else {
    // No level to apply it to: stored for the next one.
    Store& store = engine().services().require<Store>();
    store.setInt(keys::kSelectedControls, scheme);
    store.setInt(keys::kSteeringTilt, tilt ? 1 : 0);
  }
  // Set in both cases; without it the dialog would come back at the next start.
  engine().services().require<Store>().setInt(keys::kControlsChosen, 1);
  if (GameObject* shown = dialog.get()) shown->setActive(false);
}

}  // namespace bl
