// Level data from any bytes: parseChapter either gives a chapter that keeps the loader's promises or an error that
// names the file; the level checker's reading of the same bytes agrees with it, and its route checks run on what it
// found sound.

#include <string_view>

#include "content/levels/LevelCheck.h"
#include "content/levels/LevelData.h"
#include "tests/fuzz/FuzzTarget.h"

// Feeds the same bytes to the game's parser and to the level checker, compares their verdicts,
// then walks a loaded chapter to test what it promises. The comparison comes first and covers
// refused input too; the walk happens only when the parser gave a chapter.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using bl::fuzz::fuzzCheck;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string label = "levels/chapter0.json";
  const auto chapter = bl::content::parseChapter(text, label);
  bl::content::ChapterCheck check = bl::content::checkChapter(text, label);
  fuzzCheck(check.problems.empty() == chapter.ok(), "the checker finds a problem exactly when the game refuses");
  // Short-circuiting keeps front() from being read for a chapter that loaded, whose problem list
  // must be empty; for a refused one the check above has just demanded at least one entry.
  fuzzCheck(chapter.ok() || check.problems.front() == chapter.error(), "the game's error is the checker's first");
  for (const std::string& problem : check.problems)
    fuzzCheck(problem.starts_with(label + ": "), "problems name the file");
  // Comes after the comparisons because it is handed the same problem list, and a route problem
  // added there must not count as a disagreement with the parser. It runs for refused chapters
  // too, on the levels listed as sound.
  bl::content::checkRoutes(check.data, check.soundLevels, label, check.problems);
  if (!chapter) {
    fuzzCheck(chapter.error().starts_with(label + ": "), "a level data error names the file");
    return 0;
  }
  const auto& levels = chapter.value().levels;
  fuzzCheck(!levels.empty(), "a loaded chapter has levels");
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const auto& level = levels[i];
    fuzzCheck(level.number == static_cast<int>(i) + 1, "levels are numbered from 1 in file order");
    fuzzCheck(level.route.size() >= 2, "a route has at least two points");
    fuzzCheck(level.missionEntries.size() <= bl::content::kMaxMissions, "missions are bounded");
    for (const auto& entry : level.missionEntries) {
      if (const auto* passengers = std::get_if<bl::content::PassengerStopMission>(&entry)) {
        fuzzCheck(passengers->policeRoute.size() >= 2, "a police route has at least two points");
        fuzzCheck(passengers->policeSpeedKmh > 0.0f, "the police car moves");
      }
      if (const auto* person = std::get_if<bl::content::PedestrianMission>(&entry)) {
        // A NaN length fails both comparisons, so a crossing between broken coordinates is caught
        // as well.
        const float crossing = glm::length(person->to - person->from);
        fuzzCheck(crossing >= 1.0f && crossing <= bl::content::kMaxCrossingMetres, "a crossing is bounded");
      }
      if (const auto* hint = std::get_if<bl::content::TypedHintMission>(&entry)) {
        fuzzCheck(!hint->text.empty() && hint->text.size() <= bl::content::kMaxHintLetters, "a hint is bounded");
      }
    }
    // Reads as an implication: a level that needs no revive passes without a pose.
    fuzzCheck(!bl::content::levelNeedsRevive(level.number) || level.revive.has_value(),
              "a cargo level has its revive pose");
  }
  for (const auto& area : chapter.value().environment.areas) {
    fuzzCheck(!bl::content::areaKindName(area.kind).empty(), "every area has a known kind");
  }
  return 0;
}
