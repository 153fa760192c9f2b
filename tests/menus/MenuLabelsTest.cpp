// The menu's labels that follow the game's state: the garage's nameplate, the level list's chapter title, a
// chapter card's count of open levels and of its stars, and a level card's stars.

#include <gtest/gtest.h>

#include "menus/ChapterProgress.h"
#include "menus/ChapterTitle.h"
#include "menus/GarageNameplate.h"
#include "menus/LevelCardStars.h"
#include "state/PrefKeys.h"
#include "tests/menus/MiniMenu.h"

namespace bl::test {
namespace {

// Builds the menu and runs one frame before each test. The tests then add their label component to
// this running scene through s, which is why their fields have to be filled before the next frame
// or activation.
class MenuLabelsTest : public MenuFixture {
 protected:
  MiniMenu menu;
  Scene* s = nullptr;

  void SetUp() override {
    s = &scene([this](Scene& built) { menu = buildMiniMenu(*this, built); });
    runFrames(1);
  }
};

TEST_F(MenuLabelsTest, TheNameplateNamesTheShownVehicleAndItsPlaceInTheRow) {
  Text& label = text(*s, "Nameplate");
  auto& plate = label.gameObject().addComponent<GarageNameplate>();
  plate.label = label;
  plate.menu = *menu.script;
  plate.names = {"City Bus", "Express Bus", "Coach"};
  runFrames(1);
  EXPECT_EQ(label.text(), "Tap the arrows to browse") << "no vehicle shown yet";
  menu.script->PlayButtonClicked();
  menu.script->SelectChapter(0);
  menu.script->LevelButtonClicked(1);
  dismissAdverts();
  runFor(1.1);
  // The test does not assume which vehicle the garage opens with. It only requires one that has a
  // name, then derives the text from it. The number counts from 1 and the names from 0, so vehicle
  // 1 reads "1 / 3" followed by names[0], "City Bus".
  const int shown = menu.script->shownVehicle();
  ASSERT_GE(shown, 1);
  ASSERT_LE(shown, 3);
  EXPECT_EQ(label.text(), std::to_string(shown) + " / 3  \u00B7  " + plate.names[static_cast<std::size_t>(shown - 1)]);
  menu.script->RightNavButton_OnClick();
  runFor(1.1);
  ASSERT_EQ(menu.script->shownVehicle(), shown + 1);
  // One step to the right raises the number by one, so the new vehicle's name sits at index shown.
  EXPECT_EQ(label.text(), std::to_string(shown + 1) + " / 3  \u00B7  " + plate.names[static_cast<std::size_t>(shown)]);
}

TEST_F(MenuLabelsTest, TheChapterTitleFollowsTheChosenChapterAndFallsBackToTheFirst) {
  Text& label = text(*s, "Chapter title");
  auto& title = label.gameObject().addComponent<ChapterTitle>();
  title.label = label;
  title.titles = {"Downtown", "Hills"};
  // With two titles, chapters 5 and -1 lie outside the valid range 0 to 1 and show the first
  // title. The last row returns to chapter 1 to prove that the fallback does not stick.
  const struct {
    int chapter;
    const char* shown;
  } cases[] = {{0, "Downtown"}, {1, "Hills"}, {5, "Downtown"}, {-1, "Downtown"}, {1, "Hills"}};
  for (const auto& c : cases) {
    // Nothing tells the label about the change. It has to notice the new chapter by itself within
    // the next frame.
    GameConstant::currentChapter = c.chapter;
    runFrames(1);
    EXPECT_EQ(label.text(), c.shown) << "chapter " << c.chapter;
  }
}

TEST_F(MenuLabelsTest, AChapterCardCountsTheStoredOpenLevelsEachTimeItShows) {
  Text& label = text(*s, "Progress");
  // The object is off while it is wired. The first activation in the loop then finds label and
  // chapter already set.
  label.gameObject().setActive(false);
  auto& progress = label.gameObject().addComponent<ChapterProgress>();
  progress.label = label;
  progress.chapter = 1;
  // The count is held between 1 and 10: a stored 25 shows 10, while -3 or an absent key shows 1.
  // The row for the absent key must stay first, because the store keeps what later rows write.
  const struct {
    int stored;  // 0: key absent
    const char* shown;
  } cases[] = {{0, "1 of 10 levels open"},
               {4, "4 of 10 levels open"},
               {10, "10 of 10 levels open"},
               {25, "10 of 10 levels open"},
               {-3, "1 of 10 levels open"}};
  for (const auto& c : cases) {
    if (c.stored != 0) store->setInt(keys::unlockLevelsKey(1), c.stored);
    label.gameObject().setActive(true);
    // The text is checked without running a frame, so the component has to write it during
    // activation.
    EXPECT_EQ(label.text(), c.shown) << "stored " << c.stored;
    label.gameObject().setActive(false);
  }
}

TEST_F(MenuLabelsTest, AChapterCardAddsUpItsLevelsBestStars) {
  Text& label = text(*s, "Progress");
  Text& starsLabel = text(*s, "Stars");
  label.gameObject().setActive(false);
  auto& progress = label.gameObject().addComponent<ChapterProgress>();
  progress.label = label;
  progress.starsLabel = starsLabel;
  progress.chapter = 1;
  label.gameObject().setActive(true);
  // The total is ten levels of three stars, which makes 30. Without any star key the sum is 0.
  EXPECT_EQ(starsLabel.text(), "0 / 30") << "a save from before stars";
  label.gameObject().setActive(false);
  store->setInt(keys::levelStarsKey(1, 1), 3);
  store->setInt(keys::levelStarsKey(1, 2), 2);
  store->setInt(keys::levelStarsKey(0, 3), 3);  // another chapter's
  label.gameObject().setActive(true);
  // Levels 1 and 2 give 3 + 2 = 5. The three stars stored for chapter 0 must not be added.
  EXPECT_EQ(starsLabel.text(), "5 / 30");
}

TEST_F(MenuLabelsTest, ALevelCardLightsItsBestStarsAndShowsNoneWithoutTheKey) {
  GameObject& card = object(*s, "Level 2");
  GameObject& row = object(*s, "Stars", &card);
  // Activation is what refreshes the card, so it stays off until the level, the row and the stars
  // are in place.
  card.setActive(false);
  auto& stars = card.addComponent<LevelCardStars>();
  stars.chapter = 0;
  stars.level = 2;
  stars.row = row;
  for (int i = 0; i < 3; ++i) {
    stars.lit.emplace_back(object(*s, "Star " + std::to_string(i + 1), &row));
  }
  const auto lit = [&stars] {
    int n = 0;
    for (const Handle<GameObject>& star : stars.lit) n += star->activeSelf() ? 1 : 0;
    return n;
  };
  // The order matters. The absent key comes first, and 2 after 3 shows that a star lit earlier
  // goes dark again. A stored 9 lights no more than the three stars there are.
  const struct {
    int stored;  // 0: key absent
    bool row;
    int lit;
  } cases[] = {{0, false, 0}, {1, true, 1}, {3, true, 3}, {2, true, 2}, {9, true, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    if (c.stored != 0) store->setInt(keys::levelStarsKey(0, 2), c.stored);
    // This is written in the first round too, where the row must stay hidden even though the older
    // key holds 3.
    store->setInt(keys::sceneStarsKey(2), 3);  // the older key is not read
    card.setActive(true);
    EXPECT_EQ(row.activeSelf(), c.row);
    EXPECT_EQ(lit(), c.lit);
    card.setActive(false);
  }
}

}  // namespace
}  // namespace bl::test
