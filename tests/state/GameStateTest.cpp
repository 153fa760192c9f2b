// The game's static state: the design's names are views of one state, and one reset puts all of it back.

#include "state/GameState.h"

#include <gtest/gtest.h>

#include "ads/AdsUtility.h"
#include "level/GameplayScript.h"
#include "menus/DailyRewardsCore.h"
#include "menus/MainMenuScript.h"
#include "missions/ChangeAnimation.h"
#include "platform/adservice/AdService.h"
#include "platform/analytics/AnalyticsService.h"
#include "startup/CustomAnalytics.h"
#include "state/GameConstant.h"
#include "state/PlayerPrefTags.h"
#include "tests/support/TempDir.h"
#include "vehicle/FinalSelectedBus.h"

namespace bl {
namespace {

// Changes the game's statics through the names its classes expose, looks for the changes in
// gameState(), then checks that one reset() undoes them. The fixture owns the services, objects
// and attachment guards that setEverything() ties to the state. Its constructor and destructor
// both reset, and the destructor body runs before the members go, so the state lets go of them
// while they still exist.
class RecordingLinks final : public LinkHandler {
 public:
  void openURL(std::string_view /*url*/) override {}
};

class GameStateTest : public ::testing::Test {
 protected:
  GameStateTest() { gameState().reset(); }
  ~GameStateTest() override { gameState().reset(); }

  // Every member changed from its start value, through the names the game uses.
  void setEverything() {
    GameConstant::screenNo = 1;
    GameConstant::currentLevelpref = "a";
    GameConstant::unlockLevelsPref = "b";
    GameConstant::Xp_Pref = "c";
    GameConstant::IsfirsttimeReward = "d";
    GameConstant::isWatchVedioLevel = true;
    GameConstant::vehicleNo = 5;
    GameConstant::currentChapter = 1;
    GameConstant::sceneChange = 1;
    PlayerPrefTags::isMusicOn = false;
    PlayerPrefTags::isSoundOn = false;
    adsAttachment = AdsUtility::attach(ads, links, {.packageIdentifier = "p", .productName = "q", .platformName = "r"});
    ads.initialize(true);
    ads.update(1.0f);  // past its readiness delay
    // This call and the next need the service attached above. Together they leave both banner
    // members filled and ad_Counter at 1.
    AdsUtility::initBannerObjects();
    AdsUtility::showAd(AdPlacement::Pause);
    analyticsAttachment = CustomAnalytics::attach(*analytics);
    CustomAnalytics::AnalyticsOKToUse = true;
    // These pointers refer to plain fixture members with no engine behind them; the tests compare
    // only their addresses.
    GameplayScript::gsh = &level;
    FinalSelectedBus::Sbh = &selection;
    MainMenuScript::mms = &menu;
    DailyRewardsCore::instance = &rewards;
    // Both classes call the member armyPersonNumber, so different numbers show that each reaches a
    // state member of its own.
    ChangeAnimation::armyPersonNumber = 3;
    NewChangeAnimationInTruck::armyPersonNumber = 4;
  }

  test::TempDir dataDir;
  AdService ads;
  RecordingLinks links;
  // Members are built in declaration order and destroyed in reverse, so dataDir must stay above:
  // its path is needed here, and the directory then outlives the service.
  std::unique_ptr<AnalyticsService> analytics = AnalyticsService::open(dataDir.path());
  GameplayScript level;
  FinalSelectedBus selection;
  MainMenuScript menu;
  DailyRewardsCore rewards;
  // The guards come last so that they are destroyed first, while the services they were attached
  // to still exist.
  AdsUtility::Attachment adsAttachment;
  CustomAnalytics::Attachment analyticsAttachment;
};

TEST_F(GameStateTest, TheDesignsNamesAreTheStatesMembers) {
  setEverything();
  const GameStateValues& values = gameState().values;
  const GameStateValues fresh;
  // Each group differs from its start, so each name reached the state.
  EXPECT_NE(values.constants, fresh.constants);
  EXPECT_NE(values.prefTags, fresh.prefTags);
  EXPECT_EQ(values.ads.service, &ads);
  EXPECT_EQ(values.ads.links, &links);
  EXPECT_TRUE(values.ads.BannerViewNormal.has_value());
  EXPECT_TRUE(values.ads.BigBannerViewRectangle.has_value());
  EXPECT_EQ(values.ads.ad_Counter, 1);
  EXPECT_EQ(values.ads.settings.packageIdentifier, "p");
  EXPECT_EQ(values.analytics.service, analytics.get());
  EXPECT_EQ(values.gsh.get(), &level);
  EXPECT_EQ(values.Sbh.get(), &selection);
  EXPECT_EQ(values.mms.get(), &menu);
  EXPECT_EQ(values.dailyRewardsInstance.get(), &rewards);
  EXPECT_EQ(values.armyPersonNumber, 3);
  EXPECT_EQ(values.truckArmyPersonNumber, 4);
  EXPECT_TRUE(gameState().analyticsOKToUse);
  EXPECT_TRUE(gameState().adsAttachment.attached());
  EXPECT_TRUE(gameState().analyticsAttachment.attached());
}

TEST_F(GameStateTest, ResetPutsEveryMemberBackToItsStart) {
  setEverything();
  gameState().reset();
  // Compared with a default-constructed state, so a member added later is checked too.
  EXPECT_TRUE(gameState().values == GameStateValues{});
  // This flag and the two guards lie outside values, so the comparison above does not cover them.
  EXPECT_FALSE(gameState().analyticsOKToUse);
  EXPECT_FALSE(gameState().adsAttachment.attached());
  EXPECT_FALSE(gameState().analyticsAttachment.attached());
  EXPECT_EQ(GameConstant::currentLevelpref, "CurrentLevel");
  EXPECT_TRUE(PlayerPrefTags::isMusicOn);
  EXPECT_FALSE(GameplayScript::gsh);
  EXPECT_EQ(AdsUtility::adCounter(), 0);
  EXPECT_EQ(CustomAnalytics::service(), nullptr);
}

TEST_F(GameStateTest, AGuardFromBeforeTheResetLeavesTheNextAttachmentAlone) {
  setEverything();
  gameState().reset();
  AdService next;
  AdsUtility::Attachment nextAds = AdsUtility::attach(next, links, {});
  // Attaches the same service again, so a guard that knew its attachment only by the service's
  // address would end this one by mistake.
  CustomAnalytics::Attachment nextAnalytics = CustomAnalytics::attach(*analytics);
  // Assigning an empty guard releases the old one, whose attachment the reset has already ended.
  adsAttachment = {};
  analyticsAttachment = {};
  EXPECT_EQ(gameState().values.ads.service, &next);
  EXPECT_EQ(CustomAnalytics::service(), analytics.get());
  // Releasing the current guards does detach, which shows that the old ones had no effect because
  // they were out of date, not because a release does nothing.
  nextAds = {};
  nextAnalytics = {};
  EXPECT_EQ(gameState().values.ads.service, nullptr);
  EXPECT_EQ(CustomAnalytics::service(), nullptr);
}

}  // namespace
}  // namespace bl
