// The rate dialog, the about page, the intro-animation relay, the spinners, the exit prompt and the cross-promotion
// cards.

#include "menus/CrossPromoCards.h"
#include "menus/ExitDialogHandler.h"
#include "menus/HudRotateCoin.h"
#include "menus/NextAnim.h"
#include "menus/aboutUsScript.h"
#include "menus/handleRateUs.h"
#include "menus/playStarAudio.h"
#include "menus/rotateIt.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Sprite.h"
#include "tests/menus/MiniMenu.h"

namespace bl::test {
namespace {

// Two by two pixels of four bytes each need the 16 bytes given. Each call makes a new object, so
// sprites can be told apart by pointer even though their pixels are the same.
std::shared_ptr<const Sprite> sprite() { return std::make_shared<Sprite>(2, 2, std::vector<std::uint8_t>(16, 255)); }

class SmallComponentsTest : public MenuFixture {
 protected:
  Scene* s = nullptr;
  void SetUp() override {
    // The scene starts empty, and each test adds just the objects its component needs.
    s = &scene([](Scene&) {});
  }
};

class RateUsTest : public SmallComponentsTest {
 protected:
  handleRateUs* rate = nullptr;
  GameObject* dialog = nullptr;

  void SetUp() override {
    // The base class has to run first, because it sets s, which the lines below use to create
    // objects.
    SmallComponentsTest::SetUp();
    dialog = &object(*s, "RateDialog");
    rate = &dialog->addComponent<handleRateUs>();
    rate->whiteStar = sprite();
    rate->YellowStar = sprite();
    for (int i = 0; i < 5; ++i) rate->Stars.emplace_back(image(*s, "Star", dialog));
    rate->RateUsButton = object(*s, "Rate", dialog);
    // Starts hidden, so that finding it on proves that choosing a star revealed it.
    rate->RateUsButton->setActive(false);
    rate->ThanksNote = object(*s, "Thanks", dialog);
    rate->ThanksNote->setActive(false);
    rate->buttonClickSound = sound(*s, "click");
  }
  int lit() const {
    int count = 0;
    // Stars are counted by which sprite object they hold, not by how it looks, as both sprites
    // have equal pixels.
    for (const auto& star : rate->Stars) count += star->sprite() == rate->YellowStar ? 1 : 0;
    return count;
  }
};

TEST_F(RateUsTest, OnlyFourOrFiveStarsGoToTheStore) {
  // The limit lies between 3 and 4 stars, and both sides of it are tried. Each choice shows the
  // thanks note, but only 4 and 5 open a link.
  for (auto [stars, toStore] : {std::pair{1, false}, std::pair{3, false}, std::pair{4, true}, std::pair{5, true}}) {
    SCOPED_TRACE(stars);
    // Links and note are reset in each round, since one dialog serves all four choices and old
    // results would hide a failure.
    links.opened.clear();
    rate->ThanksNote->setActive(false);
    rate->StarClicked(stars);
    EXPECT_TRUE(rate->RateUsButton->activeSelf());
    rate->RateNow();
    EXPECT_TRUE(rate->ThanksNote->activeSelf());
    EXPECT_EQ(links.opened.size(), toStore ? 1u : 0u);
    if (toStore) {
      // The identifier is the one the fixture gave when it attached the ads, so the page is built
      // from that and not from a field of the dialog.
      EXPECT_NE(links.opened[0].find("id=com.example.busline"), std::string::npos);
    }
  }
}

TEST_F(RateUsTest, ChoosingFewerStarsDimsTheRest) {
  rate->StarClicked(5);
  EXPECT_EQ(lit(), 5);
  rate->StarClicked(2);
  EXPECT_EQ(lit(), 2);
  // The index counts from 0, so Stars[1] is the second star and the last one lit, and Stars[2] is
  // the first to go dark.
  EXPECT_EQ(rate->Stars[1]->sprite(), rate->YellowStar);
  EXPECT_EQ(rate->Stars[2]->sprite(), rate->whiteStar);
  rate->DismisThanksNote();
  // Dismissing the note closes the whole dialog and not just the note.
  EXPECT_FALSE(dialog->activeSelf());
}

TEST_F(SmallComponentsTest, TheAboutPageOpensClosesAndOpensItsLinks) {
  GameObject& holder = object(*s, "About");
  auto& about = holder.addComponent<aboutUsScript>();
  about.aboutUsDialogue = object(*s, "Page");
  about.aboutUsDialogue->setActive(false);
  about.facebookLink = "https://example.com/facebook";
  about.developerPageLink = "https://example.com/dev";
  about.gameLinks = {"https://example.com/g1", "https://example.com/g2", "https://example.com/g3",
                     "https://example.com/g4"};
  about.aboutUsButtonClicked();
  EXPECT_TRUE(about.aboutUsDialogue->activeSelf());
  about.facebookButtonClicked();
  about.twitterButtonClicked();  // not configured: opens nothing
  // The more button leads to the developer page, which is why that address comes second in the
  // expected list.
  about.moreButtonClicked();
  // The game buttons count from 1 and gameLinks from 0, so game 3 opens gameLinks[2].
  about.game3Clicked();
  about.crossButtonClicked();
  EXPECT_FALSE(about.aboutUsDialogue->activeSelf());
  EXPECT_EQ(links.opened, (std::vector<std::string>{"https://example.com/facebook", "https://example.com/dev",
                                                    "https://example.com/g3"}));
}

TEST_F(SmallComponentsTest, TheRelayStartsTheNamedAnimatorsAndSkipsMissingArrows) {
  // One state and no transitions are enough. Nothing in the controller reacts to "start", so the
  // parameter keeps what the relay set and can be read back.
  auto controller = std::make_shared<AnimatorController>(
      AnimatorController{.parameters = {{.name = "start"}},
                         .layers = {{.name = "Base", .defaultState = "Idle", .states = {{.name = "Idle"}}}}});
  auto animated = [&](const char* name) -> Animator& {
    auto& animator = s->createObject(name).addComponent<Animator>();
    EXPECT_TRUE(animator.setController(controller).ok());
    return animator;
  };
  // The object names matter, because the relay is given no handles. No left arrow is created, and
  // the right one must still be started.
  Animator& right = animated("Right");
  Animator& rateLogo = animated("RateLogo");
  Animator& play = animated("PlayButton");
  GameObject& menuObject = s->createObject("Menu");
  auto& menu = menuObject.addComponent<MainMenuScript>();
  menu.PlayButton = play.gameObject();
  auto& relay = s->createObject("Relay").addComponent<NextAnim>();

  relay.rightleftbuttonanim();
  relay.LogoAnim();
  relay.PlayAnim();
  relay.RateAnim();  // "rate" is missing: this event alone fails
  relay.MoreAnim();
  EXPECT_TRUE(right.getBool("start"));
  EXPECT_TRUE(rateLogo.getBool("start"));
  EXPECT_TRUE(play.getBool("start"));

  auto& scroll = s->createObject("ScrollSound").addComponent<AudioSource>();
  scroll.setClip(beep);
  // The source was created after the relay and no frame has run since, so the relay has to find it
  // at the time of this call.
  relay.PlayScrollSound();
  EXPECT_TRUE(scroll.isPlaying());
}

TEST_F(SmallComponentsTest, SpinnersTurnPerSecondOrPerFrame) {
  GameObject& coin = s->createObject("Coin");
  coin.addComponent<HudRotateCoin>();
  GameObject& fast = s->createObject("Fast");
  fast.addComponent<rotateIt>().speed = 1.0f;
  runFrames(1);  // start
  // The start is recorded after the first frame, so the difference measured below covers exactly
  // one frame of turning.
  const glm::quat coinBefore = coin.transform().rotation();
  const glm::quat fastBefore = fast.transform().rotation();
  runFrames(1);
  // Multiplying by the inverse of the old rotation leaves only the turn made in between. Its angle
  // is in radians and is converted to degrees.
  const float coinTurn = glm::degrees(glm::angle(coin.transform().rotation() * glm::inverse(coinBefore)));
  const float fastTurn = glm::degrees(glm::angle(fast.transform().rotation() * glm::inverse(fastBefore)));
  // The coin turns 300 degrees a second, which is 5 degrees in a frame of one sixtieth of a
  // second.
  EXPECT_NEAR(coinTurn, 300.0f / 60.0f, 0.01f);
  EXPECT_NEAR(fastTurn, 45.0f, 0.01f);  // per frame: 2700 degrees a second at 60 frames a second

  auto& stars = s->createObject("Stars").addComponent<playStarAudio>();
  stars.numPlay = 4;
  runFrames(1);
  // The counter was set to 4 on purpose, to show that starting the component clears it. After
  // that, each playAudio() adds one.
  EXPECT_EQ(stars.numPlay, 0);
  stars.playAudio();
  stars.playAudio();
  EXPECT_EQ(stars.numPlay, 2);
}

TEST_F(SmallComponentsTest, TheExitPromptQuitsOrClosesAfterItsAdvertRequest) {
  GameObject& prompt = object(*s, "ShowExitAd");
  auto& exit = prompt.addComponent<ExitDialogHandler>();
  // The counter may already have been raised by other requests, so the test compares with its
  // value before the call.
  const int before = AdsUtility::adCounter();
  // The outcomes are easy to mix up: ExitDialogue() only closes the prompt and keeps the game
  // running, while ShowAd() is the call that quits.
  exit.ExitDialogue();
  EXPECT_FALSE(prompt.activeSelf());
  EXPECT_FALSE(engine.quitRequested());
  EXPECT_EQ(AdsUtility::adCounter(), before + 1);
  prompt.setActive(true);
  exit.ShowAd();
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(engine.exitCode(), 0);
}

TEST_F(SmallComponentsTest, CrossPromotionPicksASetByTheDrawAndTapsOpenTheShownGame) {
  GameObject& panel = object(*s, "Promo");
  // Activation draws a set at random, so the panel stays off while it is filled and while the
  // draws are chosen by hand.
  panel.setActive(false);
  auto& promo = panel.addComponent<CrossPromoCards>();
  std::vector<GameObject*> cards;
  for (int i = 0; i < 3; ++i) {
    Image& card = image(*s, "Card", &panel);
    cards.push_back(&card.gameObject());
    promo.CardImages.emplace_back(card);
  }
  // Set 1 shows games 1, 2, 3; set 2 games 2, 3, 1; set 3 games 3, 1 and a picture named otherwise.
  std::map<std::string, std::shared_ptr<const Sprite>> pictures;
  // One sprite is made for each name and shared by the sets, so a card's sprite leads back to a
  // single picture name.
  for (const char* name : {"1", "2", "3", "banner"}) pictures[name] = sprite();
  auto set = [&](std::initializer_list<const char*> names) {
    std::vector<CardPicture> out;
    for (const char* name : names) out.push_back({name, pictures[name]});
    return out;
  };
  promo.CardSourceImage1 = set({"1", "2", "3"});
  promo.CardSourceImage2 = set({"2", "3", "1"});
  promo.CardSourceImage3 = set({"3", "1", "banner"});
  promo.storePages = {"https://example.com/fendrix", "https://example.com/holtarn", "https://example.com/quenby"};

  struct Case {
    int draw;
    std::vector<std::string> shown;
  };
  // Draws 0 to 3 give set 1, 4 to 6 give set 2 and 7 to 9 give set 3. The cases are the two ends
  // of each range.
  for (const Case& c : {Case{0, {"1", "2", "3"}}, Case{3, {"1", "2", "3"}}, Case{4, {"2", "3", "1"}},
                        Case{6, {"2", "3", "1"}}, Case{7, {"3", "1", "banner"}}, Case{9, {"3", "1", "banner"}}}) {
    promo.randGen = c.draw;
    // Uses the draw as it stands and makes no new one, which lets the test choose the set.
    promo.PopulateImagesRandomly();
    std::vector<std::string> shown;
    for (const auto& card : promo.CardImages) shown.push_back(promo.pictureName(*card));
    EXPECT_EQ(shown, c.shown) << "draw " << c.draw;
  }

  promo.randGen = 9;
  promo.PopulateImagesRandomly();
  // With draw 9 the first card shows game 3, so it opens storePages[2]. The page follows the
  // picture shown and not the card's place in the row.
  promo.CrosPromoSpecificButton(*cards[0]);
  promo.CrosPromoSpecificButton(*cards[2]);  // "banner" ignores the tap
  promo.CrosPromoSpecificButton(*cards[1]);
  EXPECT_EQ(links.opened, (std::vector<std::string>{"https://example.com/quenby", "https://example.com/fendrix"}));
  // The tap on "banner" leaves no event either, and the other two are logged in the order of the
  // taps.
  EXPECT_EQ(events(), (std::vector<std::string>{"IconAdClicked_Quenby", "IconAdClicked_Fendrix"}));

  // Each activation draws again, within 0 to 9.
  for (int i = 0; i < 20; ++i) {
    panel.setActive(true);
    EXPECT_GE(promo.randGen, 0);
    EXPECT_LE(promo.randGen, 9);
    // The panel must go off again, as only a change from off to on counts as an activation.
    panel.setActive(false);
  }
}

}  // namespace
}  // namespace bl::test
