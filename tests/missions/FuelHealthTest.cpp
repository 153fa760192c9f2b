// Fuel stations, crash damage and the offers' countdown, on the hand-built level.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "missions/GasFillingHandler.h"
#include "missions/PlayerHealthHandler.h"
#include "missions/RewardTimer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "tests/support/LevelFixture.h"

namespace bl::test {
namespace {

// Runs refuelling, crashes and offer countdowns against a started level and judges each by the
// level's balance, clock, dialogs and ending. The fixtures share start, which writes the balance,
// starts the level and confirms its objective. Station tests move a tagged box into a trigger and
// let the stages of refuelling pass; crash tests mostly call the damage handler themselves, so
// that one call is one crash; countdown tests open an offer dialog with a RewardTimer inside and
// let time do the rest. The shared probe frozen tells whether the level holds its vehicle.
class FuelHealthTest : public LevelFixture {
 protected:
  static constexpr glm::vec3 kAway{0.0f, 0.0f, 400.0f};

  void start(int balance) {
    // Stored before the level starts, so that the level and the stations made later see this
    // balance from the outset.
    store->setInt(keys::kXp, balance);
    startLevel();
    confirmObjective();
  }

  struct Station {
    Handle<GameObject> object;
    Handle<GasFillingHandler> handler;
    Handle<GameObject> animCamera;
    Handle<GameObject> busCamera;
    Handle<Image> gauge;
  };
  Station station(glm::vec3 at) {
    GameObject& made = engine.createObject("Station");
    made.transform().setPosition(at);
    made.addComponent<BoxCollider>(BoxColliderSettings{.size = {6, 4, 10}, .isTrigger = true});
    GameObject& panel = engine.createObject("Gas bar");
    panel.setActive(false);
    Image& gauge = engine.createObject("Gauge").addComponent<Image>();
    GameObject& anim = engine.createObject("Refuel camera");
    anim.setActive(false);
    GameObject& driving = engine.createObject("Bus camera");
    auto& handler = made.addComponent<GasFillingHandler>();
    handler.gasfilling = gauge;
    handler.gasBar = panel;
    handler.animCamera = anim;
    handler.BusCamera = driving;
    handler.bus = bus;
    return {made, handler, anim, driving, gauge};
  }
  // A kinematic "Bus" box, away from everything until moved.
  GameObject& busCollider() {
    GameObject& made = engine.createObject("Bus collider");
    made.setTag("Bus");
    made.transform().setPosition(kAway);
    made.addComponent<BoxCollider>(BoxColliderSettings{.size = {2, 2, 4}});
    made.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true, .useGravity = false});
    return made;
  }
  // Three frames let the engine notice the overlap; they also count towards the delays a test
  // waits for afterwards.
  void moveTo(GameObject& object, const glm::vec3& position) {
    object.transform().setPosition(position);
    runFrames(3);
  }
  // Holding the vehicle makes its body kinematic. This asks the level's own vehicle, since the box
  // from busCollider is kinematic from the start and would tell nothing.
  bool frozen() { return body(level->drivenVehicle()).isKinematic(); }
};

TEST_F(FuelHealthTest, AStationChargesTheBalanceHeldWhenTheVehicleArrives) {
  struct Case {
    int balance;
    bool refuels;
    int after;
  };
  // A refill costs 100. 99 is one short and stays untouched, 100 is just enough and leaves 0, 250
  // leaves 150.
  for (const Case c : {Case{0, false, 0}, Case{99, false, 99}, Case{100, true, 0}, Case{250, true, 150}}) {
    SCOPED_TRACE("balance " + std::to_string(c.balance));
    start(c.balance);
    level->hud.GasFiller->setFillAmount(0.2f);
    // Released first, so that a held vehicle later can only come from the refuelling.
    level->VehicleResume();
    const float clock = level->totalTime;
    Station s = station({0, 0, 200});
    GameObject& b = busCollider();
    moveTo(b, {0, 0, 200});
    EXPECT_EQ(active(level->dialogs.NotEnoughCash), !c.refuels)
        << "the fuel offer opens at once when the balance is short";
    // The spare half second carries over: the next wait ends half a second after the scene, and
    // the last one a full second after the wrap-up.
    runFor(GasFillingHandler::kStartDelaySeconds + 0.5);
    EXPECT_EQ(frozen(), c.refuels);
    EXPECT_EQ(active(s.animCamera), c.refuels);
    EXPECT_EQ(active(s.busCamera), !c.refuels);
    runFor(GasFillingHandler::kSceneSeconds);
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(active(s.busCamera));
    EXPECT_FALSE(active(s.animCamera));
    runFor(GasFillingHandler::kWrapUpSeconds + 0.5);
    EXPECT_EQ(xp(), c.after);
    EXPECT_EQ(s.handler->usedUp(), c.refuels) << "a short balance leaves the station usable";
    if (c.refuels) {
      // Full from 0.2, less the drain of the last 1.5 s.
      EXPECT_NEAR(level->hud.GasFiller->fillAmount(), 1.0f, 0.01f);
      // 50 s more, less the 9 s the clock ran meanwhile.
      EXPECT_NEAR(level->totalTime, clock + 50.0f - 9.0f, 1.0f);
      EXPECT_EQ(s.handler->xp, c.after);
    }
  }
}

