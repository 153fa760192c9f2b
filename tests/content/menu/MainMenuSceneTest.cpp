// The main-menu scene as the game builds it: the controller's wiring, every screen's buttons on screen and on top
// at desktop and phone sizes, the daily rewards claimed through their real buttons on a shifted clock, and the road
// Play, chapter, level, garage and Select.

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <memory>
#include <vector>

#include "ads/AdsUtility.h"
#include "content/autopilot/MenuTour.h"
#include "content/menu/MainMenuScene.h"
#include "menus/CrossPromoCards.h"
#include "menus/CutsceneTweener.h"
#include "menus/DailyRewardUI.h"
#include "menus/DailyRewards.h"
#include "menus/DailyRewardsInterface.h"
#include "menus/MainMenuScript.h"
#include "menus/NumberFormat.h"
#include "menus/WallClock.h"
#include "menus/handleRateUs.h"
#include "platform/adservice/AdService.h"
#include "platform/input/InputSystem.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VirtualPointer.h"
#include "state/GameConstant.h"
#include "state/PlayerPrefTags.h"
#include "tests/support/EngineFixture.h"
#include "vehicle/RotateCar.h"

namespace bl::test {
namespace {

// Runs the real menu scene in a headless engine, works it with simulated clicks, keys and wheel
// turns, and reads the result back from the scene's objects and the store. The fixture owns the
// store and the systems; open loads a new menu, and press clicks and then lets time run. The store
// outlives each reload, so a new menu starts from what the last one saved. Tests that press the
// title's buttons straight away first store IsfirsttimeReward as 1, because with a fresh store the
// daily rewards open by themselves.
std::vector<content::MenuChapter> twoChapters() {
  std::vector<content::MenuChapter> chapters;
  for (const char* name : {"Harbour City", "Pine Valley"}) {
    chapters.push_back({name, std::vector<std::string>(10, "Pick up the passengers and drive to the depot.")});
  }
  return chapters;
}

// Holds the services the menu needs and swaps the UI when a test asks for another screen size. The
// engine belongs to the base class, so it is there before these members and still there after
// them; they have to be taken out of it before they are destroyed.
class MainMenuSceneTest : public EngineFixture {
 protected:
  // One store serves the whole test, across reloads and changes of screen size, so cash and
  // unlocked levels carry over.
  std::unique_ptr<Store> store = Store::inMemory();
  InputSystem input;
  TweenSystem tweens{engine.random()};
  std::unique_ptr<UiSystem> ui;
  AdService ads;
  std::unique_ptr<VirtualPointer> pointer;
  LocalDateTime clockNow = *LocalDateTime::fromLocal(2026, 5, 4, 18, 30, 0, std::chrono::minutes(120));
  // The clock reads clockNow through the fixture. The tests leave clockNow alone and move time
  // with setOffsetHours.
  WallClock clock{[this] { return clockNow; }, 0.0};

  void SetUp() override { useScreen({1280, 720}); }
  // Replaces the UI with one of the given size. The scene is unloaded first, while the UI its
  // widgets use still exists, and the old UI leaves the engine before the assignment below
  // destroys it. A test must call open again afterwards.
  void useScreen(glm::ivec2 size) {
    engine.scenes().unloadAll();
    if (ui) engine.removeSystem(*ui);
    ui = std::make_unique<UiSystem>(engine, UiSettings{.headlessScreenSize = size});
    // The pointer is tied to one UiSystem, so it has to be made again whenever the UI is.
    pointer = std::make_unique<VirtualPointer>(*ui);
    Services& services = engine.services();
    services.provide<Store>(store.get());
    // SetUp has already been here when a test changes the size, so these three join the engine on
    // the first call alone. The UI is added anew each time and therefore comes after them.
    if (!added_) {
      engine.addSystem(input);
      engine.addSystem(tweens);
      engine.addSystem(ads);
      added_ = true;
    }
    engine.addSystem(*ui);
    services.provide<InputSystem>(&input);
    services.provide<TweenSystem>(&tweens);
    services.provide<UiSystem>(ui.get());
    services.provide<AdService>(&ads);
    services.provide<WallClock>(&clock);
  }
  // Unloads the scene while its systems are still in place, then removes the systems in the
  // reverse of the order they were added. The engine outlives this class's members and would
  // otherwise keep pointers to destroyed systems.
  ~MainMenuSceneTest() override {
    engine.scenes().unloadAll();
    for (EngineSystem* system : std::initializer_list<EngineSystem*>{ui.get(), &ads, &tweens, &input}) {
      engine.removeSystem(*system);
    }
  }

