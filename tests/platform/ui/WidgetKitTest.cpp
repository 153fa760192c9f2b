// The widget kit builds in the UI system's theme: what a widget's settings leave unset comes from the theme set
// when it is built, what they set wins, and sprites drawn under a name are drawn once.

#include <gtest/gtest.h>

#include "platform/ui/UiFactory.h"
#include "tests/platform/ui/UiFixture.h"

namespace bl::test {
namespace {

class WidgetKitTest : public UiFixture {
 protected:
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
  Transform& root() { return canvas->transform(); }
  static Image& image(Transform& t, const char* path) { return *t.find(path)->gameObject().getComponent<Image>(); }
};

TEST_F(WidgetKitTest, UnsetSettingsTakeTheThemeAndSetOnesWin) {
  Button& themed = ui::createButton(root(), "Themed", {.size = {200, 80}}, {.label = "Go"});
  EXPECT_EQ(image(themed.transform(), "Face").colour(), look.primary);
  EXPECT_EQ(themed.gameObject().getComponent<Image>()->colour(), shade(look.primary)) << "the edge, darker";
  EXPECT_EQ(themed.transform().find("Face")->gameObject().getComponent<RectTransform>()->sizeDelta().y,
            -look.buttonEdge);
  const Text* label = ui::buttonLabel(themed);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->colour(), look.textDark);
  EXPECT_EQ(label->fontSize(), look.bodySize);

  const glm::vec4 own{0.5f, 0.5f, 0.5f, 1.0f};
  Button& set = ui::createButton(root(), "Set", {.size = {200, 80}},
                                 {.label = "Go", .colour = own, .labelColour = own, .fontSize = 12});
  EXPECT_EQ(image(set.transform(), "Face").colour(), own);
  EXPECT_EQ(ui::buttonLabel(set)->colour(), own);
  EXPECT_EQ(ui::buttonLabel(set)->fontSize(), 12);

  EXPECT_EQ(image(ui::createPanel(root(), "Panel", {}).root.transform(), "Body").colour(), look.panel);
  EXPECT_EQ(ui::createText(root(), "Text", {}, {.text = "hi"}).colour(), look.text);
  Image& fill = ui::createGauge(root(), "Gauge", {}, {});
  EXPECT_EQ(fill.colour(), look.success);
  EXPECT_EQ(fill.transform().parent()->gameObject().getComponent<Image>()->colour(), look.track);
}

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
  const auto draw = [&draws] {
    ++draws;
    return std::make_shared<const Sprite>(2, 2, std::vector<std::uint8_t>(16, 255));
  };
  const auto first = ui.sprites().drawn("icon/test", draw);
  const auto again = ui.sprites().drawn("icon/test", draw);
  const auto other = ui.sprites().drawn("icon/other", draw);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  EXPECT_EQ(draws, 2);
  Image& icon = ui::createIcon(root(), "Icon", {}, first);
  EXPECT_EQ(icon.sprite(), first);
  EXPECT_EQ(icon.colour(), look.text) << "tinted in the theme's text colour";
  EXPECT_FALSE(icon.raycastTarget());
}

}  // namespace
}  // namespace bl::test
