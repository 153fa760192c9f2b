// The four-vehicle garage: the balance it sets, the vehicle it opens on, its labels, buying and navigation.

#include "menus/TaxiSelectionScript.h"
#include "tests/menus/MenuFixture.h"

namespace bl::test {
namespace {

// Saved values go into the store before open(), because the component reads them as it starts. The
// results are then read back from the store, the labels and the two arrow images.
class TaxiSelectionScriptTest : public MenuFixture {
 protected:
  TaxiSelectionScript* taxi = nullptr;

  void SetUp() override {
    // An empty loader is enough: the test checks the pending load by name and never plays the
    // level.
    engine.scenes().registerScene({"GamePlay", 2, [](Scene&) -> Status { return {}; }});
  }

  // Builds a new garage and points taxi at it, so a second call in one test acts as another visit
  // with the store kept.
  void open() {
    scene([this](Scene& s) {
      GameObject& root = object(s, "Garage");
      taxi = &root.addComponent<TaxiSelectionScript>();
      taxi->buses = object(s, "buses", &root);
      taxi->leftButton = object(s, "Left", &root);
      taxi->leftButton->addComponent<Image>();
      taxi->rightButton = object(s, "Right", &root);
      taxi->rightButton->addComponent<Image>();
      for (auto* field : {&taxi->loading, &taxi->lockedImg, &taxi->SelectButton, &taxi->vehiclestuff,
                          &taxi->VehicleScreen, &taxi->LSSScreen}) {
        *field = object(s, "part", &root);
      }
      taxi->loading->setActive(false);
      taxi->costText = text(s, "cost", &root);
      taxi->XPText = text(s, "xp", &root);
      // Indexed by vehicle number minus one: vehicle 3 costs cost[2] = 12000 and vehicle 4 costs
      // cost[3] = 40000.
      taxi->cost = {0, 8000, 12000, 40000};
      taxi->buttonClickSound = sound(s, "click");
      taxi->SSsound = sound(s, "track");
    });
    runFrames(1);
  }
  float rowX() const { return taxi->buses->transform().localPosition().x; }
  bool imageOn(const Handle<GameObject>& o) const { return o->getComponent<Image>()->enabled(); }
};

TEST_F(TaxiSelectionScriptTest, EveryCreationSetsTheBalanceTo30000) {
  store->setInt("XP", 120);
  open();
  EXPECT_EQ(store->getInt("XP", 0), 30000);
  EXPECT_EQ(taxi->XPText->text(), "$ " + formatN0(30000));
  // Vehicle 1 counts as owned from the start, with no purchase.
  EXPECT_EQ(store->getInt("Bus1", 0), 1);
  EXPECT_TRUE(taxi->SSsound->isPlaying());
  store->setInt("XP", 500);
  open();
  EXPECT_EQ(store->getInt("XP", 0), 30000);  // replaced, not added
}

TEST_F(TaxiSelectionScriptTest, ItOpensOnTheSavedSelectionAndLabelsPrices) {
  store->setInt("Selected Bus", 3);
  open();
  runFor(1.1);
  EXPECT_EQ(taxi->shownVehicle(), 3);
  EXPECT_NEAR(rowX(), -20.0f, 1e-3);
  EXPECT_EQ(taxi->costText->text(), "Use $ " + formatN0(12000) + " to unlock this Bus");
  EXPECT_TRUE(taxi->lockedImg->activeSelf());
  // Vehicle 3 has a neighbour on both sides, so both arrows show. At vehicle 1 the left one goes,
  // at vehicle 4 the right one.
  EXPECT_TRUE(imageOn(taxi->leftButton));
  EXPECT_TRUE(imageOn(taxi->rightButton));
  // Two steps, 3 to 2 to 1, with 1.1 s after each click so that the row has settled before the
  // next.
  taxi->LeftNavButton_OnClick();
  runFor(1.1);
  taxi->LeftNavButton_OnClick();
  runFor(1.1);
  EXPECT_EQ(taxi->shownVehicle(), 1);
  EXPECT_EQ(taxi->costText->text(), "");
  // Browsing back to an owned vehicle is enough to save it as the selection; the select button was
  // not pressed.
  EXPECT_EQ(store->getInt("Selected Bus", 0), 1);
  EXPECT_FALSE(imageOn(taxi->leftButton));
}

TEST_F(TaxiSelectionScriptTest, ASavedSelectionOutsideItsRowOpensOnVehicle1) {
  // The row holds vehicles 1 to 4, so 7 has nothing to show.
  store->setInt("Selected Bus", 7);
  open();
  EXPECT_EQ(taxi->shownVehicle(), 1);
  EXPECT_FALSE(imageOn(taxi->leftButton));
}

TEST_F(TaxiSelectionScriptTest, BuyingIsSilentWhenShortAndLabelledInDollarsWhenDone) {
  store->setInt("Selected Bus", 4);
  open();
  EXPECT_FALSE(imageOn(taxi->rightButton));
  taxi->BuyButtonClicked();  // 40000 > 30000: nothing happens
  EXPECT_EQ(store->getInt("XP", 0), 30000);
  EXPECT_EQ(store->getInt("Bus4", 0), 0);
  taxi->LeftNavButton_OnClick();
  runFor(1.1);
  taxi->BuyButtonClicked();
  // 30000 - 12000 = 18000.
  EXPECT_EQ(store->getInt("XP", 0), 18000);
  // The label after a purchase is the bare number, whereas opening the garage and the video reward
  // go through formatN0. The literal keeps that difference pinned down.
  EXPECT_EQ(taxi->XPText->text(), "$ 18000");
  EXPECT_EQ(store->getInt("Bus3", 0), 1);
  EXPECT_EQ(store->getInt("Selected Bus", 0), 3);
  EXPECT_EQ(taxi->costText->text(), "");
}

TEST_F(TaxiSelectionScriptTest, EveryShownVideoPays300AndSelectLoadsTheLevel) {
  open();
  taxi->VideoButtonClicked();
  ads.update(0.1f);  // the video starts: shown
  EXPECT_EQ(store->getInt("XP", 0), 30300);
  EXPECT_EQ(taxi->XPText->text(), "$ " + formatN0(30300));
  taxi->SelectButtonClicked();
  EXPECT_TRUE(taxi->loading->activeSelf());
  // The load request is checked one frame after the loading panel appears.
  runFrames(1);
  EXPECT_EQ(engine.scenes().pendingLoad(), "GamePlay");
  taxi->BackButtonClicked();
  EXPECT_TRUE(taxi->LSSScreen->activeSelf());
  EXPECT_FALSE(taxi->VehicleScreen->activeSelf());
}

}  // namespace
}  // namespace bl::test
