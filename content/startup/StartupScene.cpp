/*
 * Assembles the first scene: a backdrop, a splash object, and a consent object whose dialog is
 * already built but inactive. Control passes from the splash to the consent object through the
 * reference stored in splash.consent. The configuration reaches both components as plain fields,
 * filled in while the scene is being built.
 */
#include "content/startup/StartupScene.h"

#include <string>

#include "content/startup/ConsentDialog.h"
#include "content/ui/GameTheme.h"
#include "content/ui/Palette.h"
#include "platform/ui/UiFactory.h"
#include "startup/ConsentScript.h"
#include "startup/SplashVideo.h"

namespace bl::content {

namespace {

constexpr glm::vec4 kBackdrop{0.05f, 0.07f, 0.12f, 1.0f};

// A night road under the dialog: what shows between the splash and the main menu.
void buildBackdrop(Scene& scene) {
  GameObject& canvas = ui::createCanvas(scene, "Backdrop");
  Transform& root = canvas.transform();
  ui::createImage(root, "Fill", ui::Placement::fill(), nullptr, kBackdrop);
  // Anchors at 0 and 1 stretch the strip across the canvas, so a width of 0 means no extra width.
  // The kerb then starts at 150, the road's upper edge.
  ui::createImage(root, "Road", {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .size = {0, 150}},
                  nullptr, {0.11f, 0.12f, 0.15f, 1.0f});
  ui::createImage(root, "Kerb",
                  {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .position = {0, 150}, .size = {0, 8}},
                  nullptr, {0.32f, 0.34f, 0.40f, 1.0f});
  GameObject& lane = ui::createElement(
      root, "Lane",
      {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .position = {0, 70}, .size = {0, 8}});
  for (int dash = 0; dash < 12; ++dash) {
    // Each dash is anchored to a twelfth of the width, so the spacing follows the screen while the
    // dash stays 90 long. On a canvas 1200 wide, dash 3 runs from 330 to 420 and dash 4 starts at
    // 430.
    const float at = static_cast<float>(dash) / 12.0f;
    ui::createImage(
        lane.transform(), "Dash " + std::to_string(dash),
        {.anchorMin = {at, 0}, .anchorMax = {at, 1}, .pivot = {0, 0.5f}, .position = {30, 0}, .size = {90, 0}}, nullptr,
        {0.95f, 0.95f, 0.95f, 0.5f});
  }
}

}  // namespace

Status buildStartupScene(Scene& scene, const StartupSceneSettings& settings) {
  useGameTheme(scene.engine());
  buildBackdrop(scene);

  GameObject& splashObject = scene.createObject("Splash");
  auto& splash = splashObject.addComponent<SplashVideo>();
  // Skipping leaves the flags at SplashVideo's own defaults. The component is added either way,
  // because it is what activates the consent object.
  if (!settings.skipSplash) {
    const SplashFlags& flags = settings.config.splash;
    splash.ormelSplash = flags.ormelSplash;
    splash.krvSplash = flags.krvSplash;
    splash.merixSplash = flags.merixSplash;
    splash.draskelSplash = flags.draskelSplash;
    splash.bQNSplash = flags.bQNSplash;
  }

  GameObject& consentObject = scene.createObject(std::string(kConsentObjectName));
  auto& consent = consentObject.addComponent<ConsentScript>();
  consent.PrivacyPolicyLink = settings.config.privacyPolicyLink;
  consent.TermConditionsLink = settings.config.termsLink;
  consent.EnableRewarded = settings.enableRewarded;
  consent.AnalyticsCheck = settings.analyticsCheck;
  createConsentDialog(consentObject, consent);
  consentObject.setActive(false);  // the splash activates it once it has played
  splash.consent = consentObject;
  return {};
}

void registerStartupScene(Engine& engine, StartupSceneSettings settings) {
  // The builder owns its copy of the settings, since it runs when the scene loads, after this call
  // has returned.
  engine.scenes().registerScene(
      {std::string(kStartupSceneName), kStartupBuildIndex,
       [settings = std::move(settings)](Scene& scene) { return buildStartupScene(scene, settings); }});
}

}  // namespace bl::content
