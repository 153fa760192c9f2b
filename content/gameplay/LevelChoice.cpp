/*
 * Turns command-line text into a checked choice and back, and stores a choice for the gameplay
 * scene. Parsing splits at the colons and gives up on the first field that fails, so a caller gets
 * a whole choice or none.
 */
#include "content/gameplay/LevelChoice.h"

#include <charconv>

#include "platform/store/Store.h"
#include "state/GameConstant.h"
#include "state/PrefKeys.h"

namespace bl::content {

namespace {

std::optional<int> number(std::string_view text, int lo, int hi) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing must reach the end of the text, so "1x" fails although it starts with a number.
  if (error != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return std::nullopt;
  return value;
}

}  // namespace

std::optional<LevelChoice> parseLevelChoice(std::string_view text) {
  const std::size_t first = text.find(':');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = text.find(':', first + 1);
  // For "1:10:6" the colons are at 1 and 4, so the level takes 4 - 1 - 1 = 2 characters, "10".
  const auto chapter = number(text.substr(0, first), 0, 99);
  const auto level = number(
      text.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1), 1, 99);
  if (!chapter || !level) return std::nullopt;
  LevelChoice choice{*chapter, *level, 0};
  if (second != std::string_view::npos) {
    const auto vehicle = number(text.substr(second + 1), 1, 9);
    if (!vehicle) return std::nullopt;
    choice.vehicle = *vehicle;
  }
  return choice;
}

std::string toString(const LevelChoice& choice) {
  std::string text = std::to_string(choice.chapter) + ":" + std::to_string(choice.level);
  if (choice.vehicle != 0) text += ":" + std::to_string(choice.vehicle);
  return text;
}

int enterLevel(Store& store, const LevelChoice& choice) {
  GameConstant::currentChapter = choice.chapter;
  store.setInt(keys::kCurrentLevel, choice.level);
  if (choice.vehicle != 0) store.setInt(keys::kSelectedBus, choice.vehicle);
  // Reading back covers vehicle 0, where the earlier selection or the default applies.
  return store.getInt(keys::kSelectedBus, keys::kSelectedBusDefault);
}

}  // namespace bl::content
