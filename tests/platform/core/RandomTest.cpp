#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/core/Random.h"

namespace bl {
namespace {

std::vector<float> draws(Random& random, int count) {
  std::vector<float> values;
  for (int i = 0; i < count; ++i) values.push_back(random.value());
  return values;
}

TEST(RandomTest, TheSeedAloneChoosesTheSequence) {
  Random a(7);
  Random b(7);
  Random c(8);
  const std::vector<float> first = draws(a, 32);
  EXPECT_EQ(draws(b, 32), first);
  EXPECT_NE(draws(c, 32), first);
  c.seed(7);
  EXPECT_EQ(draws(c, 32), first) << "seed() starts the sequence again";
}

// A stream's generator must not depend on how much the game drew before it was made (a menu's coin flights before
// the level's world), and two streams or two game seeds must not share values.
TEST(RandomTest, DerivedSeedsDependOnTheSeedAndTheStreamOnly) {
  Random random(7);
  const std::uint32_t world = random.derivedSeed(11);
  (void)draws(random, 100);
  EXPECT_EQ(random.derivedSeed(11), world) << "drawing does not move a stream";
  EXPECT_NE(random.derivedSeed(12), world);
  // Seeds and streams are small numbers in practice (--seed 2, a level's seed 7): no two pairs may meet.
  std::set<std::uint32_t> seen;
  for (std::uint32_t seed : {0u, 1u, 2u, 3u, 7u, 11u}) {
    for (std::uint32_t stream : {0u, 1u, 2u, 3u, 7u, 11u}) {
      EXPECT_TRUE(seen.insert(Random(seed).derivedSeed(stream)).second) << "seed " << seed << " stream " << stream;
    }
  }
}

// A level restarts the sequence from a number it keeps; a replay restarts it from the same number and draws the same,
// whatever came before, while the streams (the world's placement) stay those of the seed.
TEST(RandomTest, ARestartedSequenceDrawsAgainFromItsNumberAlone) {
  Random recorded(7);
  (void)draws(recorded, 50);  // the menus drew before the level
  const std::uint32_t number = recorded.nextSeed();
  recorded.restartSequence(number);
  const std::vector<float> level = draws(recorded, 32);
  Random replayed(7);
  replayed.restartSequence(number);
  EXPECT_EQ(draws(replayed, 32), level);
  EXPECT_EQ(replayed.sequenceSeed(), number);
  EXPECT_EQ(replayed.seed(), 7u);
  EXPECT_EQ(replayed.derivedSeed(11), Random(7).derivedSeed(11)) << "restarting leaves the streams alone";
}

}  // namespace
}  // namespace bl
