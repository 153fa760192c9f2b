/*
 * Builds the shared stderr logger once, on first use, and changes its level by name.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace bl::log {

spdlog::logger& get() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto created = spdlog::stderr_color_mt("busline");
    created->set_pattern("[%L] %v");
    created->set_level(spdlog::level::info);
    return created;
  }();
  return *logger;
}

void setLevel(std::string_view level) {
  const auto parsed = spdlog::level::from_str(std::string(level));
  // from_str also answers off for names it doesn't know, so off counts only when spelled out.
  if (parsed != spdlog::level::off || level == "off") get().set_level(parsed);
}

}  // namespace bl::log