TEST_F(FuelHealthTest, TwoStationsNeverTakeTheBalanceBelowZero) {
  // Both stations were activated with 150 in "XP"; the second must not charge what the first has taken.
  start(150);
  Station first = station({0, 0, 200});
  Station second = station({0, 0, 300});
  GameObject& b = busCollider();
  moveTo(b, {0, 0, 200});
  runFor(9.0);
  ASSERT_EQ(xp(), 50);
  moveTo(b, {0, 0, 300});
  runFor(9.0);
  EXPECT_EQ(xp(), 50);
  EXPECT_TRUE(active(level->dialogs.NotEnoughCash));
  EXPECT_FALSE(second.handler->usedUp());
  EXPECT_FALSE(frozen());
}

TEST_F(FuelHealthTest, AnotherTagStartsNoRefuelling) {
  start(500);
  Station s = station({0, 0, 200});
  GameObject& car = busCollider();
  car.setTag("Car");
  moveTo(car, {0, 0, 200});
  runFor(9.0);
  EXPECT_EQ(xp(), 500);
  EXPECT_FALSE(s.handler->usedUp());
}

class CrashTest : public FuelHealthTest {
 protected:
  Handle<PlayerHealthHandler> handler;
  Handle<Collider> obstacle;
  Handle<Collider> vehicle;

  void prepare() {
    start(0);
    level->VehicleResume();
    GameObject& cone = engine.createObject("Cone");
    obstacle = cone.addComponent<BoxCollider>(BoxColliderSettings{.size = {1, 1, 1}});
    handler = cone.addComponent<PlayerHealthHandler>();
    vehicle = busCollider().getComponent<BoxCollider>();
  }
  // The handler is called directly, without a physics step, so the number of crashes is exact. The
  // tag is set on each call, so none lingers from the one before.
  void crash(const char* tag = "Bus") {
    vehicle->gameObject().setTag(tag);
    handler->onCollisionEnter(Collision(*obstacle, *vehicle, {}, glm::vec3(0.0f)));
  }
};

TEST_F(CrashTest, EachCrashCostsAShareOfHealthAndTheEmptyBarOffersOnce) {
  prepare();
  struct Step {
    int crashes;  // in all, so far
    float health;
    bool offer;
  };
  // Each crash takes 0.12: one leaves 0.88, eight leave 0.04, and the ninth would give -0.08 but
  // stops at 0 and opens the offer.
  const Step steps[] = {{1, 0.88f, false}, {8, 0.04f, false}, {9, 0.0f, true}};
  int done = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.crashes) + " crashes");
    for (; done < s.crashes; ++done) crash();
    EXPECT_NEAR(level->hud.healthBar->fillAmount(), s.health, 1e-4f);
    EXPECT_EQ(active(level->dialogs.RewardedVideoDialogue_health), s.offer);
    EXPECT_EQ(level->damageRewardo_once, s.offer);
    EXPECT_FALSE(level->isGameComplete);
  }
}

TEST_F(CrashTest, ACrashWithTheBarEmptyAfterTheOfferEndsTheLevelOnce) {
  prepare();
  for (int i = 0; i < 9; ++i) crash();
  ASSERT_TRUE(active(level->dialogs.RewardedVideoDialogue_health));
  // The bar is already empty and the offer already made, so this crash begins the ending: the
  // vehicle is held at once, while the level fails only after the delay.
  crash();
  crash();  // a second ending is not started
  EXPECT_TRUE(level->healthLossHandled);
  EXPECT_TRUE(frozen());
  // 0.3 s short of the delay, then 0.2 s past it, which pins the moment of failure from both
  // sides.
  runFor(PlayerHealthHandler::kHealthLostDelaySeconds - 0.3);
  EXPECT_FALSE(level->isGameComplete);
  runFor(0.5);
  EXPECT_TRUE(level->isGameComplete);
  EXPECT_EQ(level->dialogs.GameOverText->text(), GameplayScript::kHealthLostText);
}

