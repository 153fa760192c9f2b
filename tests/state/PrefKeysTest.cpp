// The key table: names, composite keys and what a fresh install reads.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/store/Store.h"
#include "state/PrefKeys.h"
#include "tests/support/TempDir.h"

namespace bl {
namespace {

// Checks the key builders and constants against literal strings, then reads the listed keys from a
// store opened in a new temporary directory. A saved value is found only under its exact key, so a
// changed string would cut existing saves off from the game. Both tests walk tables of cases, and
// a failed expectation does not stop the loop, so one run reports each mismatch.
TEST(PrefKeysTest, CompositeKeysAppendTheNumberWithoutSeparatorOrLeadingZeros) {
  // levelStarsKey does put an underscore between its two numbers. Without it, (1, 10) and (11, 0)
  // would both end in 110 and share one key.
  const struct {
    std::string key;
    std::string_view expected;
  } cases[] = {
      {keys::unlockLevelsKey(0), "TotalLevelsUnlocked0"},
      {keys::unlockLevelsKey(2), "TotalLevelsUnlocked2"},
      {keys::unlockLevelsKey(10), "TotalLevelsUnlocked10"},
      {keys::busKey(1), "Bus1"},
      {keys::busKey(7), "Bus7"},
      {keys::busKey(9), "Bus9"},
      {keys::sceneStarsKey(3), "scene3Stars"},
      {keys::sceneStarsKey(10), "scene10Stars"},
      {keys::levelStarsKey(0, 3), "LevelStars0_3"},
      {keys::levelStarsKey(1, 10), "LevelStars1_10"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.key, c.expected);
}

// Every key as the key table names it, read through a store on a fresh install.
TEST(PrefKeysTest, FreshInstallReadsEveryDefault) {
  // Declared before the store, so the directory is removed only after the store has closed.
  test::TempDir temp;
  auto store = Store::open(temp.path());

  // CurrentLevel is listed twice because it has two defaults: a read with kCurrentLevelDefault
  // gives 1, one with kCurrentLevelCompletionDefault gives 0.
  const struct {
    // Owns its text because the composite keys are built at run time; the name column can be a
    // view, as it refers to literals.
    std::string key;
    std::string_view name;
    // Comes from the key table and is passed to the read, while expected is a literal. A changed
    // default therefore fails, and so does a key that already holds some other value.
    int defaultValue;
    int expected;
  } ints[] = {
      {std::string(keys::kCurrentLevel), "CurrentLevel", keys::kCurrentLevelDefault, 1},
      {std::string(keys::kCurrentLevel), "CurrentLevel", keys::kCurrentLevelCompletionDefault, 0},
      {keys::unlockLevelsKey(0), "TotalLevelsUnlocked0", keys::kUnlockLevelsDefault, 1},
      {keys::unlockLevelsKey(1), "TotalLevelsUnlocked1", keys::kUnlockLevelsDefault, 1},
      {std::string(keys::kXp), "XP", keys::kXpDefault, 0},
      {std::string(keys::kSelectedBus), "Selected Bus", keys::kSelectedBusDefault, 1},
      {keys::busKey(1), "Bus1", keys::kBusDefault, 0},
      {keys::busKey(9), "Bus9", keys::kBusDefault, 0},
      {std::string(keys::kSelectedControls), "SelectedControls", keys::kSelectedControlsDefault, 1},
      {std::string(keys::kControlsChosen), "ControlsChosen", keys::kControlsChosenDefault, 0},
      {std::string(keys::kSteeringTilt), "SteeringTilt", keys::kSteeringTiltDefault, 0},
      {std::string(keys::kRearViewCamera), "RearViewCamera", keys::kRearViewCameraDefault, 1},
      {std::string(keys::kHitWithMan), "hitWithMan", keys::kHitWithManDefault, 0},
      {std::string(keys::kCheckPointStatus), "CheckPointStatus", keys::kCheckPointStatusDefault, 0},
      {std::string(keys::kSound), "Sound", keys::kSoundDefault, 1},
      {std::string(keys::kMusic), "Music", keys::kMusicDefault, 1},
      {std::string(keys::kConsentAccepted), "ConsentAccepted", keys::kConsentAcceptedDefault, 0},
      {std::string(keys::kConsentValue), "ConsentValue", keys::kConsentValueDefault, 0},
      {std::string(keys::kTutorial), "Tutorial", keys::kTutorialDefault, 0},
      {std::string(keys::kOnceAnim), "OnceAnim", keys::kOnceAnimDefault, 0},
      {std::string(keys::kLastReward), "LastReward", keys::kLastRewardDefault, 0},
      {std::string(keys::kDebugTime), "DebugTime", keys::kDebugTimeDefault, 0},
      {std::string(keys::kIsfirsttimeReward), "IsfirsttimeReward", keys::kIsfirsttimeRewardDefault, 0},
      {std::string(keys::kLevelsUnlocked), "Levels Unlocked", keys::kLevelsUnlockedDefault, 1},
      {keys::sceneStarsKey(1), "scene1Stars", keys::kSceneStarsDefault, 0},
  };
  for (const auto& c : ints) {
    EXPECT_EQ(c.key, c.name);
    EXPECT_EQ(store->getInt(c.key, c.defaultValue), c.expected) << c.name;
  }

  EXPECT_EQ(keys::kCarSpeed, "CarSpeed");
  // An exact comparison is fine here: the key is absent, so the default comes back without any
  // arithmetic.
  EXPECT_EQ(store->getFloat(keys::kCarSpeed, keys::kCarSpeedDefault), 0.0f);

  const struct {
    std::string_view key;
    std::string_view name;
    std::string_view defaultValue;
  } strings[] = {
      {keys::kNextScene, "NextScene", keys::kNextSceneDefault},
      {keys::kLastRewardTime, "LastRewardTime", keys::kLastRewardTimeDefault},
      {keys::kKeyBindings, "KeyBindings", keys::kKeyBindingsDefault},
  };
  for (const auto& c : strings) {
    EXPECT_EQ(c.key, c.name);
    EXPECT_EQ(store->getString(c.key, c.defaultValue), "") << c.name;
  }
  // If a read stored its default, the first CurrentLevel row would write 1 and the second would
  // then get 1 where it expects 0.
  EXPECT_EQ(store->pendingCount(), 0u) << "reading a default writes nothing";
}

}  // namespace
}  // namespace bl
