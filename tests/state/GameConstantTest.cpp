// The static holders start with the design's values, and their key names are the persisted keys.

#include <gtest/gtest.h>

#include "state/GameConstant.h"
#include "state/PlayerPrefTags.h"
#include "state/PrefKeys.h"

namespace bl {
namespace {

// Compares the static fields with literal start values, then with the key constants, so a changed
// string on either side fails. The first test reads the fields without a reset, so it relies on
// nothing earlier in the process having changed them.
TEST(GameConstantTest, StartsWithTheDesignedValues) {
  EXPECT_EQ(GameConstant::screenNo, 0);
  EXPECT_EQ(GameConstant::currentLevelpref, "CurrentLevel");
  EXPECT_EQ(GameConstant::unlockLevelsPref, "TotalLevelsUnlocked");
  EXPECT_EQ(GameConstant::Xp_Pref, "XP");
  EXPECT_EQ(GameConstant::IsfirsttimeReward, "IsfirsttimeReward");
  EXPECT_FALSE(GameConstant::isWatchVedioLevel);
  EXPECT_EQ(GameConstant::vehicleNo, 0);
  EXPECT_EQ(GameConstant::currentChapter, 0);
  EXPECT_EQ(GameConstant::sceneChange, 0);
  EXPECT_TRUE(PlayerPrefTags::isMusicOn);
  EXPECT_TRUE(PlayerPrefTags::isSoundOn);
}

TEST(GameConstantTest, KeyNamesAreThePersistedKeys) {
  EXPECT_EQ(GameConstant::currentLevelpref, keys::kCurrentLevel);
  EXPECT_EQ(GameConstant::unlockLevelsPref, keys::kUnlockLevelsPrefix);
  EXPECT_EQ(GameConstant::Xp_Pref, keys::kXp);
  EXPECT_EQ(GameConstant::IsfirsttimeReward, keys::kIsfirsttimeReward);
  // Joining the bare prefix and 2 must give the same string as the key builder,
  // TotalLevelsUnlocked2.
  EXPECT_EQ(GameConstant::unlockLevelsPref + std::to_string(2), keys::unlockLevelsKey(2));
}

}  // namespace
}  // namespace bl
