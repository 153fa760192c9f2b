#include "content/startup/StartupScene.h"

#include <string>

#include "content/startup/ConsentDialog.h"
#include "platform/ui/Palette.h"
#include "platform/ui/UiFactory.h"
#include "startup/ConsentScript.h"
#include "startup/SplashVideo.h"

namespace bl::content {

namespace {

constexpr glm::vec4 kBackdrop{0.05f, 0.07f, 0.12f, 1.0f};

void buildBackdrop(Scene& scene) {
  GameObject& canvas = ui::createCanvas(scene, "Backdrop");
  Transform& root = canvas.transform();
  ui::createImage(root, "Fill", ui::Placement::fill(), nullptr, kBackdrop);
  ui::createImage(root, "Road", {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .size = {0, 150}},
                  nullptr, {0.11f, 0.12f, 0.15f, 1.0f});
  ui::createImage(root, "Lane",
                  {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .position = {0, 72}, .size = {0, 6}},
                  nullptr, {0.95f, 0.95f, 0.95f, 0.35f});
  ui::createText(
      root, "Title",
      {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .position = {0, -60}, .size = {0, 110}},
      {.text = "Busline", .fontSize = 96, .style = FontStyle::Bold, .colour = palette::kPrimary, .wrap = false});
}

}  // namespace

Status buildStartupScene(Scene& scene, const StartupSceneSettings& settings) {
  buildBackdrop(scene);

  GameObject& splashObject = scene.createObject("Splash");
  auto& splash = splashObject.addComponent<SplashVideo>();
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
  engine.scenes().registerScene(
      {std::string(kStartupSceneName), kStartupBuildIndex,
       [settings = std::move(settings)](Scene& scene) { return buildStartupScene(scene, settings); }});
}

}  // namespace bl::content
