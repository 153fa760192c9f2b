#pragma once
// WallClock: the device's date and time as the daily rewards read it, optionally shifted by a whole number of hours
// (`--clock-offset-hours`, for trying out reward days) or replaced by a source of the caller's (tests). The
// application provides one as a service; without one, readers use the system clock unshifted. Main thread only.

#include <functional>
#include <utility>

#include "menus/LocalDateTime.h"

namespace bl {

class WallClock {
 public:
  using Source = std::function<LocalDateTime()>;

  // The system clock.
  explicit WallClock(double offsetHours = 0.0) : WallClock(systemNow, offsetHours) {}
  WallClock(Source source, double offsetHours) : source_(std::move(source)), offsetHours_(offsetHours) {}

  LocalDateTime now() const {
    return source_() + std::chrono::duration_cast<Ticks>(std::chrono::duration<double, std::ratio<3600>>(offsetHours_));
  }
  double offsetHours() const { return offsetHours_; }
  void setOffsetHours(double hours) { offsetHours_ = hours; }

 private:
  Source source_;
  double offsetHours_;
};

}  // namespace bl