  // Can be called again within a test: the scene is registered once, but each call loads a new
  // menu that reads the store afresh. Prefs must therefore be set before the call.
  void open() {
    if (!engine.scenes().isRegistered(content::kMainMenuSceneName)) {
      content::registerMainMenuScene(engine, {.chapters = twoChapters()});
    }
    ASSERT_TRUE(engine.scenes().loadSceneNow(content::kMainMenuSceneName).ok());
    runFor(1.5);  // the intro animations
  }
  // Looked up at each call, because loading the scene again brings a new controller. A reference
  // kept from before a second open would refer to the old one.
  MainMenuScript& menu() { return *MainMenuScript::mms; }
  DailyRewardsInterface& rewards() { return *engine.findObjectOfType<DailyRewardsInterface>(true); }

  // Presses a button as a finger would, then lets the screen settle.
  void press(GameObject* button) {
    // Callers hand over the result of find unchecked, so a wrong path is reported here and not
    // dereferenced.
    ASSERT_NE(button, nullptr);
    pointer->click(*button);
    runFor(0.6);
  }
  // Gives null for an empty handle as well as for a path that leads nowhere.
  GameObject* find(const Handle<GameObject>& root, const char* path) {
    Transform* found = root ? root->transform().find(path) : nullptr;
    return found != nullptr ? &found->gameObject() : nullptr;
  }

  // Every active, interactable button under root that is not in a scrolled list: on screen and on top.
  void expectButtonsReachable(const GameObject& root, const char* screen) {
    std::vector<Button*> buttons;
    root.getComponentsInChildren(buttons);
    const glm::vec2 size = ui->screenSize();
    int checked = 0;
    for (Button* button : buttons) {
      // Cards in a scrolled list may lie outside the view, so being off screen is no error for
      // them.
      if (!button->isInteractable() || button->gameObject().getComponentInParent<ScrollRect>() != nullptr) continue;
      // An arrow at the end of the row: its picture is off, and with it the button.
      if (const Image* own = button->gameObject().getComponent<Image>(); own != nullptr && !own->enabled()) continue;
      const Rect box = button->gameObject().getComponent<RectTransform>()->screenRect();
      SCOPED_TRACE(std::string(screen) + ": " + button->gameObject().name());
      // Half a pixel of slack on each side allows for rounding in the layout.
      EXPECT_GE(box.x, -0.5f);
      EXPECT_GE(box.y, -0.5f);
      EXPECT_LE(box.x + box.width, size.x + 0.5f);
      EXPECT_LE(box.y + box.height, size.y + 0.5f);
      // Asks what a click on the button's centre would hit. A button in the right place but
      // covered by another click target fails here, although its box passes the four checks above.
      EXPECT_EQ(ui->clickTargetAt(box.center()), &button->gameObject());
      ++checked;
    }
    // Without this a screen whose buttons were all missing or skipped would pass with nothing
    // checked.
    EXPECT_GT(checked, 0) << screen;
  }

