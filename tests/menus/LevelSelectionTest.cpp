// Chapter and level selection: the level list's unlock state and scroll, the level-unlock video, damaged saves,
// the stand-alone level list, the star display and the loading fill bar.

#include "menus/LevelSelectionScript.h"
#include "menus/LevelSelectionStarScript.h"
#include "menus/runAnimation.h"
#include "tests/menus/MiniMenu.h"

namespace bl::test {
namespace {

// The scene is built by open() and not in SetUp(), because the list takes its unlock state from
// the store when it starts: a test writes its values first, then opens. Opening again within a
// test builds a new scene over the same store.
class LevelListTest : public MenuFixture {
 protected:
  MiniMenu menu;

  void open() {
    scene([this](Scene& s) { menu = buildMiniMenu(*this, s); });
    runFrames(1);
  }
  MainMenuScript& script() { return *menu.script; }
  float listX() const { return menu.script->RectPos_Parent->transform().localPosition().x; }
};

// The list moves by 550 for each level after the first, so 4 unlocked levels give -300 - 3 * 550 =
// -1950. Only the buttons stop at ten: a stored 14 unlocks 10 of them but still scrolls by 13 *
// 550 = 7150.
TEST_F(LevelListTest, TheListUnlocksAndScrollsToTheHighestUnlockedLevel) {
  struct Case {
    int unlocked;  // stored; 0 means absent
    int buttons;
    float x;
  };
  // The scene places the list at x = -300; each card takes 550.
  for (const Case& c : {Case{0, 1, -300.0f}, Case{4, 4, -300.0f - 1650.0f}, Case{10, 10, -300.0f - 4950.0f},
                        Case{14, 10, -300.0f - 7150.0f}}) {
    SCOPED_TRACE(c.unlocked);
    // The first row needs the key to be absent, so it has to stay first; each later row overwrites
    // the value before it.
    if (c.unlocked > 0) store->setInt("TotalLevelsUnlocked0", c.unlocked);
    open();
    EXPECT_EQ(menu.unlockedButtons(0), c.buttons);
    EXPECT_FLOAT_EQ(listX(), c.x);
    EXPECT_FLOAT_EQ(menu.script->RectPos_Parent->transform().localPosition().y, -110.0f);
  }
}

// A chapter's buttons are unlocked only when it becomes current, so chapter 1 shows 0 until it is
// selected. Its 3 levels then scroll the list by 2 * 550 = 1100, while chapter 0 keeps its one
// unlocked level.
TEST_F(LevelListTest, ChoosingAChapterRefreshesItsOwnList) {
  store->setInt("TotalLevelsUnlocked1", 3);
  open();
  EXPECT_EQ(menu.unlockedButtons(1), 0);  // chapter 0 is current at start
  script().PlayButtonClicked();
  script().SelectChapter(1);
  EXPECT_EQ(GameConstant::currentChapter, 1);
  EXPECT_EQ(menu.unlockedButtons(1), 3);
  EXPECT_EQ(menu.unlockedButtons(0), 1);
  EXPECT_FLOAT_EQ(listX(), -300.0f - 1100.0f);
}

TEST_F(LevelListTest, ALevelUnlockVideoUnlocksOneMoreWithoutScrolling) {
  store->setInt("TotalLevelsUnlocked0", 3);
  open();
  script().SelectChapter(0);
  const float before = listX();
  // The screen is switched off first so that finding it active later proves the reward switched it
  // on.
  script().LSSScreen->setActive(false);
  dismissAdverts();
  script().WatchVideoButtonForLevel();
  completeRewardedVideo();
  EXPECT_EQ(store->getInt("TotalLevelsUnlocked0", 0), 4);
  EXPECT_EQ(menu.unlockedButtons(0), 4);
  EXPECT_TRUE(script().LSSScreen->activeSelf());
  // The flag stays set after the reward; the garage's video button relies on it to unlock a level
  // instead of paying cash.
  EXPECT_TRUE(GameConstant::isWatchVedioLevel);
  // Scrolling to the fourth level would have moved the list by another 550.
  EXPECT_FLOAT_EQ(listX(), before);
}

// The handler is called directly, without an advert. Ten is the last level, so the stored count
// must not grow to 11.
TEST_F(LevelListTest, AVideoWithEveryLevelUnlockedChangesNothing) {
  store->setInt("TotalLevelsUnlocked0", 10);
  open();
  script().videoAdShownLevel();
  EXPECT_EQ(store->getInt("TotalLevelsUnlocked0", 0), 10);
  EXPECT_EQ(menu.unlockedButtons(0), 10);
}

// A chapter number beyond the scene's two is treated as 0 both on screen and in the save: the
// unlock raises chapter 0's count from 2 to 3, and the fallback of -1 shows that no key for
// chapter 5 was written.
TEST_F(LevelListTest, AChapterWithoutAListIsShownAsChapter0) {
  GameConstant::screenNo = 1;
  GameConstant::currentChapter = 5;  // a damaged state: the scene has two chapters
  store->setInt("TotalLevelsUnlocked0", 2);
  open();
  EXPECT_TRUE(script().chapters[0]->activeSelf());
  EXPECT_EQ(menu.unlockedButtons(0), 2);
  script().videoAdShownLevel();
  EXPECT_EQ(store->getInt("TotalLevelsUnlocked0", 0), 3);
  EXPECT_EQ(store->getInt("TotalLevelsUnlocked5", -1), -1);
}

// Indexes start at 0 while the names start at 1, so index 6 is "Level 7". Asking for a chapter
// that doesn't exist gives an empty list.
TEST_F(LevelListTest, LevelButtonsAreWiredThroughTheirIndex) {
  open();
  EXPECT_EQ(script().levelButtons(0).size(), 10u);
  EXPECT_EQ(script().levelButtons(1)[6]->name(), "Level 7");
  EXPECT_TRUE(script().levelButtons(2).empty());
}

// ---- the stand-alone level list

class StandAloneListTest : public MenuFixture {
 protected:
  LevelSelectionScript* script = nullptr;
  // These point at objects of the current scene, so open() clears them before it builds another;
  // old entries would otherwise be counted after their scene is gone.
  std::vector<GameObject*> locks;

