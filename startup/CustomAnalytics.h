#pragma once
// CustomAnalytics: the game's one way to log an analytics design event.
//
// Contract
// - AnalyticsOKToUse is false at process start and becomes true only when the analytics service has passed its
//   dependency check in this run. The check's completion writes it on a worker thread; the main thread reads it.
// - logDesignEvent drops every event while the flag is false (a log line says so); dropped events are never sent
//   later. Once it is true, spaces in the name become underscores and the event goes to the attached service; a
//   name ending in "LevelNo_" and a number also records that number as the event's level.
// - Nothing reaches the caller: a failure of the service is caught and logged.
// Main thread only, apart from the flag.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Attachment.h"
#include "state/GameState.h"

namespace bl {

class CustomAnalytics {
 public:
  inline static std::atomic<bool>& AnalyticsOKToUse = gameState().analyticsOKToUse;

  // Ends the attachment when destroyed or disconnected (platform/core/Attachment.h).
  using Attachment = Connection;

  // The service must outlive the returned guard. Attaching again replaces the earlier attachment, whose guard then
  // does nothing.
  static Attachment attach(AnalyticsService& service);
  static AnalyticsService* service() { return service_; }

  static void logDesignEvent(std::string_view eventName);

  // The level a design event's name carries: "User_Failed_LevelNo_12" gives 12; other names give none.
  static std::optional<int> levelOf(std::string_view eventName);

 private:
  // Held in the game state; gameState().reset() puts it back as at process start, detached.
  inline static AnalyticsService*& service_ = gameState().values.analytics.service;
  inline static AttachmentPoint& attachment_ = gameState().analyticsAttachment;
};

}  // namespace bl
