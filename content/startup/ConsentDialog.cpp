/*
 * Builds the consent question as a tree under the consent object: a canvas of its own, a
 * full-screen scrim, and a panel with the texts, two answer buttons and two link buttons. Each
 * button's click is bound to a ConsentScript method, so no answer is decided or kept here. The
 * object names make up the paths in ConsentDialog.h, and ConsentAutoAnswer finds its button by
 * them, so a name changed here must change there too.
 */
#include "content/startup/ConsentDialog.h"

#include "content/ui/Palette.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

namespace bl::content {

namespace {

// The rows are placed by hand and must fit the 540 units of height: the details text ends 222 +
// 100 = 322 below the top edge, and a 72-unit answer button standing 120 above the bottom edge
// starts at 348, which leaves 26 between them.
constexpr glm::vec2 kPanelSize{860.0f, 540.0f};
constexpr glm::vec2 kAnswerSize{300.0f, palette::kButtonHeight};
constexpr glm::vec2 kLinkSize{250.0f, 66.0f};

// A link that reads as one: coloured text in an outlined pill, no raised face.
Button& createLink(Transform& parent, const char* name, const ui::Placement& placement, const char* label) {
  SpriteLibrary& sprites = parent.gameObject().engine().services().require<UiSystem>().sprites();
  Image& pill = ui::createImage(parent, name, placement, sprites.roundedOutline(33, 2), palette::kSecondary);
  // Sliced keeps the round ends undistorted while the middle stretches to the link's width; 33 is
  // half the link height of 66.
  pill.setType(ImageType::Sliced);
  ui::createText(pill.transform(), "Label", ui::Placement::fill(6.0f),
                 {.text = label,
                  .fontSize = palette::kSmallSize,
                  .style = FontStyle::Bold,
                  .colour = palette::kSecondary,
                  .wrap = false});
  // The button sits on the pill's own object, not on the label, so the link's path ends in the
  // name passed in.
  return pill.gameObject().addComponent<Button>();
}

}  // namespace

GameObject& createConsentDialog(GameObject& consentObject, ConsentScript& script) {
  Scene& scene = consentObject.scene();
  GameObject& dialog = scene.createObject("Dialog", &consentObject.transform());
  dialog.addComponent<RectTransform>();
  auto& canvas = dialog.addComponent<Canvas>();
  canvas.setReferenceResolution({1280.0f, 720.0f});
  canvas.setMatchWidthOrHeight(0.5f);
  canvas.setSortOrder(kConsentDialogSortOrder);

  // The scrim is created before the panel so that it lies behind it and over the rest of the
  // screen.
  ui::createImage(dialog.transform(), "Scrim", ui::Placement::fill(), nullptr, palette::kScrim);
  ui::Panel panel = ui::createPanel(dialog.transform(), "Panel", {.size = kPanelSize});
  Transform& body = panel.root.transform();

  ui::createText(
      body, "Title",
      {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .position = {0, -36}, .size = {-96, 56}},
      {.text = "Before you play", .fontSize = palette::kTitleSize, .style = FontStyle::Bold});
  ui::createText(
      body, "Question",
      {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .position = {0, -112}, .size = {-112, 96}},
      {.text = "May we use data from this device to choose the adverts you see?",
       .fontSize = palette::kHeadingSize,
       .style = FontStyle::Bold});
  ui::createText(
      body, "Details",
      {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .position = {0, -222}, .size = {-128, 100}},
      {.text = "Adverts keep Busline free. With No you still play every level, and the adverts are "
               "not chosen for you. The game's play statistics stay on this device.",
       .fontSize = palette::kSmallSize,
       .colour = palette::kTextMuted});

  // A pivot at the right edge and x = -14 make No span -314 to -14 from the panel's centre; Yes
  // mirrors it from 14 to 314, so the gap is 28 units. The link row below uses the same offsets.
  Button& no = ui::createButton(
      body, "No",
      {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .pivot = {1, 0}, .position = {-14, 120}, .size = kAnswerSize},
      {.label = "No, thanks",
       .colour = palette::kSecondary,
       .labelColour = palette::kTextDark,
       .fontSize = palette::kBodySize});
  no.onClick.add(script, &ConsentScript::No);
  Button& yes = ui::createButton(
      body, "Yes",
      {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .pivot = {0, 0}, .position = {14, 120}, .size = kAnswerSize},
      {.label = "Yes, I agree", .fontSize = palette::kBodySize});
  yes.onClick.add(script, &ConsentScript::Yes);

  Button& privacy = createLink(
      body, "PrivacyPolicy",
      {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .pivot = {1, 0}, .position = {-14, 34}, .size = kLinkSize},
      "Privacy policy");
  privacy.onClick.add(script, &ConsentScript::openPrivacyPolicy);
  Button& terms = createLink(
      body, "Terms",
      {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .pivot = {0, 0}, .position = {14, 34}, .size = kLinkSize},
      "Terms of use");
  terms.onClick.add(script, &ConsentScript::openTermPolicy);

  dialog.setActive(false);
  return dialog;
}

}  // namespace bl::content
