#pragma once
// The menus' "n0" number format: an integer with the player's thousands separators and no decimals
// (1234567 -> "1,234,567" in English, "1.234.567" in German).
//
// The player's locale is the process environment's (LC_ALL, LC_NUMERIC, LANG). A locale that defines no digit
// grouping (the "C" and "POSIX" locales, which mean "none chosen") formats like the invariant culture: "," every
// three digits. A locale name the system does not have falls back to the same. Main thread only.

#include <locale>
#include <string>

namespace bl {

struct NumberFormat {
  // UTF-8 text put between groups.
  std::string thousandsSeparator = ",";
  // Digits per group from the right, as std::numpunct::grouping: "\3" is groups of three, "\3\2" the Indian style
  // (last group three, then twos). Empty: no grouping.
  std::string grouping = "\3";

  // The invariant culture's format.
  static NumberFormat invariant() { return {}; }
  // The format of a locale (see the header comment for locales without grouping).
  static NumberFormat of(const std::locale& locale);
  // The player's format, read from the environment.
  static NumberFormat player();
};

// "n0": value with format's separators, a leading "-" for negatives.
std::string formatN0(long long value, const NumberFormat& format);
// "n0" in the player's format.
std::string formatN0(long long value);

}  // namespace bl
