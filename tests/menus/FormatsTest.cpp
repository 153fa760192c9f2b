// The "n0" number format in several locales, and the round-trip date-time text of the reward clock.

#include <gtest/gtest.h>

#include <locale>

#include "menus/LocalDateTime.h"
#include "menus/NumberFormat.h"

namespace bl {
namespace {

// A locale with a given separator and grouping, as the system's locales would give them.
template <wchar_t Separator, char... Groups>
struct Punct : std::numpunct<wchar_t> {
  // The facet overrides only the separator and the grouping, so everything else a numpunct answers
  // stays as in the classic locale.
  wchar_t do_thousands_sep() const override { return Separator; }
  // The grouping string holds group sizes as char values, not as digits. Sizes run from the right
  // and the last one repeats: 3, 2 splits 12345678 into 678, then 45, 23 and 1.
  std::string do_grouping() const override { return std::string{Groups...}; }
};

TEST(NumberFormatTest, N0GroupsDigitsAsTheLocaleSays) {
  struct Case {
    NumberFormat format;
    long long value;
    const char* text;
  };
  const NumberFormat english = NumberFormat::invariant();
  // The locale owns the facet and deletes it with its last copy, because the facet is built with
  // the default reference count of zero; the bare new needs no delete.
  const NumberFormat german = NumberFormat::of(std::locale(std::locale::classic(), new Punct<L'.', 3>));
  const NumberFormat french = NumberFormat::of(std::locale(std::locale::classic(), new Punct<L'\u202F', 3>));
  const NumberFormat indian = NumberFormat::of(std::locale(std::locale::classic(), new Punct<L',', 3, 2>));
  // The smallest long long is written as a subtraction because 9223372036854775808 doesn't fit the
  // type. Its row also covers a value whose negation would overflow.
  const Case cases[] = {
      {english, 0, "0"},
      {english, 999, "999"},
      {english, 1000, "1,000"},
      {english, 30000, "30,000"},
      {english, 1234567, "1,234,567"},
      {english, -4500, "-4,500"},
      {english, -9223372036854775807LL - 1, "-9,223,372,036,854,775,808"},
      {german, 1234567, "1.234.567"},
      {french, 30000, "30\u00A0000"},  // the narrow no-break space becomes one the font has
      {indian, 12345678, "1,23,45,678"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatN0(c.value, c.format), c.text) << c.value;
}

// The classic locale reports an empty grouping, which taken literally would give "30000".
TEST(NumberFormatTest, ALocaleWithoutGroupingFormatsLikeTheInvariantCulture) {
  EXPECT_EQ(formatN0(30000, NumberFormat::of(std::locale::classic())), "30,000");
}

TEST(LocalDateTimeTest, TheRoundTripTextReadsBackTheSameMoment) {
  using std::chrono::minutes;
  // The last argument counts ticks of 100 ns, so 1234567 prints as the seven digits .1234567.
  const auto time = *LocalDateTime::fromLocal(2026, 12, 23, 14, 5, 9, minutes(120), 1234567);
  EXPECT_EQ(toRoundTripText(time), "2026-12-23T14:05:09.1234567+02:00");
  EXPECT_EQ(parseRoundTripText(toRoundTripText(time)), time);
  // An offset of -450 minutes is -07:30, so 03:04:05 local is 10:34:05 in UTC. The next parse
  // names that moment with Z, and only the instants are compared because the offsets differ.
  const auto west = *LocalDateTime::fromLocal(2026, 1, 2, 3, 4, 5, minutes(-450));
  EXPECT_EQ(toRoundTripText(west), "2026-01-02T03:04:05.0000000-07:30");
  EXPECT_EQ(parseRoundTripText("2026-01-02T10:34:05.0000000Z")->instant, west.instant);
  EXPECT_EQ(toRoundTripText(LocalDateTime::earliest()), "0001-01-01T00:00:00.0000000+00:00");
  // The same moment in two offsets is the same moment.
  EXPECT_EQ(
      *parseRoundTripText("2026-06-01T12:00:00.0000000+02:00") - *parseRoundTripText("2026-06-01T10:00:00.0000000Z"),
      Ticks(0));
  const LocalDateTime now = systemNow();
  EXPECT_EQ(parseRoundTripText(toRoundTripText(now)), now);
}

// The near misses each break one rule: no fraction, a three-digit fraction, a space for the T, 30
// February, hour 24, an offset of 15 hours, a trailing space, no offset.
TEST(LocalDateTimeTest, AnythingElseIsRefused) {
  for (const char* text :
       {"", "yesterday", "2026-12-23T14:05:09+02:00", "2026-12-23T14:05:09.123+02:00",
        "2026-12-23 14:05:09.1234567+02:00", "2026-02-30T14:05:09.1234567+02:00", "2026-12-23T24:05:09.1234567+02:00",
        "2026-12-23T14:05:09.1234567+15:00", "2026-12-23T14:05:09.1234567+02:00 ", "2026-12-23T14:05:09.1234567",
        "12/23/2026 14:05:09"}) {
    EXPECT_FALSE(parseRoundTripText(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace bl