 private:
  // Whether input, tweens and ads are already in the engine.
  bool added_ = false;
};

// Walks each straight camera move in small steps and measures the distance to every prop's box.
TEST_F(MainMenuSceneTest, TheTitleFlyOverPassesNoProp) {
  open();
  const auto* cuts = engine.findObjectOfType<CutsceneTweener>(true);
  ASSERT_NE(cuts, nullptr);
  // With no camera moves the loops below would pass without measuring anything.
  ASSERT_FALSE(cuts->CameraTransform.empty());
  // The props along the street, as boxes (a crown's box holds its sphere or cone).
  struct Box {
    glm::vec3 centre, half;
    std::string name;
  };
  std::vector<Box> props;
  engine.activeScene().forEachObject([&](GameObject& object) {
    const std::string& n = object.name();
    if (n == "Trunk" || n == "Crown" || n == "Lamp Post" || n == "Lamp Arm" || n == "Lamp" || n == "Shelter Roof" ||
        n == "Stop Sign") {
      // Half the scale serves as the box's half size, which suits shapes one unit across: a scale
      // of 4 reaches 2 from the centre.
      props.push_back({object.transform().position(), object.transform().lossyScale() * 0.5f, n});
    }
  });
  // The props are found by name, so renaming them in the scene would leave little to test. This
  // count makes such a change show.
  ASSERT_GT(props.size(), 40u);
  constexpr float kClearance = 1.0f;  // the near plane and a little air
  for (const TransitionTween& cut : cuts->CameraTransform) {
    const glm::vec3 a = cut.startingTransform->transform().position();
    const glm::vec3 b = cut.endingTransform->transform().position();
    // 101 points, both ends included; i = 25 is a quarter of the way.
    for (int i = 0; i <= 100; ++i) {
      const glm::vec3 p = a + (b - a) * (static_cast<float>(i) / 100.0f);
      for (const Box& box : props) {
        // On each axis, how far the point lies beyond the box, or 0 within its span; the length is
        // the distance to the box. A point 3 metres beyond it on x and 4 on z is 5 away. A point
        // inside gets 0 and fails.
        const glm::vec3 outside = glm::max(glm::abs(p - box.centre) - box.half, glm::vec3(0.0f));
        EXPECT_GT(glm::length(outside), kClearance)
            << cut.startingTransform->name() << " passes a " << box.name << " at " << p.x << ", " << p.y << ", " << p.z;
      }
    }
  }
}

TEST_F(MainMenuSceneTest, TheControllerIsWiredToEveryScreen) {
  open();
  MainMenuScript& m = menu();
  // The list holds pointers to the controller's handles, so one loop can check them all. A handle
  // added to the controller has to be added here too.
  for (const auto* field :
       {&m.MainMenuScreen, &m.menuLiveData,    &m.ChappterSelection, &m.LSSScreen,      &m.VehicleScreen,
        &m.vehiclestuff,   &m.SettingDialogue, &m.soundOn,           &m.soundOff,       &m.musicOn,
        &m.musicOff,       &m.ShowExitAd,      &m.PlayButton,        &m.SettingButton,  &m.buses,
        &m.lockedImg,      &m.SelectButton,    &m.notEnoughDialogue, &m.recomendedText, &m.leftButton,
        &m.rightButton,    &m.loading,         &m.RateDialog}) {
    EXPECT_TRUE(field->valid());
  }
  EXPECT_TRUE(m.XPText && m.costText && m.RectPos_Parent && m.Strength && m.Speed && m.Handling && m.Acceleration);
  EXPECT_EQ(m.cost.size(), 9u);
  EXPECT_EQ(m.cost[0], 0);
  EXPECT_EQ(m.cost[3], 0);
  EXPECT_EQ(m.states.size(), 9u);
  EXPECT_EQ(m.qualitySettingTick.size(), 3u);
  ASSERT_EQ(m.chapters.size(), 2u);
  for (int chapter = 0; chapter < 2; ++chapter) {
    const auto buttons = m.levelButtons(chapter);
    ASSERT_EQ(buttons.size(), 10u);
    for (GameObject* button : buttons) {
      EXPECT_NE(button->getComponent<Button>(), nullptr);
      // The lock must be the button's first child, not merely somewhere beneath it.
      EXPECT_EQ(button->transform().child(0).gameObject().name(), "Lock");
    }
  }
  // The row shows vehicle n at 10 - 10 n: vehicle n stands 10 (n - 1) along it. Before any set-up the garage's
  // number is 0, and the row stands where it shows number 0.
  EXPECT_EQ(m.buses->transform().localPosition(), glm::vec3(10, 1, 90));
  for (std::size_t n = 1; n <= 9; ++n) {
    // Added to the row's own 10 - 10 n, this brings vehicle n to x = 0: for n = 3, 20 - 20 = 0.
    EXPECT_FLOAT_EQ(m.states[n - 1]->transform().localPosition().x, 10.0f * static_cast<float>(n - 1));
  }
}

TEST_F(MainMenuSceneTest, TheBalanceShowsTheStoredCashFromTheFirstFrame) {
  struct Case {
    int screenNo;  // 0: the title screen, 1: the level list after a level
    int stored;
    std::string shown;
  };
  // The last case stores a debt of 40, which the screen must show as 0.
  const Case cases[] = {{0, 1500, formatN0(1500)}, {1, 2100, formatN0(2100)}, {0, -40, "0"}};
  store->setInt("IsfirsttimeReward", 1);
  // Registered here and not through open, which would run a second and a half before the first
  // look at the balance.
  content::registerMainMenuScene(engine, {.chapters = twoChapters()});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    store->setInt("XP", c.stored);
    // A static value read as the menu comes up, so it is set before loading. It also outlives the
    // test; the last case leaves it at 0.
    GameConstant::screenNo = c.screenNo;
    ASSERT_TRUE(engine.scenes().loadSceneNow(content::kMainMenuSceneName).ok());
    // A single frame: the number has to be right at once, not after an animation.
    runFrames(1);
    EXPECT_EQ(menu().XPText->text(), c.shown);
    EXPECT_EQ(menu().LSSScreen->activeSelf(), c.screenNo == 1);
  }
}

TEST_F(MainMenuSceneTest, EveryScreensButtonsAreOnScreenAndOnTopAtDesktopAndPhoneSizes) {
  for (const glm::ivec2 size : {glm::ivec2{1280, 720}, glm::ivec2{854, 390}, glm::ivec2{1024, 768}}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    useScreen(size);
    // The store is kept from one size to the next, so the flag is put back to 0 for the rewards
    // window to open by itself again.
    store->setInt("IsfirsttimeReward", 0);
    open();
    expectButtonsReachable(*rewards().canvas, "daily rewards");
    press(&rewards().buttonCloseWindow->gameObject());
    expectButtonsReachable(*menu().MainMenuScreen, "title");

    struct Dialog {
      const char* name;
      Handle<GameObject> root;
    };
    // The handles are read after open, because each size has a menu of its own with new dialogs.
    for (const Dialog& dialog : {Dialog{"settings", menu().SettingDialogue}, Dialog{"rate", menu().RateDialog},
                                 Dialog{"exit", menu().ShowExitAd}, Dialog{"not enough", menu().notEnoughDialogue}}) {
      // Opened directly and closed again before the next, so no dialog covers the buttons of
      // another.
      dialog.root->setActive(true);
      runFor(1.0);
      expectButtonsReachable(*dialog.root, dialog.name);
      dialog.root->setActive(false);
    }
    for (const char* name : {"aboutUsDialogue", "Star Rating"}) {
      GameObject* dialog = engine.find(name, true);
      ASSERT_NE(dialog, nullptr);
      dialog->setActive(true);
      runFor(0.5);
      expectButtonsReachable(*dialog, name);
      dialog->setActive(false);
    }

    press(menu().PlayButton.get());
    expectButtonsReachable(*menu().ChappterSelection, "chapters");
    press(find(menu().ChappterSelection, "Chapter 0"));
    expectButtonsReachable(*menu().LSSScreen, "levels");
    // expectButtonsReachable skips cards in a scrolled list, so the first level's card is checked
    // separately before it is pressed.
    EXPECT_EQ(ui->clickTargetAt(menu().levelButtons(0)[0]->getComponent<RectTransform>()->screenCenter()),
              menu().levelButtons(0)[0]);
    press(menu().levelButtons(0)[0]);
    ASSERT_TRUE(menu().VehicleScreen->activeInHierarchy());
    // The garage gets more time than the 0.6 seconds in press, so its opening is over before the
    // positions are measured.
    runFor(1.2);
    expectButtonsReachable(*menu().VehicleScreen, "garage");
  }
}

// The dialogs' contents are made at their first opening: until then only their frames stand in the scene. Opened,
// each has every widget, wired as one built with the scene (the cards filled by their component's activation, the
// buttons doing their work), and a second opening makes nothing more.
TEST_F(MainMenuSceneTest, DialogsMadeAtTheirFirstOpeningHaveEveryWidgetWired) {
  store->setInt("IsfirsttimeReward", 1);
  open();
  struct Case {
    const char* dialog;
    std::vector<const char*> widgets;  // shown once it opens
  };
  const Case cases[] = {
      {"ShowExitAd",
       {"Panel/Text", "Panel/Cross Promotion/Card 1", "Panel/Cross Promotion/Card 3", "Panel/Quit", "Panel/Stay"}},
      {"RateDialog", {"Panel/RateLogo", "Panel/Text", "Panel/RateButton", "Panel/NotnowButton", "Panel/NeverButton"}},
      {"aboutUsDialogue", {"Panel/Close", "Panel/Text", "Panel/Facebook", "Panel/Game 4", "Panel/Rate With Stars"}},
      {"Star Rating", {"Panel/Text", "Panel/Star 1", "Panel/Star 5", "Panel/Close"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    GameObject* dialog = engine.find(c.dialog, true);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->activeSelf());
    // A widget that already exists here was built with the scene, not at the opening.
    for (const char* widget : c.widgets) EXPECT_EQ(dialog->transform().find(widget), nullptr) << widget;
    // The number of children the bare frame has, compared below with the opened panel.
    const std::size_t framed = dialog->transform().find("Panel")->childCount();
    // The second round shows that closing neither removes the widgets nor leaves them hidden.
    for (int opening = 0; opening < 2; ++opening) {
      dialog->setActive(true);
      runFor(0.5);
      for (const char* widget : c.widgets) {
        const Transform* found = dialog->transform().find(widget);
        ASSERT_NE(found, nullptr) << widget;
        EXPECT_TRUE(found->gameObject().activeInHierarchy()) << widget;
      }
      dialog->setActive(false);
      runFor(0.1);
    }
    EXPECT_GT(dialog->transform().find("Panel")->childCount(), framed);
    dialog->setActive(true);
    runFor(0.5);
    // Counted with the contents in place, then compared right after one more opening, so contents
    // made twice would show as a larger number.
    const std::size_t once = dialog->transform().find("Panel")->childCount();
    dialog->setActive(false);
    dialog->setActive(true);
    EXPECT_EQ(dialog->transform().find("Panel")->childCount(), once);
    dialog->setActive(false);
  }

  // The exit prompt: every card shows a game's picture; Keep driving closes it.
  menu().ShowExitAd->setActive(true);
  runFor(0.5);
  const auto* cards = engine.findObjectOfType<CrossPromoCards>(true);
  ASSERT_NE(cards, nullptr);
  ASSERT_EQ(cards->CardImages.size(), 3u);
  for (const Handle<Image>& card : cards->CardImages) {
    ASSERT_TRUE(card);
    EXPECT_NE(card->sprite(), nullptr);
    EXPECT_FALSE(cards->pictureName(*card).empty());
  }
  press(find(menu().ShowExitAd, "Panel/Stay"));
  EXPECT_FALSE(menu().ShowExitAd->activeSelf());

  // The about page's rate button opens the star rating, whose stars light up to the one tapped.
  GameObject* about = engine.find("aboutUsDialogue", true);
  about->setActive(true);
  runFor(0.5);
  press(&about->transform().find("Panel/Rate With Stars")->gameObject());
  GameObject* rating = engine.find("Star Rating", true);
  ASSERT_TRUE(rating->activeInHierarchy());
  press(&rating->transform().find("Panel/Star 3")->gameObject());
  // Fetched after the press, so the stars are read as the tap has left them.
  const auto& rate = *rating->getComponent<handleRateUs>();
  ASSERT_EQ(rate.Stars.size(), 5u);
  EXPECT_TRUE(rate.RateUsButton->activeInHierarchy());
  // The list counts from 0: tapping star 3 lights index 2, and index 3, the fourth star, stays
  // white.
  EXPECT_EQ(rate.Stars[2]->sprite(), rate.YellowStar);
  EXPECT_EQ(rate.Stars[3]->sprite(), rate.whiteStar);
}

// The menu's pictures are painted once a run: the menu built again (after every level) shows the same ones.
TEST_F(MainMenuSceneTest, TheMenuBuiltAgainReusesItsPictures) {
  store->setInt("IsfirsttimeReward", 1);
  open();
  // Copied out, because the next open replaces the scene and with it the component that holds the
  // list.
  const std::vector<Reward> first = engine.findObjectOfType<DailyRewards>(true)->rewards;
  // Holding the shared pointer keeps the first picture alive, so an equal address later means the
  // same picture and not a new one placed in freed memory.
  const std::shared_ptr<const Sprite> arrow = menu().rightButton->getComponent<Image>()->sprite();
  open();
  const std::vector<Reward> again = engine.findObjectOfType<DailyRewards>(true)->rewards;
  ASSERT_EQ(again.size(), first.size());
  for (std::size_t day = 0; day < first.size(); ++day) {
    EXPECT_NE(first[day].sprite, nullptr);
    EXPECT_EQ(again[day].sprite, first[day].sprite) << "day " << day + 1;
  }
  EXPECT_EQ(menu().rightButton->getComponent<Image>()->sprite(), arrow);
}

TEST_F(MainMenuSceneTest, DailyRewardsGrantCashAndVehiclesOnScheduleThroughTheirButtons) {
  open();
  ASSERT_TRUE(rewards().canvas->activeInHierarchy());  // a fresh install opens it by itself
  press(&rewards().buttonClaim->gameObject());
  EXPECT_EQ(store->getInt("XP", 0), 600);
  EXPECT_EQ(menu().XPText->text(), "600");
  EXPECT_EQ(rewards().textReward->text(), "You got 600 Cash!");
  press(&rewards().buttonCloseReward->gameObject());
  EXPECT_FALSE(rewards().canvas->activeInHierarchy());

  // One visit to the menu. The value is what the store holds under the key afterwards, not the
  // size of the reward.
  struct Step {
    double offsetHours;
    int day;  // 0: nothing to claim
    const char* key;
    int value;
  };
  // Cash goes from 600 by 1500 to 2100 on day 3 and by 3000 to 5100 on day 5, while days 2 and 4
  // give vehicles. At 125 hours the row starts over at day 1 with 600 more, 5700. The next visit
  // comes 75 hours later, too late for day 2, so it is day 1 again: 6300.
  for (const Step& step :
       {Step{10, 0, "XP", 600}, Step{25, 2, "Bus2", 1}, Step{50, 3, "XP", 2100}, Step{75, 4, "Bus5", 1},
        Step{100, 5, "XP", 5100}, Step{125, 1, "XP", 5700}, Step{200, 1, "XP", 6300}}) {
    SCOPED_TRACE(step.offsetHours);
    // Offsets count from the fixed start, not from the step before, so the claims up to 125 hours
    // lie 25 hours apart.
    clock.setOffsetHours(step.offsetHours);
    open();
    // A missing button turns into null here, which press reports as a failure.
    press(menu().MainMenuScreen->transform().find("DailyButton Holder/DailyButton") != nullptr
              ? &menu().MainMenuScreen->transform().find("DailyButton Holder/DailyButton")->gameObject()
              : nullptr);
    ASSERT_TRUE(rewards().canvas->activeInHierarchy());
    if (step.day == 0) {
      EXPECT_FALSE(rewards().buttonClaim->gameObject().activeSelf());
      // rfind from position 0 tests the beginning of the text and leaves the seconds open. Ten of
      // the 24 hours have passed, so a little under 14 remain.
      EXPECT_EQ(rewards().textTimeDue->text().rfind("Come back in 13:59:", 0), 0u) << rewards().textTimeDue->text();
    } else {
      // The cards count from 0, so day 2 is card 1. The state is checked before the claim, which
      // changes it.
      EXPECT_EQ(rewards().cards()[static_cast<std::size_t>(step.day - 1)]->state,
                DailyRewardState::UNCLAIMED_AVAILABLE);
      press(&rewards().buttonClaim->gameObject());
    }
    EXPECT_EQ(store->getInt(step.key, 0), step.value);
  }
}

TEST_F(MainMenuSceneTest, TheGarageFromTheTitleScreenShowsTheVehicleItsNumberSays) {
  store->setInt("IsfirsttimeReward", 1);
  open();
  press(find(menu().MainMenuScreen, "carselection"));
  ASSERT_TRUE(menu().VehicleScreen->activeInHierarchy());
  runFor(1.0);
  EXPECT_EQ(menu().shownVehicle(), 1) << "the selected vehicle, not an empty turntable";
  // For vehicle 1 the row stands at 10 - 10 = 0.
  EXPECT_NEAR(menu().buses->transform().localPosition().x, 0.0f, 1e-3);
  for (int n = 2; n <= 4; ++n) {
    press(menu().rightButton.get());
    runFor(1.0);
    EXPECT_EQ(menu().shownVehicle(), n);
    // Each step moves the row another 10 to the left, to -10, -20 and -30 for vehicles 2, 3 and 4.
    // A tolerance is needed as the row gets there by animation.
    EXPECT_NEAR(menu().buses->transform().localPosition().x, 10.0f - 10.0f * static_cast<float>(n), 1e-3);
  }
}

// The shown vehicle turns slowly on its turntable (two looks a second apart differ by 25 degrees); the rest of the
// row stands facing the camera, and a vehicle left behind turns back to face it.
TEST_F(MainMenuSceneTest, TheShownVehicleTurnsOnItsTurntableAndTheOthersStandStill) {
  store->setInt("IsfirsttimeReward", 1);
  open();
  press(find(menu().MainMenuScreen, "carselection"));
  runFor(1.0);
  // Finds the turning part inside vehicle n's place in the row, which is index n - 1.
  auto vehicle = [&](int n) -> Transform& {
    return menu().states[static_cast<std::size_t>(n - 1)]->getComponentInChildren<RotateCar>()->transform();
  };
  ASSERT_EQ(menu().shownVehicle(), 1);
  const glm::quat first = vehicle(1).localRotation();
  const glm::quat second = vehicle(2).localRotation();
  runFor(1.0);
  // Undoing the first rotation leaves just the turn made between the two looks, so the angle the
  // vehicle had at the start does not matter.
  EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(first) * vehicle(1).localRotation())), 25.0f, 0.5f);
  // Compared exactly, since nothing should have touched the rotation of a vehicle that is not
  // shown.
  EXPECT_EQ(vehicle(2).localRotation(), second);
  press(menu().rightButton.get());
  runFor(1.0);
  EXPECT_EQ(menu().shownVehicle(), 2);
  // This is the angle from no rotation at all, so 0 means the vehicle has turned fully back.
  EXPECT_NEAR(glm::degrees(glm::angle(vehicle(1).localRotation())), 0.0f, 1e-3f) << "facing the camera again";
  // The press and the wait make 1.6 seconds, at most 40 degrees at 25 a second. The lower bound is
  // loose, because some of that time goes on the change of vehicle.
  EXPECT_GT(glm::degrees(glm::angle(vehicle(2).localRotation())), 10.0f);
}