  void open() {
    locks.clear();
    scene(
        [this](Scene& s) {
          GameObject& root = object(s, "List");
          script = &root.addComponent<LevelSelectionScript>();
          for (int i = 0; i < 5; ++i) {
            locks.push_back(&object(s, "Lock", &root));
            script->Locks.emplace_back(*locks.back());
          }
          for (auto* field : {&script->MainMenuScreen, &script->LSSScreen, &script->VehicleScreen,
                              &script->vehiclestuff, &script->menuLiveData}) {
            *field = object(s, "screen", &root);
          }
        },
        "LevelSelection");
    runFrames(1);
  }
  // A level counts as open when its lock object is inactive.
  int openLocks() const {
    int count = 0;
    for (const GameObject* lock : locks) count += lock->activeSelf() ? 0 : 1;
    return count;
  }
};

TEST_F(StandAloneListTest, LocksOfUnlockedLevelsAreHiddenUpToTheLastLock) {
  // An absent count opens one level, 3 opens three, and 9 stops at the five locks the scene has.
  for (auto [stored, expected] : {std::pair{0, 1}, std::pair{3, 3}, std::pair{9, 5}}) {
    if (stored > 0) store->setInt("TotalLevelsUnlocked0", stored);
    open();
    EXPECT_EQ(openLocks(), expected);
  }
}

// The count rises twice for one press: from 1 to 2 inside the call, then to 3 when the advert
// starts.
TEST_F(StandAloneListTest, TheWatchButtonUnlocksAtOnceAndAgainWhenTheAdvertShows) {
  open();
  script->watchVideo();
  EXPECT_EQ(store->getInt("TotalLevelsUnlocked0", 0), 2);
  runFrames(2);  // the scene loads again; the new list hears the advert start
  EXPECT_EQ(store->getInt("TotalLevelsUnlocked0", 0), 3);
}

TEST_F(StandAloneListTest, ALevelOpensTheGarageWithoutASetUp) {
  open();
  script->LevelButtonClicked(6);
  EXPECT_EQ(store->getInt("CurrentLevel", 0), 6);
  EXPECT_TRUE(script->vehiclestuff->activeSelf());
  EXPECT_TRUE(script->VehicleScreen->activeSelf());
  EXPECT_FALSE(script->LSSScreen->activeSelf());
  // Choosing level 2 in the main menu's list grants vehicle 4; this list only stores the level and
  // switches screens.
  EXPECT_EQ(store->getInt("Bus4", 0), 0);
  script->BackButtonClicked();
  EXPECT_TRUE(script->MainMenuScreen->activeSelf());
  EXPECT_TRUE(script->menuLiveData->activeSelf());
}

// ---- stars

class StarsTest : public MenuFixture {
 protected:
  std::vector<GameObject*> holders;
  // Runs parallel to holders: index 0 belongs to level 1 in both.
  std::vector<std::array<Image*, 3>> stars;
  int holderCount = 0;

