#pragma once
// GameState: every piece of the game's static state, held in one place. The design's names stay where the design
// puts them (GameConstant::screenNo, PlayerPrefTags::isMusicOn, the facades' statics, GameplayScript::gsh,
// FinalSelectedBus::Sbh, MainMenuScript::mms, DailyRewardsCore::instance, ChangeAnimation::armyPersonNumber) as
// references into it, so call sites read as before.
//
// Contract
// - One instance for the process (gameState()); nothing here is persisted, and scene loads never reset it.
// - reset() puts every member back to its value at process start and detaches both facades without running their
//   detach. The application calls it when a run starts; the engine test fixture before and after every test.
// - A new member belongs in GameStateValues, whose default-constructed value is the start state and which reset()
//   assigns whole: a member kept anywhere else is not reset (tests/state/GameStateTest.cpp checks the sum).
// Main thread only, apart from analyticsOKToUse (written by the analytics check's worker thread).

#include <atomic>
#include <optional>
#include <string>

#include "ads/AdsSettings.h"
#include "platform/adservice/AdService.h"
#include "platform/core/Attachment.h"
#include "platform/core/Handle.h"

namespace bl {

class AnalyticsService;
class DailyRewardsCore;
class FinalSelectedBus;
class GameplayScript;
class LinkHandler;
class MainMenuScript;

// Everything that goes back to its default by assignment. Field names are the design's own where it has them.
struct GameStateValues {
  // GameConstant (state/GameConstant.h has what each means).
  struct Constants {
    int screenNo = 0;
    std::string currentLevelpref = "CurrentLevel";
    std::string unlockLevelsPref = "TotalLevelsUnlocked";
    std::string Xp_Pref = "XP";
    std::string IsfirsttimeReward = "IsfirsttimeReward";
    bool isWatchVedioLevel = false;
    int vehicleNo = 0;
    int currentChapter = 0;
    int sceneChange = 0;
    friend bool operator==(const Constants&, const Constants&) = default;
  };
  // PlayerPrefTags.
  struct PrefTags {
    bool isMusicOn = true;
    bool isSoundOn = true;
    friend bool operator==(const PrefTags&, const PrefTags&) = default;
  };
  // AdsUtility's attachment and counters.
  struct Ads {
    std::optional<BannerView> BannerViewNormal;
    std::optional<BannerView> BigBannerViewRectangle;
    int ad_Counter = 0;
    AdService* service = nullptr;
    LinkHandler* links = nullptr;
    AdsSettings settings;
    friend bool operator==(const Ads&, const Ads&) = default;
  };
  // CustomAnalytics' attachment.
  struct Analytics {
    AnalyticsService* service = nullptr;
    friend bool operator==(const Analytics&, const Analytics&) = default;
  };

  Constants constants;
  PrefTags prefTags;
  Ads ads;
  Analytics analytics;
  Handle<GameplayScript> gsh;
  Handle<FinalSelectedBus> Sbh;
  Handle<MainMenuScript> mms;
  Handle<DailyRewardsCore> dailyRewardsInstance;
  int armyPersonNumber = 0;       // ChangeAnimation's seats
  int truckArmyPersonNumber = 0;  // NewChangeAnimationInTruck's seats

  friend bool operator==(const GameStateValues&, const GameStateValues&) = default;
};

class GameState {
 public:
  GameState() = default;
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  void reset();

  GameStateValues values;
  // CustomAnalytics::AnalyticsOKToUse: an atomic, so it cannot live among the assignable values.
  std::atomic<bool> analyticsOKToUse{false};
  // The facades' attachment points; ending an attachment clears that facade's service (and the banners).
  AttachmentPoint adsAttachment{[this] { detachAds(); }};
  AttachmentPoint analyticsAttachment{[this] { values.analytics.service = nullptr; }};

  // What ending the advertising attachment clears: the service, the link opener and the banners it made.
  void detachAds();
};

// The process's game state.
GameState& gameState();

}  // namespace bl
