/*
 * Checks how a level choice is read from text and what entering one changes. Parsed text must
 * print back unchanged, and entering writes to an in-memory store and to the shared current
 * chapter.
 */
#include <gtest/gtest.h>

#include "content/gameplay/LevelChoice.h"
#include "platform/store/Store.h"
#include "state/GameConstant.h"
#include "state/PrefKeys.h"

namespace bl::content {
namespace {

// A vehicle left out parses as 0, yet a written 0 is refused, so "0:1" and "0:1:0" differ.
TEST(LevelChoiceTest, ParsesChapterLevelAndVehicle) {
  const struct {
    const char* text;
    std::optional<LevelChoice> expected;
  } cases[] = {
      {"0:1", LevelChoice{0, 1, 0}},
      {"1:10:6", LevelChoice{1, 10, 6}},
      {"12:3:9", LevelChoice{12, 3, 9}},
      {"0:0", std::nullopt},
      {"0:1:0", std::nullopt},
      {"0:1:10", std::nullopt},
      {"-1:1", std::nullopt},
      {"0:+1", std::nullopt},
      {"0: 1", std::nullopt},
      {"0:1:2:3", std::nullopt},
      {"0", std::nullopt},
      {"a:b", std::nullopt},
      {"0:1:", std::nullopt},
      {":1", std::nullopt},
      {"100:1", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto parsed = parseLevelChoice(c.text);
    ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
    // Refused text has no fields to compare.
    if (!parsed) continue;
    EXPECT_EQ(parsed->chapter, c.expected->chapter) << c.text;
    EXPECT_EQ(parsed->level, c.expected->level) << c.text;
    EXPECT_EQ(parsed->vehicle, c.expected->vehicle) << c.text;
    EXPECT_EQ(toString(*parsed), c.text);
  }
}

// Vehicle 0 keeps the stored 7; vehicle 3 replaces it.
TEST(LevelChoiceTest, EntersTheLevelAsTheMenusDoAndKeepsTheStoredVehicleWhenNoneIsGiven) {
  auto store = Store::inMemory();
  store->setInt(keys::kSelectedBus, 7);
  EXPECT_EQ(enterLevel(*store, {1, 4, 0}), 7);
  EXPECT_EQ(GameConstant::currentChapter, 1);
  EXPECT_EQ(store->getInt(keys::kCurrentLevel, 0), 4);
  EXPECT_EQ(enterLevel(*store, {0, 2, 3}), 3);
  EXPECT_EQ(store->getInt(keys::kSelectedBus, 0), 3);
  // The chapter is static and would otherwise carry over into later tests.
  GameConstant::currentChapter = 0;
}

}  // namespace
}  // namespace bl::content
