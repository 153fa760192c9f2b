#pragma once
// Components the gameplay scene adds beside the game's own: the level data the scene was built from, the night look
// of the world, the player's keyboard and gamepad driving, and the cameras that follow the driven vehicle (minimap,
// rear-view mirror).

#include <memory>
#include <vector>

#include "content/levels/LevelData.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/input/InputAction.h"
#include "platform/vehiclekit/KeyboardRamp.h"

namespace bl {
class Button;
class GameObject;
}  // namespace bl

namespace bl::content {

struct WorldPalette;

// The chapters the scene was built from (routes and bays, for the autopilot). Read-only.
class LevelCatalog : public Component {
 public:
  explicit LevelCatalog(std::shared_ptr<const std::vector<ChapterData>> chapters) : chapters_(std::move(chapters)) {}
  const std::vector<ChapterData>& chapters() const { return *chapters_; }
  // Null when the chapter or level does not exist.
  const LevelData* level(int chapter, int level) const;

 private:
  std::shared_ptr<const std::vector<ChapterData>> chapters_;
};

// Lights the windows and the street lamps and darkens the fog while the level is a night level
// (GameConstant::sceneChange is 1).
class NightLook : public Component {
 public:
  static constexpr float kNightFogShade = 0.22f;

  explicit NightLook(std::shared_ptr<WorldPalette> palette) : palette_(std::move(palette)) {}
  void onStart() override;
  void onUpdate() override;

 private:
  std::shared_ptr<WorldPalette> palette_;
  int shown_ = -1;
};

// Shows the level's time limit on the clock while the objective waits to be confirmed (the level controller writes
// the clock only once it runs).
class ClockPreview : public Component {
 public:
  void onUpdate() override;

 private:
  float shown_ = -1.0f;
};

// Asks for a rating over the complete dialog of some levels, once the cash has been counted: the prompt's buttons
// bring the complete dialog back (or just close the prompt), so the player always ends on it.
class RatePromptOpener : public Component {
 public:
  std::vector<int> levels{3, 7};
  float delaySeconds = 1.5f;

  void onUpdate() override;

 private:
  float waited_ = 0.0f;
  bool done_ = false;
};

// The player's hands on the keyboard or a gamepad: the steer, throttle and brake axes drive the driven vehicle (with
// the gear's direction) once its engine runs, and the action keys press the scene's own buttons, so a key does
// exactly what its button does (the handbrake key too) and nothing while the button is hidden or covered by a
// dialog or an advert. The autopilot drives through the same axes.
class PlayerDriving : public Component {
 public:
  struct Shortcut {
    Action action;
    std::vector<Handle<Button>> buttons;  // the first one that a finger could press is pressed
  };
  std::vector<Shortcut> shortcuts;
  // The engine start button: no driving while it is showing.
  Handle<GameObject> engineStart;

  void onUpdate() override;

 private:
  KeyboardRamp keys_;
};

// Keeps the minimap camera high above the driven vehicle, looking straight down, north up.
class MinimapFollow : public Component {
 public:
  float heightMetres = 150.0f;
  void onStart() override;
  void onLateUpdate() override;
};

// Puts the rear-view camera on the driven vehicle's roof at its back, looking backwards.
class RearView : public Component {
 public:
  void onLateUpdate() override;

 private:
  Handle<GameObject> vehicle_;
  float halfLength_ = 5.0f;
  float height_ = 3.0f;
};

}  // namespace bl::content