TEST_F(CrashTest, TheHealthRewardRefillsButTheNextEmptyBarEndsTheLevel) {
  prepare();
  for (int i = 0; i < 9; ++i) crash();
  level->WatchVideoClicked_PlayerHealth();
  EXPECT_FLOAT_EQ(level->hud.healthBar->fillAmount(), 1.0f);
  EXPECT_FALSE(active(level->dialogs.RewardedVideoDialogue_health));
  // In the first round the ninth crash opened the offer; with the offer spent, the ninth crash
  // here starts the ending itself.
  for (int i = 0; i < 9; ++i) crash();
  EXPECT_FALSE(active(level->dialogs.RewardedVideoDialogue_health)) << "the offer is made once per level";
  runFor(3.0);
  EXPECT_TRUE(level->isGameComplete);
}

TEST_F(CrashTest, OnlyTheBusTakesDamage) {
  prepare();
  for (const char* tag : {"Car", "Untagged", "hurdle"}) crash(tag);
  EXPECT_FLOAT_EQ(level->hud.healthBar->fillAmount(), 1.0f);
  EXPECT_FALSE(level->crashDamageTaken());
}

TEST_F(CrashTest, ACrashThatTakesHealthCostsTheThirdStar) {
  prepare();
  crash();
  EXPECT_TRUE(level->crashDamageTaken());
  level->GameComplete();
  EXPECT_EQ(level->starsEarned(), 2) << "time enough was left";
}

TEST_F(CrashTest, ARealContactCostsHealth) {
  start(0);
  GameObject& wall = engine.createObject("Wall");
  wall.transform().setPosition({0, 1, 300});
  wall.addComponent<BoxCollider>(BoxColliderSettings{.size = {6, 2, 1}});
  wall.addComponent<PlayerHealthHandler>();
  GameObject& car = engine.createObject("Crashing bus");
  car.setTag("Bus");
  car.transform().setPosition({0, 1, 295});
  car.addComponent<BoxCollider>(BoxColliderSettings{.size = {2, 1.5f, 4}});
  // A dynamic body, unlike the one from busCollider, so that the physics itself finds the contact
  // with the still wall. The front starts at 297 and the wall at 299.5, so at 10 a second they
  // meet after 0.25 s.
  auto& moving = car.addComponent<Rigidbody>(RigidbodySettings{.mass = 1000.0f, .useGravity = false});
  runFrames(1);
  moving.setVelocity({0, 0, 10});
  runFor(1.0);
  // One share only: the rest of the second spent near the wall must not count again, which would
  // leave 0.76.
  EXPECT_NEAR(level->hud.healthBar->fillAmount(), 0.88f, 1e-4f);
}

class CountdownTest : public FuelHealthTest {
 protected:
  Handle<RewardTimer> timer;
  Handle<Text> shown;
  Handle<GameObject> panel;

  // A countdown inside the given offer dialog; opening the dialog starts it.
  void addTimer(const Handle<GameObject>& dialog, float seconds, bool minutesAndSeconds = false) {
    // Made under the dialog while that is still closed, so that the timer has its fields filled
    // before the opening starts the count.
    GameObject& badge = engine.createObject("Countdown", &dialog->transform());
    GameObject& text = engine.createObject("Seconds", &badge.transform());
    shown = text.addComponent<Text>();
    auto& t = badge.addComponent<RewardTimer>();
    t.TimerText = shown;
    t.TimerVal = seconds;
    t.mm_ss = minutesAndSeconds;
    t.dialog = dialog;
    timer = t;
    panel = badge;
  }
};

TEST_F(CountdownTest, AnIgnoredOfferCountsDownFromTenAndFailsTheLevel) {
  start(0);
  level->VehicleResume();
  addTimer(level->dialogs.RewardedVideoDialogue, 10.0f);
  level->dialogs.RewardedVideoDialogue->setActive(true);
  runFrames(1);
  EXPECT_TRUE(frozen()) << "the offer holds the vehicle";
  EXPECT_EQ(shown->text(), "10");
  for (int second = 1; second <= 10; ++second) {
    runFor(1.0);
    SCOPED_TRACE(second);
    EXPECT_EQ(shown->text(), std::to_string(10 - second));
    // Not asked at the tenth second: the display then shows 0 and the failure follows within the
    // next 0.55 s.
    if (second < 10) {
      EXPECT_FALSE(level->isGameComplete);
    }
  }
  runFor(0.55);
  EXPECT_TRUE(level->isGameComplete);
  EXPECT_EQ(level->dialogs.GameOverText->text(), GameplayScript::kTimeOverText);
  EXPECT_TRUE(timer->Stop);
  EXPECT_FALSE(active(panel));
  EXPECT_FALSE(active(level->dialogs.RewardedVideoDialogue)) << "the fail dialog shows alone";
  EXPECT_TRUE(active(level->dialogs.LevelFailDialog));
}

