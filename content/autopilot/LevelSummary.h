#pragma once
// The one-line JSON summary of a played level, as the autopilot prints it and a replay prints it again:
//   {"outcome": "completed"|"failed", "cause": TEXT, "chapter": C, "level": L, "vehicle": V, "game_seconds": S,
//    "xp_before": N, "xp_after": N, "stars": N, "style": TEXT, "time_limit": S, "time_left": S[, "note": TEXT]}
// Seconds print with one decimal.

#include <string>

namespace bl {
class GameplayScript;
}

namespace bl::content {

// How long the outcome dialog shows before the summary is taken (and, once completed, the count-ups are done).
inline constexpr double kOutcomeSettleSeconds = 0.5;

struct LevelSummary {
  bool completed = false;
  std::string cause;
  int chapter = 0;
  int level = 1;
  int vehicle = 1;
  double gameSeconds = 0.0;
  int xpBefore = 0;
  int xpAfter = 0;
  int stars = 0;  // earned by this run: 0 when failed
  std::string style;
  double timeLimitSeconds = 0.0;
  double timeLeftSeconds = 0.0;
  std::string note;  // left out when empty
};

std::string summaryLine(const LevelSummary& summary);

// What ended a failed level: the dialog's text, with the hazard that showed it when that text is not its own.
std::string failureCause(const GameplayScript& level);

// A JSON string literal of text.
std::string jsonString(const std::string& text);

}  // namespace bl::content