  void open(int holders_) {
    // The builder captures only this, so the count has to be in the member before scene() is
    // called.
    holderCount = holders_;
    holders.clear();
    stars.clear();
    scene([this](Scene& s) {
      GameObject& root = object(s, "Stars");
      auto& script = root.addComponent<LevelSelectionStarScript>();
      for (int i = 0; i < holderCount; ++i) {
        GameObject& holder = object(s, "Holder", &root);
        // The background is made before the stars, so it comes first among the holder's children
        // and the script has to tell it from the three stars.
        object(s, "Background", &holder);
        std::array<Image*, 3> images{};
        for (Image*& image : images) {
          // The loop variable hides the fixture's method of the same name, hence this->.
          image = &this->image(s, "Star", &holder);
          // Stars start unlit, so lit() counts only those the script has switched on.
          image->setEnabled(false);
        }
        holders.push_back(&holder);
        stars.push_back(images);
        script.Stars.emplace_back(holder);
      }
    });
    runFrames(1);
  }
  // The level counts from 1 and must not exceed the number of holders, since the index isn't
  // checked.
  int lit(int level) const {
    int count = 0;
    for (const Image* image : stars[static_cast<std::size_t>(level - 1)]) count += image->enabled() ? 1 : 0;
    return count;
  }
  int shownHolders() const {
    int count = 0;
    for (const GameObject* holder : holders) count += holder->activeSelf() ? 1 : 0;
    return count;
  }
};

// With nothing stored, one level counts as unlocked.
TEST_F(StarsTest, WithoutWritersOnlyTheFirstHolderShowsAndItIsEmpty) {
  open(10);
  EXPECT_EQ(shownHolders(), 1);
  EXPECT_EQ(lit(1), 0);
}

TEST_F(StarsTest, EachUnlockedLevelLightsItsStoredStars) {
  store->setInt("Levels Unlocked", 4);
  store->setInt("scene1Stars", 3);
  store->setInt("scene2Stars", 1);
  store->setInt("scene3Stars", 7);  // not a star count: nothing lights
  store->setInt("scene5Stars", 2);  // a locked level
  open(10);
  EXPECT_EQ(shownHolders(), 4);
  // Level 4 is unlocked without stored stars, so its holder shows with none lit. The extra
  // parentheses keep the macro from splitting its arguments at the commas inside the braces.
  EXPECT_EQ((std::vector<int>{lit(1), lit(2), lit(3), lit(4), lit(5)}), (std::vector<int>{3, 1, 0, 0, 0}));
}

TEST_F(StarsTest, TwelveUnlockedLevelsHideNothingAndLightTwelve) {
  store->setInt("Levels Unlocked", 12);
  store->setInt("scene12Stars", 2);
  open(12);
  EXPECT_EQ(shownHolders(), 12);
  EXPECT_EQ(lit(12), 2);
  open(10);  // more levels than holders: the extra ones are skipped
  EXPECT_EQ(shownHolders(), 10);
}

// ---- the loading fill bar

class FillBarTest : public MenuFixture {
 protected:
  runAnimation* bar = nullptr;
  Image* fill = nullptr;

  // The scene's name matters: the bar keeps speed 5 in "LevelSelection" and runs at 15 in a scene
  // of another name.
  void open(const std::string& sceneName) {
    scene(
        [this](Scene& s) {
          GameObject& root = object(s, "Loading");
          bar = &root.addComponent<runAnimation>();
          fill = &image(s, "Fill", &root);
          // The fill amount shows only on an image of the Filled type.
          fill->setType(ImageType::Filled);
          fill->setFillAmount(0.0f);
          bar->fillImage = *fill;
        },
        sceneName);
  }
};

// The bar moves once a second by the frame time times the speed: 15 / 60 = 0.25, then 0.5. Passing
// 0.38 at about 2 seconds starts the load, and the new scene takes over about 2.5 seconds later.
TEST_F(FillBarTest, OutsideLevelSelectionItFillsThreeTimesAsFastAndHoldsTwoAndAHalfSeconds) {
  bool built = false;
  engine.scenes().registerScene({"Next", 5, [&built](Scene&) -> Status {
                                   built = true;
                                   return {};
                                 }});
  store->setString("NextScene", "Next");
  open("Loading");
  runFrames(1);
  EXPECT_FLOAT_EQ(bar->speed, 15.0f);
  // The waits end slightly past a whole second, so the step due at that second has surely run.
  runFor(1.05);
  EXPECT_NEAR(fill->fillAmount(), 15.0f / 60.0f, 1e-4);  // one step of a frame's time x 15
  runFor(1.0);
  ASSERT_NE(bar->pendingLoad(), nullptr);  // 0.5 passed 0.38 at the second step
  EXPECT_FALSE(bar->goGoGo);
  runFor(2.3);
  // About 4.4 seconds have passed, just before the hold ends: the next scene is already built but
  // not yet active. The last 0.4 seconds carry the clock past 4.5.
  EXPECT_EQ(engine.activeScene().name(), "Loading");
  EXPECT_TRUE(built);
  runFor(0.4);
  EXPECT_EQ(engine.activeScene().name(), "Next");
}

// Each step adds 5 / 60 = 0.083, so the fourth reaches 0.333 and only the fifth, at 0.417, passes
// 0.38.
TEST_F(FillBarTest, InLevelSelectionItFillsAtSpeed5) {
  store->setString("NextScene", "");  // names no scene: nothing loads, nothing breaks
  open("LevelSelection");
  runFor(4.5);
  EXPECT_FLOAT_EQ(bar->speed, 5.0f);
  EXPECT_EQ(bar->pendingLoad(), nullptr);  // four steps make 0.33
  runFor(1.0);
  EXPECT_NEAR(fill->fillAmount(), 5.0f * (5.0f / 60.0f), 1e-3);  // 0.42 passed 0.38 at the fifth step
  // A load that fails still leaves an object to ask, and the active scene stays as it was.
  ASSERT_NE(bar->pendingLoad(), nullptr);
  EXPECT_TRUE(bar->pendingLoad()->failed());
  EXPECT_EQ(engine.activeScene().name(), "LevelSelection");
}

}  // namespace
}  // namespace bl::test