TEST_F(CountdownTest, TheFailureNamesTheHealthWhenTheBarIsEmpty) {
  struct Case {
    // A pointer to the member rather than a handle, because each pass starts the level anew and
    // must use that level's dialog.
    Handle<GameObject> GameplayDialogs::*dialog;
    // An empty bar decides the failure text, whichever of the two dialogs ran out; with anything
    // left, it is the time that is named.
    float health;
    const char* text;
  };
  const Case cases[] = {
      {&GameplayDialogs::RewardedVideoDialogue_health, 0.0f, GameplayScript::kHealthLostText},
      {&GameplayDialogs::RewardedVideoDialogue_health, 0.5f, GameplayScript::kTimeOverText},
      {&GameplayDialogs::RewardedVideoDialogue_cargofall, 0.0f, GameplayScript::kHealthLostText},
      {&GameplayDialogs::RewardedVideoDialogue_cargofall, 1.0f, GameplayScript::kTimeOverText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at health " + std::to_string(c.health));
    start(0);
    level->hud.healthBar->setFillAmount(c.health);
    addTimer(level->dialogs.*c.dialog, 3.0f);
    (level->dialogs.*c.dialog)->setActive(true);
    runFor(3.6);
    EXPECT_TRUE(level->isGameComplete);
    EXPECT_EQ(level->dialogs.GameOverText->text(), c.text);
  }
}

TEST_F(CountdownTest, TakingTheOfferStopsTheCountdownAndReleasesTheVehicle) {
  start(0);
  level->hud.healthBar->setFillAmount(0.0f);
  addTimer(level->dialogs.RewardedVideoDialogue_health, 10.0f);
  level->dialogs.RewardedVideoDialogue_health->setActive(true);
  runFor(3.2);
  level->WatchVideoClicked_PlayerHealth();
  // Three ticks have taken 10 down to 7, and this wait is more than twice that, so a countdown
  // still running would have failed the level by now.
  runFor(15.0);
  EXPECT_FALSE(level->isGameComplete);
  EXPECT_FALSE(frozen());
  EXPECT_FLOAT_EQ(timer->TimerVal, 7.0f) << "kept, not reset";
  EXPECT_FALSE(timer->Stop);
}

TEST_F(CountdownTest, TheBeepSoundsOnTheFirstTwoTicksOfEachOpening) {
  start(0);
  addTimer(level->dialogs.RewardedVideoDialogue, 30.0f);
  level->sounds.warninigSound->stop();
  level->dialogs.RewardedVideoDialogue->setActive(true);
  // Ticks come a second apart: none has passed at 0.5 s, the first by 1.5 s, the second by 2.5 s.
  // The sound is then stopped by hand, so a beep on the third tick, before 3.5 s, would show.
  runFor(0.5);
  EXPECT_FALSE(playing(level->sounds.warninigSound));
  runFor(1.0);
  EXPECT_TRUE(playing(level->sounds.warninigSound));
  runFor(1.0);
  level->sounds.warninigSound->stop();
  runFor(1.0);
  EXPECT_FALSE(playing(level->sounds.warninigSound)) << "silent from the third tick";
}

TEST_F(CountdownTest, TheDisplayBlinksWhileItCounts) {
  start(0);
  addTimer(level->dialogs.RewardedVideoDialogue, 30.0f);
  level->dialogs.RewardedVideoDialogue->setActive(true);
  // Sampled every half second. Only the change between neighbours is checked, so it does not
  // matter whether the display starts on or off.
  std::array<bool, 4> drawn{};
  for (bool& d : drawn) {
    runFor(0.5);
    d = shown->enabled();
  }
  EXPECT_NE(drawn[0], drawn[1]);
  EXPECT_NE(drawn[1], drawn[2]);
  EXPECT_NE(drawn[2], drawn[3]);
}

TEST(RewardTimerFormat, ShowsPlainSecondsOrMinutesAndSeconds) {
  struct Case {
    float value;
    bool minutesAndSeconds;
    const char* text;
  };
  // A fraction is kept and a whole number is shown without one; with minutes, both parts are
  // padded to two digits, so 65 gives 01:05.
  for (const Case c : {Case{10, false, "10"}, Case{9, false, "9"}, Case{8.5f, false, "8.5"}, Case{0, false, "0"},
                       Case{65, true, "01:05"}, Case{9, true, "00:09"}, Case{600, true, "10:00"}}) {
    EXPECT_EQ(RewardTimer::format(c.value, c.minutesAndSeconds), c.text) << c.value;
  }
}

}  // namespace
}  // namespace bl::test
