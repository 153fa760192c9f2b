/*
 * Builds the autopilot's one-line JSON by joining strings and words the cause of a failed level
 * from the live scene. Each free text (cause, style, note) passes through jsonString, so a quote
 * or line break inside it cannot split the line.
 */
#include "content/autopilot/LevelSummary.h"

#include <cstdio>

#include "level/GameplayScript.h"
#include "missions/CollisiionDetection.h"
#include "missions/StoneHit.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace bl::content {

namespace {

// Fixed notation with one decimal, so 12.34 prints as 12.3; snprintf cuts longer output to the
// buffer.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.1f", value);
  return text;
}

}  // namespace

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string summaryLine(const LevelSummary& s) {
  return std::string("{\"outcome\": ") + (s.completed ? "\"completed\"" : "\"failed\"") +
         ", \"cause\": " + jsonString(s.cause) + ", \"chapter\": " + std::to_string(s.chapter) +
         ", \"level\": " + std::to_string(s.level) + ", \"vehicle\": " + std::to_string(s.vehicle) +
         ", \"game_seconds\": " + number(s.gameSeconds) + ", \"xp_before\": " + std::to_string(s.xpBefore) +
         ", \"xp_after\": " + std::to_string(s.xpAfter) + ", \"stars\": " + std::to_string(s.stars) +
         ", \"style\": " + jsonString(s.style) + ", \"time_limit\": " + number(s.timeLimitSeconds) +
         ", \"time_left\": " + number(s.timeLeftSeconds) + (s.note.empty() ? "" : ", \"note\": " + jsonString(s.note)) +
         "}";
}

std::string failureCause(const GameplayScript& level) {
  const std::string text = level.dialogs.GameOverText ? level.dialogs.GameOverText->text() : "failed";
  // Both flags must be set: an explosion that missed the vehicle does not count. The rock is
  // tested before the water, so it wins when both apply.
  if (StoneHit::isExplode && StoneHit::hitVehicle) return "a falling rock hit the vehicle: " + text;
  if (GameObject* vehicle = level.drivenVehicle()) {
    for (const CollisiionDetection* water : vehicle->engine().findObjectsOfType<CollisiionDetection>()) {
      if (water->gameOver()) return "the vehicle drove into the water: " + text;
    }
  }
  return text;
}

}  // namespace bl::content