TEST_F(MainMenuSceneTest, TheLevelListStepsACardAtATimeWithTheWheelAndTheArrowKeys) {
  store->setInt("IsfirsttimeReward", 1);
  // Three levels open, so the list has a definite card to start on and a next card to step to.
  store->setInt("TotalLevelsUnlocked0", 3);
  open();
  press(menu().PlayButton.get());
  press(find(menu().ChappterSelection, "Chapter 0"));
  runFor(1.0);
  // The card in the middle of the list's view, by its centre.
  auto centred = [&] {
    // The parent of the moving content is the view, which stays still while the cards slide past
    // it.
    const RectTransform* view = menu().RectPos_Parent->transform().parent()->gameObject().getComponent<RectTransform>();
    int nearest = 0;
    float best = 1e9f;
    const std::vector<GameObject*> cards = menu().levelButtons(0);
    for (std::size_t i = 0; i < cards.size(); ++i) {
      const float d = std::abs(cards[i]->getComponent<RectTransform>()->screenCenter().x - view->screenCenter().x);
      if (d < best) {
        best = d;
        // The index counts from 0 and levels from 1.
        nearest = static_cast<int>(i) + 1;
      }
    }
    // An EXPECT and not an ASSERT, because ASSERT returns without a value and this function has to
    // return a number.
    EXPECT_LT(best, 1.0f) << "a card rests in the middle";
    return nearest;
  };
  EXPECT_EQ(centred(), 3) << "the list opens on the highest unlocked level";
  const glm::vec2 over =
      menu().RectPos_Parent->transform().parent()->gameObject().getComponent<RectTransform>()->screenCenter();
  // Feeds the event to the input system as the window would, then waits a second so that the list
  // has come to rest before it is measured.
  auto send = [&](SDL_Event e) {
    input.handleEvent(e);
    runFor(1.0);
  };
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = static_cast<Sint32>(over.x);
  // SDL counts y from the top of the window and the UI from the bottom. On the 720 high screen a
  // UI height of 300 becomes 420.
  motion.motion.y = static_cast<Sint32>(720.0f - over.y);
  // The mouse is moved over the list before the wheel turns, so that the notch goes to the list.
  send(motion);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = -1.0f;
  send(wheel);
  EXPECT_EQ(centred(), 4) << "a notch towards the player shows the next level";
  for (const SDL_Scancode key : {SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT}) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = key;
    send(down);
    // The key is released before the next press, so the second one counts as a new press. Two
    // steps back from level 4 end on level 2.
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    send(up);
  }
  EXPECT_EQ(centred(), 2) << "the left key goes back a level at a time";
}

