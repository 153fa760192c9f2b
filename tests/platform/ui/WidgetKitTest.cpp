// The widget kit builds in the UI system's theme: what a widget's settings leave unset comes from the theme set
// when it is built, what they set wins, and sprites drawn under a name are drawn once; the dialogs, round, captioned
// and close buttons and toggles build in the theme too, and the in-level widgets (flat panels, icon and hold buttons,
// thin gauges, title-bar dialogs) in the theme's hud part.

#include <gtest/gtest.h>

#include "platform/ui/UiFactory.h"
#include "tests/platform/ui/UiFixture.h"

namespace bl::test {
namespace {

using ui::Placement;

// Gives the tests a canvas to build under and a theme whose colours all differ, so a widget that
// takes the wrong theme field shows up as a wrong colour.
class WidgetKitTest : public UiFixture {
 protected:
  // The expected values are read from here, so a test that edits it has to call ui.setTheme again
  // before building, or the widgets and the expectations drift apart.
  UiTheme look;

  void SetUp() override {
    makeCanvas();
    look.primary = {0.9f, 0.1f, 0.2f, 1.0f};
    look.textDark = {0.1f, 0.2f, 0.3f, 1.0f};
    look.panel = {0.3f, 0.3f, 0.6f, 0.9f};
    look.success = {0.2f, 0.8f, 0.1f, 1.0f};
    look.track = {0.0f, 0.1f, 0.0f, 0.5f};
    look.text = {0.95f, 0.9f, 0.8f, 1.0f};
    look.bodySize = 31;
    look.buttonEdge = 10.0f;
    ui.setTheme(look);
  }
  // Usable only after makeCanvas has filled the canvas handle, which is why SetUp calls that
  // first.
  Transform& root() { return canvas->transform(); }
  // Follows a path of child names such as "Caption/Body". Both the child and its Image have to
  // exist, because the pointers are dereferenced unchecked; tests that expect a child to be absent
  // call find themselves and compare with nullptr.
  static Image& image(Transform& t, const char* path) { return *t.find(path)->gameObject().getComponent<Image>(); }
};

TEST_F(WidgetKitTest, UnsetSettingsTakeTheThemeAndSetOnesWin) {
  Button& themed = ui::createButton(root(), "Themed", {.size = {200, 80}}, {.label = "Go"});
  // In the default style the button's own Image is the darker edge, and the "Face" child lies over
  // it in the main colour.
  EXPECT_EQ(image(themed.transform(), "Face").colour(), look.primary);
  EXPECT_EQ(themed.gameObject().getComponent<Image>()->colour(), shade(look.primary)) << "the edge, darker";
  // A negative size delta makes a stretched child smaller than its parent: with an edge of 10, the
  // face of this 80 high button is 70 high and leaves the edge showing.
  EXPECT_EQ(themed.transform().find("Face")->gameObject().getComponent<RectTransform>()->sizeDelta().y,
            -look.buttonEdge);
  const Text* label = ui::buttonLabel(themed);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->colour(), look.textDark);
  EXPECT_EQ(label->fontSize(), look.bodySize);

  // Differs from each theme colour used here, as the size 12 below differs from the theme's 31, so
  // a setting that was ignored cannot pass by chance.
  const glm::vec4 own{0.5f, 0.5f, 0.5f, 1.0f};
  Button& set = ui::createButton(root(), "Set", {.size = {200, 80}},
                                 {.label = "Go", .colour = own, .labelColour = own, .fontSize = 12});
  EXPECT_EQ(image(set.transform(), "Face").colour(), own);
  EXPECT_EQ(ui::buttonLabel(set)->colour(), own);
  EXPECT_EQ(ui::buttonLabel(set)->fontSize(), 12);

