#pragma once
// The UI demo (`busline --demo ui`): buttons in every state, a fuel gauge the buttons fill, a radial bay gauge that
// rises by itself, wrapped text, a mission panel that slides in with a tween, a scroll view of level cards and the
// synthesised sounds. It needs the UiSystem service; the tween system, the audio mixer and the clip library are used
// when provided (without the tween system the panel snaps into place, without clips it is silent).

#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bl {

class AudioSource;

namespace content {

inline constexpr std::string_view kUiDemoScene = "UiDemo";

// Registers the scene (not in the build order: it is loaded by name).
void registerUiDemoScene(Engine& engine);

// The demo's behaviour, wired by the scene builder.
class UiDemo : public Component {
 public:
  static constexpr float kFuelStep = 0.25f;
  static constexpr float kBayRisePerSecond = 0.3f;
  static constexpr float kPanelShownX = -40.0f;   // anchored x of the mission panel, from the screen's right edge
  static constexpr float kPanelHiddenX = 460.0f;  // beyond the edge

  Handle<Image> fuelGauge;
  Handle<Text> fuelText;
  Handle<Image> bayGauge;
  Handle<Text> bayText;
  Handle<Text> status;
  Handle<RectTransform> missionPanel;
  Handle<AudioSource> clickSound;
  Handle<AudioSource> jingleSound;
  Handle<AudioSource> coinSound;
  Handle<AudioSource> music;

  void PlayButtonClicked();
  void SettingsButtonClicked();
  void FuelUpClicked();
  void FuelDownClicked();
  void TogglePanelClicked();
  bool panelShown() const { return panelShown_; }

  void onStart() override;
  void onUpdate() override;

 private:
  void say(std::string_view text);
  void click();
  void slidePanel(bool shown, float delaySeconds);
  void refreshFuel();

  bool panelShown_ = false;
  float bay_ = 0.0f;
  int presses_ = 0;
};

}  // namespace content
}  // namespace bl