TEST_F(MainMenuSceneTest, TheRoadFromPlayToSelectStoresTheChoices) {
  store->setInt("IsfirsttimeReward", 1);
  // Three open levels in chapter 1 make its third card one that can be chosen.
  store->setInt("TotalLevelsUnlocked1", 3);
  store->setInt("XP", 1500);
  // GamePlay is registered with a builder that does nothing, so the change of scene can be seen
  // without building a level.
  engine.scenes().registerScene({"GamePlay", 2, [](Scene&) -> Status { return {}; }});
  open();
  press(menu().PlayButton.get());
  press(find(menu().ChappterSelection, "Chapter 1"));
  EXPECT_EQ(GameConstant::currentChapter, 1);
  press(menu().levelButtons(1)[2]);  // level 3: buses only
  runFor(1.2);
  EXPECT_EQ(store->getInt("CurrentLevel", 0), 3);
  EXPECT_EQ(menu().shownVehicle(), 1);
  press(menu().rightButton.get());
  runFor(1.0);
  EXPECT_EQ(menu().shownVehicle(), 2);
  press(find(menu().lockedImg, "Buy"));  // 900 of 1500
  // 1500 less the price of 900 leaves 600.
  EXPECT_EQ(store->getInt("XP", 0), 600);
  EXPECT_EQ(store->getInt("Bus2", 0), 1);
  // Clicked without press, whose 0.6 seconds would run past the loading screen and into the next
  // scene.
  pointer->click(*menu().SelectButton);
  runFrames(1);
  EXPECT_TRUE(menu().loading->activeInHierarchy());  // drawn once before the level replaces the menu
  runFrames(2);
  // The menu has been replaced by now, so from here on the test looks at the engine and the store
  // and no longer at menu().
  EXPECT_EQ(engine.activeScene().name(), "GamePlay");
  EXPECT_EQ(store->getInt("Selected Bus", 0), 2);
}