  EXPECT_EQ(image(ui::createPanel(root(), "Panel", {}).root.transform(), "Body").colour(), look.panel);
  EXPECT_EQ(ui::createText(root(), "Text", {}, {.text = "hi"}).colour(), look.text);
  // createGauge returns the fill, not the whole gauge; the track is the Image on the fill's
  // parent.
  Image& fill = ui::createGauge(root(), "Gauge", {}, {});
  EXPECT_EQ(fill.colour(), look.success);
  EXPECT_EQ(fill.transform().parent()->gameObject().getComponent<Image>()->colour(), look.track);
}

// The theme is read while a widget is built and the colour is stored in its Image, so a later
// setTheme does not recolour widgets that already exist.
TEST_F(WidgetKitTest, AThemeSetLaterChangesOnlyWhatIsBuiltAfter) {
  Button& before = ui::createButton(root(), "Before", {.size = {200, 80}}, {.label = "Go"});
  UiTheme other = look;
  other.primary = {0.1f, 0.1f, 0.9f, 1.0f};
  ui.setTheme(other);
  Button& after = ui::createButton(root(), "After", {.size = {200, 80}}, {.label = "Go"});
  EXPECT_EQ(image(before.transform(), "Face").colour(), look.primary);
  EXPECT_EQ(image(after.transform(), "Face").colour(), other.primary);
}

TEST_F(WidgetKitTest, ASpriteDrawnUnderANameIsDrawnOnceAndShared) {
  int draws = 0;
  // Counts its own calls through the captured reference, which shows whether the library drew
  // again or returned the stored sprite.
  const auto draw = [&draws] {
    ++draws;
    return std::make_shared<const Sprite>(2, 2, std::vector<std::uint8_t>(16, 255));
  };
  const auto first = ui.sprites().drawn("icon/test", draw);
  const auto again = ui.sprites().drawn("icon/test", draw);
  const auto other = ui.sprites().drawn("icon/other", draw);
  // Shared pointers compare by address, not by pixels: the two requests for one name have to yield
  // the same object, while the other name yields a second one although its pixels are identical.
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  // Three requests under two names make two draws.
  EXPECT_EQ(draws, 2);
  Image& icon = ui::createIcon(root(), "Icon", {}, first);
  EXPECT_EQ(icon.sprite(), first);
  EXPECT_EQ(icon.colour(), look.text) << "tinted in the theme's text colour";
  // An icon is decoration, so it must not catch taps meant for what lies beneath it.
  EXPECT_FALSE(icon.raycastTarget());
}

// Each call makes a new object, so two of these sprites can be told apart by pointer although they
// look alike. The 16 bytes are 2 x 2 texels of four channels.
std::shared_ptr<const Sprite> whiteSprite() {
  return std::make_shared<const Sprite>(2, 2, std::vector<std::uint8_t>(16, 255));
}

TEST_F(WidgetKitTest, ARimButtonIsItsFaceWithAnOpaqueDarkerRimAlongTheBottom) {
  // Half transparent on purpose: the rim has to be opaque even so, which an opaque colour could
  // not show.
  const glm::vec4 translucent{0.8f, 0.6f, 0.2f, 0.5f};
  Button& rimmed = ui::createButton(root(), "Rimmed", Placement::centred({0, 0}, {200, 80}),
                                    {.label = "Go", .colour = translucent, .style = ui::ButtonStyle::Rim});
  // Here the button's own Image is the face, the reverse of the default style, where it is the
  // edge; hence there is no "Face" child.
  EXPECT_EQ(rimmed.gameObject().getComponent<Image>()->colour(), translucent) << "the face takes the hits";
  EXPECT_EQ(rimmed.transform().find("Face"), nullptr);
  Image& rim = image(rimmed.transform(), "Rim");
  // Only the colour is scaled and alpha is set to 1: (0.8, 0.6, 0.2, 0.5) becomes (0.496, 0.372,
  // 0.124, 1).
  EXPECT_EQ(rim.colour(), glm::vec4(glm::vec3(translucent) * 0.62f, 1.0f));
  EXPECT_FALSE(rim.raycastTarget());
  const auto* rimRect = rim.gameObject().getComponent<RectTransform>();
  // Anchored at the middle of the bottom edge, the rim spans the button's full 200 units and is 8
  // high.
  EXPECT_EQ(rimRect->anchorMin(), glm::vec2(0.5f, 0.0f));
  EXPECT_EQ(rimRect->sizeDelta(), glm::vec2(200, 8));
  const Text* label = ui::buttonLabel(rimmed);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Go");
  // The label is inset from the 200 x 80 button by 12 units across and 4 down.
  EXPECT_EQ(label->gameObject().getComponent<RectTransform>()->sizeDelta(), glm::vec2(188, 76));
}

TEST_F(WidgetKitTest, ADialogIsAScrimOverATitledPanelClosedUntilAsked) {
  // SetUp leaves these two fields at their defaults, so they are given values of their own here
  // and the theme is set again.
  look.scrim = {0.0f, 0.0f, 0.1f, 0.5f};
  look.titleSize = 47;
  ui.setTheme(look);
  // Neither active nor an offset is given, so this checks the defaults: the dialog starts closed
  // and its panel sits 40 units below the centre.
  ui::Dialog shut = ui::createDialog(root(), "Shut", {.size = {500, 300}, .title = "Settings"});
  EXPECT_FALSE(shut.root.activeSelf());
  EXPECT_EQ(shut.root.getComponent<Image>()->colour(), look.scrim);
  // The panel is a child of the scrim, so switching the root on or off shows or hides both
  // together.
  EXPECT_EQ(shut.panel.transform().parent(), &shut.root.transform());
  const auto* panelRect = shut.panel.getComponent<RectTransform>();
  EXPECT_EQ(panelRect->sizeDelta(), glm::vec2(500, 300));
  EXPECT_EQ(panelRect->anchoredPosition(), glm::vec2(0, -40)) << "below the advert banner strip";
  const Transform* title = shut.panel.transform().find("Title");
  ASSERT_NE(title, nullptr);
  const Text* text = title->gameObject().getComponent<Text>();
  EXPECT_EQ(text->text(), "Settings");
  EXPECT_EQ(text->fontSize(), look.titleSize);

  // The opposite choices: open from the start, and without a title the "Title" child is not
  // created at all, rather than left empty.
  ui::Dialog open = ui::createDialog(root(), "Open", {.size = {500, 300}, .active = true});
  EXPECT_TRUE(open.root.activeSelf());
  EXPECT_EQ(open.panel.transform().find("Title"), nullptr) << "no title asked for";
}

TEST_F(WidgetKitTest, RoundCaptionedAndCloseButtonsTakeTheThemesColoursAndIcons) {
  look.secondary = {0.2f, 0.3f, 0.9f, 1.0f};
  look.danger = {0.9f, 0.2f, 0.2f, 1.0f};
  // A different object from the icon below, so the close button cannot pass by showing the other
  // buttons' sprite.
  look.closeIcon = whiteSprite();
  ui.setTheme(look);
  const auto icon = whiteSprite();
  Button& round = ui::createRoundButton(root(), "Round", Placement::centred({0, 0}, {100, 100}), icon);
  EXPECT_EQ(round.gameObject().getComponent<Image>()->colour(), look.secondary);
  EXPECT_EQ(image(round.transform(), "Icon").sprite(), icon);
  EXPECT_EQ(image(round.transform(), "Icon").colour(), look.text);

  const glm::vec4 own{0.4f, 0.8f, 0.4f, 1.0f};
  Button& captioned = ui::createCaptionedButton(root(), "Shop", {0, 1}, {10, -10}, icon, "Shop", own);
  EXPECT_EQ(captioned.gameObject().getComponent<Image>()->colour(), own);
  // The function returns the button itself, but the button sits in a holder named after it, with
  // the caption as its sibling. Code that moves or hides the whole widget has to act on this
  // parent.
  const Transform& holder = *captioned.transform().parent();
  EXPECT_EQ(holder.gameObject().name(), "Shop Holder");
  // The cast is there only because image() takes a mutable Transform.
  EXPECT_EQ(image(const_cast<Transform&>(holder), "Caption/Body").colour(), look.panel);
  EXPECT_EQ(holder.find("Caption/Text")->gameObject().getComponent<Text>()->text(), "Shop");

  ui::Dialog dialog = ui::createDialog(root(), "Dialog", {.size = {500, 300}, .active = true});
  Button& close = ui::createCloseButton(dialog.panel.transform());
  EXPECT_EQ(close.gameObject().getComponent<Image>()->colour(), look.danger);
  EXPECT_EQ(image(close.transform(), "Icon").sprite(), look.closeIcon);
  EXPECT_EQ(close.gameObject().getComponent<RectTransform>()->anchorMin(), glm::vec2(1, 1)) << "top-right corner";

  // Without an icon in the theme the close button falls back to a text mark. The theme is set
  // again before the second button is built, as the first keeps the icon it was built with.
  look.closeIcon = nullptr;
  ui.setTheme(look);
  Button& marked = ui::createCloseButton(dialog.panel.transform(), "Marked");
  const Transform* mark = marked.transform().find("Mark");
  ASSERT_NE(mark, nullptr) << "a text mark without a close icon";
  EXPECT_EQ(mark->gameObject().getComponent<Text>()->text(), "X");
}

TEST_F(WidgetKitTest, AToggleHasAnOnAndAnOffFaceInTheTheme) {
  look.panelRaised = {0.5f, 0.5f, 0.55f, 1.0f};
  ui.setTheme(look);
  ui::Toggle toggle = ui::createToggle(root(), "Sound", Placement::centred({0, 0}, {160, 64}));
  EXPECT_EQ(toggle.button.gameObject().getComponent<Image>()->colour(), look.track);
  // One row for each face: the object, its label and the theme colours it should have.
  struct Face {
    GameObject* face;
    const char* text;
    glm::vec4 colour, textColour;
  };
  // The on face pairs the success colour with dark text, the off face the raised panel colour with
  // the normal text colour.
  for (const Face& f :
       {Face{&toggle.on, "ON", look.success, look.textDark}, Face{&toggle.off, "OFF", look.panelRaised, look.text}}) {
    EXPECT_EQ(f.face->getComponent<Image>()->colour(), f.colour) << f.text;
    EXPECT_FALSE(f.face->getComponent<Image>()->raycastTarget()) << "taps reach the toggle's button";
    const Text* text = f.face->transform().find("Label")->gameObject().getComponent<Text>();
    EXPECT_EQ(text->text(), f.text);
    EXPECT_EQ(text->colour(), f.textColour);
  }
}

// Adds values for the theme's hud part that differ from their general counterparts, so an in-level
// widget that falls back to the general panel, track or text colour fails.
class InLevelWidgetTest : public WidgetKitTest {
 protected:
  void SetUp() override {
    // The base goes first, since it makes the canvas and fills the rest of the theme; the theme is
    // then set a second time to take in the hud values.
    WidgetKitTest::SetUp();
    look.hud.panel = {0.1f, 0.2f, 0.3f, 0.7f};
    look.hud.scrim = {0.0f, 0.0f, 0.2f, 0.6f};
    look.hud.dialog = {0.2f, 0.2f, 0.4f, 0.9f};
    look.hud.track = {0.1f, 0.0f, 0.0f, 0.5f};
    look.hud.text = {0.9f, 0.9f, 0.7f, 1.0f};
    look.hud.holdLabelSize = 19;
    look.hud.titleBarSize = 37;
    look.hud.titleBarHeight = 80.0f;
    look.hud.gaugeInset = 5.0f;
    ui.setTheme(look);
  }
};

TEST_F(InLevelWidgetTest, PanelsIconButtonsAndGaugesTakeTheHudPartOfTheTheme) {
  Image& panel = ui::createFlatPanel(root(), "Panel", Placement::centred({0, 0}, {200, 100}));
  EXPECT_EQ(panel.colour(), look.hud.panel);
  EXPECT_EQ(panel.type(), ImageType::Sliced);
  EXPECT_EQ(panel.transform().childCount(), 0u) << "one image, no shadow";

  const auto icon = whiteSprite();
  Button& pause = ui::createIconButton(root(), "Pause", Placement::centred({0, 0}, {60, 60}), icon);
  EXPECT_EQ(pause.gameObject().getComponent<Image>()->colour(), look.hud.panel);
  Image& mark = image(pause.transform(), "Icon");
  EXPECT_EQ(mark.sprite(), icon);
  EXPECT_EQ(mark.colour(), look.hud.text);
  EXPECT_FALSE(mark.raycastTarget()) << "taps reach the button";
  // The icon takes 0.62 of the button's side: 60 gives 37.2, compared with a float tolerance.
  EXPECT_FLOAT_EQ(mark.gameObject().getComponent<RectTransform>()->sizeDelta().x, 60 * 0.62f);

  const glm::vec4 orange{1.0f, 0.6f, 0.1f, 1.0f};
  // Only the fill colour is given, so the track still has to come from the hud theme.
  Image& fill = ui::createGauge(root(), "Fuel", Placement::centred({0, 0}, {132, 22}),
                                {.fill = orange, .style = ui::GaugeStyle::Hud});
  EXPECT_EQ(fill.colour(), orange);
  EXPECT_EQ(fill.type(), ImageType::Filled);
  EXPECT_EQ(fill.transform().parent()->gameObject().getComponent<Image>()->colour(), look.hud.track);
  // The inset counts on both sides of each axis: 5 gives a size delta of (-10, -10), which leaves
  // 122 x 12 of a stretched 132 x 22 gauge.
  EXPECT_EQ(fill.gameObject().getComponent<RectTransform>()->sizeDelta(), glm::vec2(-2 * look.hud.gaugeInset));
}

TEST_F(InLevelWidgetTest, AHoldButtonReportsPressAndReleaseInOrder) {
  // Captured by reference, while the button lives until the fixture unloads the scene. The press
  // is therefore released and processed before the test ends, so that no later call reaches a
  // destroyed vector.
  std::vector<bool> calls;
  GameObject& brake = ui::createHoldButton(root(), "Brake", Placement::centred({0, 0}, {124, 124}), {.label = "BRAKE"},
                                           [&calls](bool held) { calls.push_back(held); });
  EXPECT_EQ(brake.getComponent<Image>()->colour(), look.hud.panel);
  const Text* label = brake.transform().find("Label")->gameObject().getComponent<Text>();
  EXPECT_EQ(label->text(), "BRAKE");
  EXPECT_EQ(label->fontSize(), look.hud.holdLabelSize);
  EXPECT_EQ(label->colour(), look.hud.text);

  // The middle of the 1280 x 720 screen, where the centred button lies. The frame after each
  // pointer change lets the systems handle it before the calls are checked.
  pointer.press({640, 360});
  runFrames(1);
  EXPECT_EQ(calls, std::vector<bool>{true}) << "held while the finger is down";
  runFrames(3);
  EXPECT_EQ(calls, std::vector<bool>{true}) << "no repeats while held";
  pointer.release();
  runFrames(1);
  // The whole history is compared, so a repeated or swapped call fails as well as a missing one.
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST_F(InLevelWidgetTest, ATitleBarDialogIsACardWithAColouredBarOverTheHudScrim) {
  const glm::vec4 blue{0.2f, 0.5f, 0.9f, 1.0f};
  // The offset is given as zero to override the default shift downwards; the card is expected at
  // the exact centre below.
  ui::Dialog dialog = ui::createDialog(root(), "Pause Dialog",
                                       {.size = {520, 390}, .title = "PAUSED", .offset = {0, 0}, .titleBar = blue});
  EXPECT_FALSE(dialog.root.activeSelf());
  EXPECT_EQ(dialog.root.getComponent<Image>()->colour(), look.hud.scrim);
  EXPECT_EQ(dialog.panel.name(), "Card") << "the autopilot finds buttons under \"Card/\"";
  EXPECT_EQ(dialog.panel.transform().parent(), &dialog.root.transform());
  EXPECT_EQ(dialog.panel.getComponent<Image>()->colour(), look.hud.dialog);
  EXPECT_TRUE(dialog.panel.getComponent<Image>()->raycastTarget()) << "the card keeps taps off the scrim";
  const auto* card = dialog.panel.getComponent<RectTransform>();
  EXPECT_EQ(card->sizeDelta(), glm::vec2(520, 390));
  EXPECT_EQ(card->anchoredPosition(), glm::vec2(0, 0));
  Image& bar = image(dialog.panel.transform(), "Title Bar");
  EXPECT_EQ(bar.colour(), blue);
  // The bar is as wide as the card, and its height comes from the theme.
  EXPECT_EQ(bar.gameObject().getComponent<RectTransform>()->sizeDelta(), glm::vec2(520, look.hud.titleBarHeight));
  const Text* title = dialog.panel.transform().find("Title Bar/Title")->gameObject().getComponent<Text>();
  EXPECT_EQ(title->text(), "PAUSED");
  // titleBarSize is the font size of the title, not to be confused with titleBarHeight, the height
  // of the bar.
  EXPECT_EQ(title->fontSize(), look.hud.titleBarSize);
  EXPECT_EQ(title->colour(), look.hud.text);
  EXPECT_EQ(title->fontStyle(), FontStyle::Bold);
}

}  // namespace
}  // namespace bl::test
