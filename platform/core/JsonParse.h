#pragma once
// parseJson: JSON text from outside the game (level files, the configuration) read into a document whose nesting is
// bounded, so that nothing later (a copy, a comparison, a dump: all recursive) can run out of stack on it.
//
// The depth is checked while parsing: the parse stops at the first container deeper than `maxDepth` (the top-level
// value is depth 1), before any of it is built. Numbers that overflow a double, syntax errors and trailing text stop
// it too. A failure says what went wrong and where: the path of keys and indices down to the value being read.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace bl {

// Deep enough for any data of ours (the level files nest 6 deep), shallow enough for any recursion over it.
inline constexpr int kMaxJsonDepth = 32;

struct JsonParseError {
  // Keys of objects and indices of arrays, from the top down to the value where the parse stopped.
  std::vector<std::variant<std::string, std::size_t>> path;
  std::string problem;  // "nests deeper than 32 levels", "number overflow parsing '1e400'", "syntax error ..."

  // The path as `links.rate` or `levels[1].missions`; empty at the top.
  std::string where() const;
  // `"links.rate": problem`, or just the problem at the top.
  std::string message() const;
};

// Parses the whole of `text` into `out`. On failure `out` is left null and the error is returned.
[[nodiscard]] std::optional<JsonParseError> parseJson(std::string_view text, nlohmann::json& out,
                                                      int maxDepth = kMaxJsonDepth);

}  // namespace bl
