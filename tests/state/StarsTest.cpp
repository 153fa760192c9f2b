// Stars per level: the thresholds of a completion, the best that is never lowered, and saves without the keys.

#include <gtest/gtest.h>

#include "platform/store/Store.h"
#include "state/PrefKeys.h"
#include "state/Stars.h"

namespace bl {
namespace {

TEST(StarsTest, ThresholdsOfACompletion) {
  struct Case {
    float left;
    float limit;
    bool healthLost;
    bool offerTaken;
    int expected;
  };
  const Case cases[] = {
      {0.0f, 120.0f, false, false, 1},    // finished on the last second
      {39.9f, 120.0f, false, false, 1},   // just under a third left
      {40.0f, 120.0f, false, false, 3},   // exactly a third, clean
      {40.0f, 120.0f, true, false, 2},    // a crash took health
      {40.0f, 120.0f, false, true, 2},    // an offer was taken
      {100.0f, 120.0f, true, true, 2},    // both
      {10.0f, 120.0f, true, true, 1},     // little time left: the rest does not matter
      {200.0f, 120.0f, false, false, 3},  // more left than the limit (a fuel station's extra seconds)
      {-0.5f, 120.0f, false, false, 1},   // the clock ran past zero in the completing frame
      {0.0f, 0.0f, false, false, 3},      // no time limit: all the time is left
      {0.0f, 0.0f, false, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + " of " + std::to_string(c.limit) + (c.healthLost ? " health" : "") +
                 (c.offerTaken ? " offer" : ""));
    EXPECT_EQ(stars::earned({c.left, c.limit, c.healthLost, c.offerTaken}), c.expected);
  }
}

TEST(StarsTest, TheBestIsNeverLowered) {
  auto store = Store::inMemory();
  struct Step {
    int earned;
    int best;
  };
  const Step steps[] = {{2, 2}, {1, 2}, {3, 3}, {2, 3}, {1, 3}};
  for (const Step& step : steps) {
    EXPECT_EQ(stars::record(*store, 1, 4, step.earned), step.best);
    EXPECT_EQ(stars::best(*store, 1, 4), step.best);
  }
  EXPECT_EQ(store->getInt(keys::levelStarsKey(1, 4), 0), 3);
  EXPECT_FALSE(store->hasKey(keys::levelStarsKey(0, 4))) << "per chapter";
  EXPECT_FALSE(store->hasKey(keys::levelStarsKey(1, 3))) << "per level";
  EXPECT_FALSE(store->hasKey(keys::sceneStarsKey(4))) << "the older keys stay as they are";
}

TEST(StarsTest, SavesWithoutTheKeysHaveNoStars) {
  auto store = Store::inMemory();
  store->setInt(keys::unlockLevelsKey(0), 6);  // a save from before stars: levels played, no star keys
  store->setInt(keys::sceneStarsKey(2), 3);    // nor does the older per-level key count
  for (int level = 1; level <= 10; ++level) EXPECT_EQ(stars::best(*store, 0, level), std::nullopt);
  EXPECT_EQ(stars::chapterTotal(*store, 0, 10), 0);

  store->setInt(keys::levelStarsKey(0, 2), 2);
  store->setInt(keys::levelStarsKey(0, 5), 3);
  store->setInt(keys::levelStarsKey(0, 11), 3);  // beyond the chapter's levels
  store->setInt(keys::levelStarsKey(1, 1), 3);   // another chapter
  EXPECT_EQ(stars::chapterTotal(*store, 0, 10), 5);
}

TEST(StarsTest, ADamagedValueReadsWithinOneToThree) {
  struct Case {
    int stored;
    int read;
  };
  const Case cases[] = {{0, 1}, {-4, 1}, {7, 3}, {2, 2}};
  for (const Case& c : cases) {
    auto store = Store::inMemory();
    store->setInt(keys::levelStarsKey(0, 1), c.stored);
    EXPECT_EQ(stars::best(*store, 0, 1), c.read) << c.stored;
    // A higher earning replaces a damaged value above 3 only once it is really higher.
    EXPECT_EQ(stars::record(*store, 0, 1, 3), 3);
  }
}

}  // namespace
}  // namespace bl
