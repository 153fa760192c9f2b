#pragma once
// The debug log. Diagnostics go here, never to the player. Lines are spdlog format strings.

#include <spdlog/spdlog.h>

#include <string_view>

namespace bl::log {

// The game's logger ("busline"), created on first use; writes to stderr.
spdlog::logger& get();

template <class... Args>
void debug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  get().debug(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  get().info(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  get().warn(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  get().error(fmt, std::forward<Args>(args)...);
}

// Sets the level by name ("debug", "info", "warn", "error", "off"); unknown names keep the level.
void setLevel(std::string_view level);

}  // namespace bl::log
