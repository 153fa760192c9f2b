#pragma once
// The in-level interface: the HUD (clock panel, fuel and health gauges, speedometer and gear, minimap with its
// markers, mirror frame, pause, camera and control-scheme buttons), both control schemes (arrow buttons; the
// on-screen steering wheel) with the pedals, gear and handbrake, the sliding dashboard with the engine start button,
// and the dialogs (objective, pause, fail, complete, the offers, not enough cash, rate). Buttons are bound to the
// level controller and the dashboard here; the fields of both are wired by the gameplay scene builder from what this
// returns.

#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Scene.h"

namespace bl {
class Button;
class DashBoardControls;
class FontLibrary;
class GameplayScript;
class Image;
class MinimapMarkers;
class MobileInput;
class RectTransform;
class Sprite;
class Speedometer;
class SpriteLibrary;
class Text;
}  // namespace bl

namespace bl::content {

struct Hud {
  GameObject* canvas = nullptr;
  // Frames that cameras draw into.
  RectTransform* minimapFrame = nullptr;
  MinimapMarkers* minimapMarkers = nullptr;  // its camera is wired by the scene builder
  GameObject* mirrorFrame = nullptr;
  Speedometer* speedometer = nullptr;
  // Where the mission builders put what they show: above the HUD, under the dialogs.
  Transform* missionLayer = nullptr;
  // The fuel stations' refuelling panel: its gauge and the balance it shows.
  GameObject* refuelPanel = nullptr;
  Image* refuelGauge = nullptr;
  Text* refuelBalance = nullptr;
  // The buttons the keyboard and the autopilot press, by role.
  Button* objectiveOk = nullptr;
  Button* engineStart = nullptr;
  Button* pause = nullptr;
  Button* resume = nullptr;
  Button* camera = nullptr;
  Button* gear = nullptr;
  Button* timeOfferDecline = nullptr;
  Button* healthOfferDecline = nullptr;
  Button* cargoOfferDecline = nullptr;
  Button* rateNotNow = nullptr;
  Button* leftIndicatorOn = nullptr;
  Button* leftIndicatorOff = nullptr;
  Button* rightIndicatorOn = nullptr;
  Button* rightIndicatorOff = nullptr;
  Button* hazardOn = nullptr;
  Button* hazardOff = nullptr;
  Button* lightsOn = nullptr;
  Button* lightsOff = nullptr;
  Button* handbrakeOn = nullptr;
  Button* handbrakeOff = nullptr;
};

// Builds the canvas under the scene root, binds its buttons to the controller, the dashboard and the mobile input,
// and wires the interface fields of both. fonts (may be null) draws the gear button's letters.
Hud buildHud(Scene& scene, SpriteLibrary& sprites, FontLibrary* fonts, GameplayScript& gameplay,
             DashBoardControls& dashboard, MobileInput& mobile);

}  // namespace bl::content
