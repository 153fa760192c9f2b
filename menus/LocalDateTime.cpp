/*
 * Converts between an instant with its UTC offset and a fixed-width text with seven fraction
 * digits. Both the parser and earliest build their result through fromLocal, which holds the range
 * checks. The instant is stored in UTC, so the offset is subtracted on the way in and added back
 * wherever local fields are needed.
 */
#include "menus/LocalDateTime.h"

#include <cstdio>
#include <ctime>

namespace bl {

namespace {

using namespace std::chrono;

// Reads exactly count digits and moves at past them. After a failure at and value may be half
// advanced, so callers must give up the whole parse.
bool readDigits(std::string_view text, std::size_t& at, int count, long long& value) {
  if (at + static_cast<std::size_t>(count) > text.size()) return false;
  value = 0;
  for (int i = 0; i < count; ++i) {
    const char c = text[at++];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

bool expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

// Dereferenced without a check because 1 January of year 1 passes every test in fromLocal.
LocalDateTime LocalDateTime::earliest() { return *fromLocal(1, 1, 1, 0, 0, 0, minutes(0)); }

std::optional<LocalDateTime> LocalDateTime::fromLocal(int year, int month, int day, int hour, int minute, int second,
                                                      minutes utcOffset, long long fractionTicks) {
  const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                            std::chrono::day(static_cast<unsigned>(day))};
  // date.ok() knows month lengths and leap years, so 30 February is refused here.
  if (year < 1 || year > 9999 || !date.ok()) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  if (fractionTicks < 0 || fractionTicks >= 10'000'000) return std::nullopt;
  const auto local = sys_days(date) + hours(hour) + minutes(minute) + seconds(second);
  LocalDateTime time;
  // Local time minus offset gives the instant: 10:00 at +02:00 is stored as 08:00 UTC.
  time.instant = time_point_cast<Ticks>(local - utcOffset) + Ticks(fractionTicks);
  time.utcOffset = utcOffset;
  return time;
}

std::string toRoundTripText(const LocalDateTime& time) {
  const auto local = time.instant + time.utcOffset;
  // floor rounds towards the earlier midnight even before 1970, which keeps sinceMidnight from
  // going negative.
  const auto day = floor<days>(local);
  const year_month_day date{day};
  const Ticks sinceMidnight = local - day;
  const long long totalTicks = sinceMidnight.count();
  const long long secondsOfDay = totalTicks / 10'000'000;
  const long long fraction = totalTicks % 10'000'000;
  const long long offsetMinutes = time.utcOffset.count();
  // The sign is printed separately, so the parts must be positive: -90 minutes gives '-' and
  // 01:30.
  const long long offsetAbs = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;

  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%07lld%c%02lld:%02lld",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                secondsOfDay / 3600, secondsOfDay / 60 % 60, secondsOfDay % 60, fraction, offsetMinutes < 0 ? '-' : '+',
                offsetAbs / 60, offsetAbs % 60);
  return buffer;
}

// The year is judged in local time: 00:30 on 1 January at +02:00 belongs to the new year, though
// in UTC it is still the old one.
bool isStorable(const LocalDateTime& time) {
  const int year = static_cast<int>(year_month_day{floor<days>(time.instant + time.utcOffset)}.year());
  return year >= kFirstStoredYear && year <= kLastStoredYear;
}

std::optional<LocalDateTime> parseRoundTripText(std::string_view text) {
  std::size_t at = 0;
  long long year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, fraction = 0;
  // The order of the calls is the format itself, as each one moves at forward and the first
  // failure stops the chain.
  if (!readDigits(text, at, 4, year) || !expect(text, at, '-') || !readDigits(text, at, 2, month) ||
      !expect(text, at, '-') || !readDigits(text, at, 2, day) || !expect(text, at, 'T') ||
      !readDigits(text, at, 2, hour) || !expect(text, at, ':') || !readDigits(text, at, 2, minute) ||
      !expect(text, at, ':') || !readDigits(text, at, 2, second) || !expect(text, at, '.') ||
      !readDigits(text, at, 7, fraction)) {
    return std::nullopt;
  }
  minutes offset{0};
  // 'Z' leaves the offset at zero, which toRoundTripText writes back as +00:00.
  if (at < text.size() && text[at] == 'Z') {
    ++at;
  } else {
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return std::nullopt;
    const bool negative = text[at++] == '-';
    long long offsetHours = 0, offsetMinutes = 0;
    if (!readDigits(text, at, 2, offsetHours) || !expect(text, at, ':') || !readDigits(text, at, 2, offsetMinutes)) {
      return std::nullopt;
    }
    if (offsetHours > 14 || offsetMinutes > 59) return std::nullopt;
    offset = minutes((offsetHours * 60 + offsetMinutes) * (negative ? -1 : 1));
  }
  // Text left over after the offset makes the whole value invalid.
  if (at != text.size()) return std::nullopt;
  // Only digits and separators have been checked so far; month, day and clock ranges are left to
  // fromLocal, whose empty result is passed on.
  return LocalDateTime::fromLocal(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                                  static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second), offset,
                                  fraction);
}

LocalDateTime systemNow() {
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_gmtoff is the offset in seconds east of UTC in force at this moment, daylight saving
  // included. The whole seconds serve only to look it up; the instant keeps its fraction.
  return {time_point_cast<Ticks>(now), duration_cast<minutes>(std::chrono::seconds(local.tm_gmtoff))};
}

}  // namespace bl
