#pragma once
// LevelChoice: a chapter, a level and a vehicle as the command line gives them ("C:L" or "C:L:V"), and how they are
// put where the gameplay scene reads them, the way the menus do: the chapter into GameConstant::currentChapter, the
// level into "CurrentLevel", the vehicle into "Selected Bus".

#include <optional>
#include <string>
#include <string_view>

namespace bl {
class Store;
}

namespace bl::content {

struct LevelChoice {
  int chapter = 0;  // from 0
  int level = 1;    // from 1
  int vehicle = 0;  // 1-9; 0 keeps the stored choice
};

// "0:1", "1:10:6". Chapter 0-99, level 1-99, vehicle 1-9; anything else (signs, spaces, extra fields) is nullopt.
std::optional<LevelChoice> parseLevelChoice(std::string_view text);
std::string toString(const LevelChoice& choice);
// Writes the choice as the chapter, level and garage screens would. Returns the vehicle that will be driven.
int enterLevel(Store& store, const LevelChoice& choice);

}  // namespace bl::content