// The screenshot tour reaches each screen on a new player's prefs, with or without the chapter and level: only level 1
// is open to a new player, so the garage without numbers must go through it.
TEST_F(MainMenuSceneTest, TheMenuTourReachesEachScreenOnANewPlayersPrefs) {
  struct Case {
    const char* screen;
    // A function and not a pointer, because each case opens a new menu and the screen has to be
    // looked up in that one after the tour.
    std::function<GameObject*()> shown;
  };
  const std::vector<Case> cases{
      {"chapters", [this] { return menu().ChappterSelection.get(); }},
      {"levels", [this] { return menu().LSSScreen.get(); }},
      {"garage", [this] { return menu().VehicleScreen.get(); }},
      {"garage:1:1", [this] { return menu().VehicleScreen.get(); }},
      {"notenough", [this] { return menu().notEnoughDialogue.get(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    open();
    std::unique_ptr<content::MenuTour> tour = content::MenuTour::forScreen(engine, c.screen);
    ASSERT_NE(tour, nullptr);
    // The tour works as a system of the engine, so it moves on while runFor passes time.
    engine.addSystem(*tour);
    // Waits in steps of half a second for at most 20 seconds of game time, so a tour that gets
    // stuck fails the test and does not hang it.
    for (double waited = 0.0; !tour->arrived() && waited < 20.0; waited += 0.5) runFor(0.5);
    // Taken out before the end of the pass, where the unique_ptr destroys the tour; the engine
    // would otherwise keep a pointer to it.
    engine.removeSystem(*tour);
    EXPECT_TRUE(tour->arrived());
    GameObject* shown = c.shown();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->activeInHierarchy());
  }
}

}  // namespace
}  // namespace bl::test
