// Level data from any bytes: parseChapter either gives a chapter that keeps the loader's promises or an error that
// names the file.

#include <string_view>

#include "content/levels/LevelData.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using bl::fuzz::fuzzCheck;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string label = "levels/chapter0.json";
  const auto chapter = bl::content::parseChapter(text, label);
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
    fuzzCheck(level.missions.is_array(), "missions are a list");
    fuzzCheck(!bl::content::levelNeedsRevive(level.number) || level.revive.has_value(),
              "a cargo level has its revive pose");
  }
  for (const auto& area : chapter.value().environment.areas) {
    fuzzCheck(!bl::content::areaKindName(area.kind).empty(), "every area has a known kind");
  }
  return 0;
}
