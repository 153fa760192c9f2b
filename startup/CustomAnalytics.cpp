/*
 * Sends named design events to the attached analytics service, or drops them with a log line while
 * the ready flag is false. logDesignEvent checks the flag, rewrites the name, asks levelOf for a
 * level number and passes both on. The flag and the service pointer live in the shared game state,
 * so attach must come before the first event that is to be sent.
 */
#include "startup/CustomAnalytics.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <utility>

#include "ads/AdsUtility.h"
#include "platform/core/Log.h"

namespace bl {

CustomAnalytics::Attachment CustomAnalytics::attach(AnalyticsService& service) {
  service_ = &service;
  return attachment_.attach();
}

std::optional<int> CustomAnalytics::levelOf(std::string_view eventName) {
  constexpr std::string_view kMarker = "LevelNo_";
  const std::size_t at = eventName.rfind(kMarker);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view digits = eventName.substr(at + kMarker.size());
  // The digit test also refuses a minus sign, which from_chars would accept: "LevelNo_-3" gives no
  // level, and neither does a bare "LevelNo_".
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int level = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  // A number too large for int, such as 99999999999, ends here with no level.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return level;
}

void CustomAnalytics::logDesignEvent(std::string_view eventName) {
  if (!AnalyticsOKToUse.load()) {
    AdsUtility::log("Analytics can't be used: its dependencies were not found. Dropped \"" + std::string(eventName) +
                    "\"");
    return;
  }
  try {
    std::string name(eventName);
    std::replace(name.begin(), name.end(), ' ', '_');
    if (service_ == nullptr) {
      log::error("Analytics: Error in Analytics: {}", "no analytics service is attached");
      return;
    }
    // The level is read from the rewritten name, so "LevelNo 5" becomes "LevelNo_5" and carries
    // level 5.
    if (Status logged = service_->logEvent(name, levelOf(name)); !logged) {
      log::error("Analytics: Error in Analytics: {}", logged.error());
      return;
    }
    log::debug("Analytics: {}", name);
  } catch (const std::exception& error) {
    log::error("Analytics: Error in Analytics: {}", error.what());
  }
}

}  // namespace bl
