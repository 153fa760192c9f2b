#pragma once
// LocalDateTime: a moment on the device's clock with the local time's offset from UTC, and its round-trip text
// "yyyy-MM-ddTHH:mm:ss.fffffff" followed by the offset ("+02:00", "-07:30") or "Z" for UTC, seven fraction digits
// (ticks of 100 ns). Differences are taken between moments, so a change of the local offset (summer time) between
// two readings does not count as time passed.

#include <chrono>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

namespace bl {

// 100-nanosecond ticks, the resolution of the round-trip text.
using Ticks = std::chrono::duration<long long, std::ratio<1, 10'000'000>>;

struct LocalDateTime {
  // The moment, as UTC ticks since 1970-01-01.
  std::chrono::time_point<std::chrono::system_clock, Ticks> instant{};
  // Local time minus UTC at that moment.
  std::chrono::minutes utcOffset{0};

  // 0001-01-01T00:00:00 UTC: the earliest moment the text form can hold.
  static LocalDateTime earliest();
  // A moment given by its local calendar time and offset; null for an impossible date or time.
  static std::optional<LocalDateTime> fromLocal(int year, int month, int day, int hour, int minute, int second,
                                                std::chrono::minutes utcOffset, long long fractionTicks = 0);

  friend LocalDateTime operator+(const LocalDateTime& time, Ticks span) {
    return {time.instant + span, time.utcOffset};
  }
  friend Ticks operator-(const LocalDateTime& a, const LocalDateTime& b) { return a.instant - b.instant; }
  friend bool operator==(const LocalDateTime& a, const LocalDateTime& b) = default;
};

// The round-trip text of a moment in its own offset.
std::string toRoundTripText(const LocalDateTime& time);
// Exactly the form toRoundTripText writes (also "Z" for the offset); anything else, or an impossible date, gives
// null.
std::optional<LocalDateTime> parseRoundTripText(std::string_view text);

// The years of the moments the game stores: each reads back through parseRoundTripText, and none lies before the
// clock's epoch. A moment outside them (a clock set far off, a shifted debug clock) is refused, not stored.
inline constexpr int kFirstStoredYear = 1970;
inline constexpr int kLastStoredYear = 9999;
// True when the moment's local calendar year is within kFirstStoredYear to kLastStoredYear.
bool isStorable(const LocalDateTime& time);

// The device's clock now, with the local offset of the process's time zone.
LocalDateTime systemNow();

}  // namespace bl
