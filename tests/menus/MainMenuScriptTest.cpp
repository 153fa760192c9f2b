// The main menu's shell: the opening screen, screen switching, the sound and music settings across restarts,
// quality ticks, the balance label, the back key, links and the rate dialog.

#include <functional>
#include <set>

#include "platform/device/Device.h"
#include "tests/menus/MiniMenu.h"

namespace bl::test {
namespace {

using Screens = std::set<std::string>;

// Every open() overwrites menu, so script() refers to the scene built last. A pointer taken from
// it before a second open() must not be used afterwards.
class MainMenuScriptTest : public MenuFixture {
 protected:
  MiniMenu menu;

  // An empty builder is enough for GamePlay, because the tests check only that its load is pending
  // and never look inside it.
  void SetUp() override {
    engine.scenes().registerScene({"GamePlay", 2, [](Scene&) -> Status { return {}; }});
  }

  // Calling this a second time plays the part of a restart. The menu is built anew, while the
  // store and the static flags in GameConstant and PlayerPrefTags live outside the scene and keep
  // their values. A test that wants a flag at its initial value has to put it back itself.
  void open() {
    scene([this](Scene& s) { menu = buildMiniMenu(*this, s); });
  }
  MainMenuScript& script() { return *menu.script; }

  // Which of the screens (and chapter level lists) are active.
  Screens activeScreens() {
    Screens on;
    const std::pair<const char*, Handle<GameObject>> screens[] = {
        {"main", script().MainMenuScreen},        {"header", script().menuLiveData},
        {"chapters", script().ChappterSelection}, {"levels", script().LSSScreen},
        {"garage2d", script().VehicleScreen},     {"garage3d", script().vehiclestuff}};
    // activeSelf() reads an object's own switch and ignores its parents. A chapter list can
    // therefore be reported while the levels screen that holds it is off.
    for (const auto& [name, object] : screens) {
      if (object->activeSelf()) on.insert(name);
    }
    // The suffix is the zero-based chapter index, so "list1" stands for chapters[1].
    for (std::size_t c = 0; c < script().chapters.size(); ++c) {
      if (script().chapters[c]->activeSelf()) on.insert("list" + std::to_string(c));
    }
    return on;
  }
};

TEST_F(MainMenuScriptTest, ScreensSwitchAsTheTableSays) {
  // The two numbers go into GameConstant before the menu is built, and steps run after its first
  // frame. The expected set is compared whole, so a screen left on by mistake fails a case just as
  // a missing one does.
  struct Case {
    const char* name;
    int screenNo;
    int chapter;
    std::function<void(MainMenuScript&)> steps;
    Screens expected;
  };
  const Case cases[] = {
      {"fresh start opens the title screen", 0, 0, [](MainMenuScript&) {}, {"main", "header"}},
      {"back from a level opens that chapter's list", 1, 1, [](MainMenuScript&) {}, {"levels", "list1"}},
      {"an unknown screen number keeps the scene's activation", 7, 0, [](MainMenuScript&) {}, {"main", "header"}},
      {"play opens chapter selection", 0, 0, [](MainMenuScript& m) { m.PlayButtonClicked(); }, {"chapters"}},
      {"garage from the title screen",
       0,
       0,
       [](MainMenuScript& m) { m.GarageButtonClicked(); },
       {"garage2d", "garage3d"}},
      {"a chapter opens its list",
       0,
       0,
       [](MainMenuScript& m) {
         m.PlayButtonClicked();
         m.SelectChapter(1);
       },
       {"levels", "list1"}},
      {"a level opens the garage",
       0,
       0,
       [](MainMenuScript& m) {
         m.PlayButtonClicked();
         m.SelectChapter(0);
         // Opening the garage turns the levels screen off but leaves the list's own switch on,
         // hence "list0" without "levels" in the expected set.
         m.LevelButtonClicked(2);
       },
       {"list0", "garage2d", "garage3d"}},
      {"back from the garage",
       0,
       0,
       [](MainMenuScript& m) {
         m.PlayButtonClicked();
         m.SelectChapter(1);
         m.LevelButtonClicked(2);
         // Back from the garage goes straight to the title screen and not to the level list. It
         // also clears the list's switch, so "list1" is gone here although it was on in the
         // garage.
         m.BackButtonClicked();
       },
       {"main", "header"}},
      {"back from a level list", 1, 0, [](MainMenuScript& m) { m.BackButtonClicked(); }, {"main", "header"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both statics are written for each case, since they outlive the scene and the previous case
    // may have changed them. They must be set before open(), because the cases without steps
    // expect the menu to pick its screen from them on its own.
    GameConstant::screenNo = c.screenNo;
    GameConstant::currentChapter = c.chapter;
    open();
    runFrames(1);
    c.steps(script());
    EXPECT_EQ(activeScreens(), c.expected);
  }
}

TEST_F(MainMenuScriptTest, SelectLoadsTheGameplaySceneWithTheChoicesStored) {
  open();
  runFrames(1);
  script().PlayButtonClicked();
  // Chapters count from 0 and levels from 1, so this is the second chapter and its sixth level.
  // The stored values checked below keep the same bases.
  script().SelectChapter(1);
  script().LevelButtonClicked(6);
  script().SelectButtonClicked();
  EXPECT_TRUE(script().loading->activeSelf());
  EXPECT_EQ(engine.scenes().pendingLoad(), std::nullopt);  // the overlay is drawn for a frame first
  runFrames(1);
  EXPECT_EQ(engine.scenes().pendingLoad(), "GamePlay");
  // The fallback 0 differs from the expected 6, so an absent key fails the check instead of
  // passing by accident.
  EXPECT_EQ(store->getInt("CurrentLevel", 0), 6);
  EXPECT_EQ(GameConstant::currentChapter, 1);
  // No arrow is pressed in this test, so 4 is the vehicle the menu itself arrived at for these
  // choices.
  EXPECT_EQ(store->getInt("Selected Bus", 0), 4);
}

TEST_F(MainMenuScriptTest, FreshInstallHasBothTogglesOnAndTheTrackPlaying) {
  // No frame runs between opening and checking. The toggles and the track must already be settled
  // when the scene has loaded.
  open();
  EXPECT_TRUE(script().soundOn->activeSelf());
  EXPECT_FALSE(script().soundOff->activeSelf());
  EXPECT_TRUE(script().musicOn->activeSelf());
  EXPECT_FALSE(script().musicOff->activeSelf());
  EXPECT_TRUE(menu.music->isPlaying());
}

TEST_F(MainMenuScriptTest, SoundOffStopsTheTrackAndSurvivesARestart) {
  open();
  // The same call switches both ways: here it turns the sound off, and at the end of the test it
  // turns it on again.
  script().SoundFunction();
  EXPECT_FALSE(menu.music->isPlaying());
  EXPECT_FALSE(PlayerPrefTags::isSoundOn);
  EXPECT_EQ(store->getInt("Sound", 1), 0);

  PlayerPrefTags::isSoundOn = true;  // a new run starts with the initial value
  open();
  // The flag was true just before open(), so only the stored 0 can have made it false.
  EXPECT_FALSE(PlayerPrefTags::isSoundOn);
  EXPECT_FALSE(menu.music->isPlaying());
  EXPECT_TRUE(script().soundOff->activeSelf());
  EXPECT_FALSE(script().soundOn->activeSelf());

  script().SoundFunction();
  EXPECT_TRUE(menu.music->isPlaying());
  EXPECT_EQ(store->getInt("Sound", 0), 1);
}

// The two settings cover different sounds. The music flag governs the click of the menu's buttons,
// and the sound flag governs the looping track.
TEST_F(MainMenuScriptTest, MusicOffSilencesClicksButNotTheTrack) {
  open();
  script().musicFunction();
  EXPECT_EQ(store->getInt("Music", 1), 0);
  script().PlayButtonClicked();
  EXPECT_FALSE(menu.click->isPlaying());
  EXPECT_TRUE(menu.music->isPlaying());
  script().ClickSound();  // the unconditional click
  EXPECT_TRUE(menu.click->isPlaying());

  PlayerPrefTags::isMusicOn = true;
  open();
  EXPECT_FALSE(PlayerPrefTags::isMusicOn);
  EXPECT_TRUE(script().musicOff->activeSelf());
  script().musicFunction();
  script().SettingButtonClicked();
  // The second open() made a new click source, so the ClickSound() call before the restart cannot
  // be what is heard here.
  EXPECT_TRUE(menu.click->isPlaying());
}

TEST_F(MainMenuScriptTest, AnUnexpectedStoredSoundKeepsTheFlagAndTheFacesFollowIt) {
  // Neither 0 nor 1 is stored, so the flag has to keep what it held. Trying both values rules out
  // a fixed default that happens to match one of them.
  for (bool before : {false, true}) {
    SCOPED_TRACE(before);
    store->setInt("Sound", 5);
    PlayerPrefTags::isSoundOn = before;
    open();
    EXPECT_EQ(PlayerPrefTags::isSoundOn, before);
    EXPECT_EQ(script().soundOn->activeSelf(), before);
    EXPECT_EQ(script().soundOff->activeSelf(), !before);
    EXPECT_EQ(menu.music->isPlaying(), before);
  }
}

TEST_F(MainMenuScriptTest, QualityMovesTheSingleTickAndIsNotKept) {
  Device device(engine, {.headless = true});
  engine.services().provide<Device>(&device);
  open();
  script().setQualitySettings_Manually(2);
  EXPECT_EQ(device.qualityLevel(), 2);
  // Comparing all three ticks also shows that the Medium tick, which the scene starts with, went
  // off when High came on.
  std::vector<bool> ticks;
  for (const auto& tick : script().qualitySettingTick) ticks.push_back(tick->activeSelf());
  EXPECT_EQ(ticks, (std::vector<bool>{false, false, true}));

  open();  // a restart shows the scene's ticks again
  EXPECT_TRUE(script().qualitySettingTick[1]->activeSelf());
  EXPECT_FALSE(script().qualitySettingTick[2]->activeSelf());
  // The device is a local variable, while the services belong to the engine and outlive it. The
  // scene goes first, so that no component is left that could ask for the device, and then the
  // service is withdrawn before the variable ends.
  engine.scenes().unloadAll();
  engine.services().provide<Device>(nullptr);
}

TEST_F(MainMenuScriptTest, TheBackKeyReopensTheExitPromptEveryTime) {
  open();
  // The prompt is not closed between the two presses, so the second one also shows that the key
  // does not toggle it off.
  for (int press = 0; press < 2; ++press) {
    input.virtualInput().press(Action::Back);
    runFrames(1);
    EXPECT_TRUE(script().ShowExitAd->activeSelf());
  }
  script().ShowExitAd->setActive(false);
  // Frames without a new press must leave the prompt closed, so the earlier press may not linger
  // in the input.
  runFrames(3);
  EXPECT_FALSE(script().ShowExitAd->activeSelf());
}

TEST_F(MainMenuScriptTest, TheBalanceLabelUsesThousandsSeparators) {
  store->setInt("XP", 1234567);
  open();
  script().Cash_UI_Update();
  // The expected text comes from formatN0() itself. The test thus fixes which number is shown and
  // which formatter is used, not the look of the separators.
  EXPECT_EQ(script().XPText->text(), formatN0(1234567));
}

TEST_F(MainMenuScriptTest, RateDialogClosesTheSameWayWithEitherButtonAndOpensAgain) {
  open();
  // The dialog has two ways out that must act alike. The second round also proves that it can be
  // opened again after being closed.
  for (auto close : {&MainMenuScript::NotNowButtonClicked, &MainMenuScript::neverButtonClicked}) {
    // Both buttons are turned off by hand first. Finding them on after the close then shows that
    // closing turned them on.
    script().PlayButton->setActive(false);
    script().SettingButton->setActive(false);
    script().RateDialogueActive();
    EXPECT_TRUE(script().RateDialog->activeSelf());
    (script().*close)();
    EXPECT_FALSE(script().RateDialog->activeSelf());
    EXPECT_TRUE(script().PlayButton->activeSelf());
    EXPECT_TRUE(script().SettingButton->activeSelf());
  }
  // The fallback -1 is a value the toggles do not store, so getting it back means that the key is
  // absent.
  EXPECT_EQ(store->getInt("Music", -1), -1);  // the never button stores nothing
}

TEST_F(MainMenuScriptTest, LinkButtonsOpenTheirConfiguredPages) {
  open();
  // Only this address is set on the script. The rate and more-games pages come from the ad service
  // settings in the fixture.
  script().privacyPolicyLink = "https://example.com/privacy";
  script().privacyLink();
  script().RateDialogueActive();
  script().RatebuttonClicked();
  EXPECT_TRUE(script().RateDialog->activeSelf());  // the dialog stays open
  script().MoreAppsButtonClicked();
  script().moreButtonClicked();
  EXPECT_EQ(links.opened, (std::vector<std::string>{"https://example.com/privacy", "https://example.com/rate",
                                                    "https://example.com/more", "https://example.com/more"}));
  // Four links were opened but one event is expected, so the link buttons for privacy and more
  // games must not log a design event.
  EXPECT_EQ(events(), (std::vector<std::string>{"RateUsMenu"}));
}

}  // namespace
}  // namespace bl::test
