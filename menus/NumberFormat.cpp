#include "menus/NumberFormat.h"

#include <climits>
#include <cstdint>
#include <exception>

namespace bl {

namespace {

// The separator as UTF-8; a narrow no-break space (U+202F, French and others) becomes a no-break space, which the
// menu font has.
std::string utf8Of(wchar_t separator) {
  auto code = static_cast<std::uint32_t>(separator);
  if (code == 0x202F) code = 0xA0;
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

}  // namespace

NumberFormat NumberFormat::of(const std::locale& locale) {
  const auto& punct = std::use_facet<std::numpunct<wchar_t>>(locale);
  const std::string grouping = punct.grouping();
  if (grouping.empty() || grouping[0] <= 0) return invariant();
  return {utf8Of(punct.thousands_sep()), grouping};
}

NumberFormat NumberFormat::player() {
  try {
    return of(std::locale(""));
  } catch (const std::exception&) {
    // The environment names a locale this system lacks.
    return invariant();
  }
}

std::string formatN0(long long value, const NumberFormat& format) {
  const bool negative = value < 0;
  // Unsigned, so that the most negative value has a magnitude too.
  unsigned long long magnitude =
      negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude > 0);

  std::string out;
  std::size_t groupIndex = 0;
  std::size_t inGroup = 0;
  auto groupSize = [&]() -> std::size_t {
    if (format.grouping.empty()) return 0;
    const std::size_t index = groupIndex < format.grouping.size() ? groupIndex : format.grouping.size() - 1;
    const int size = format.grouping[index];
    return size > 0 && size != CHAR_MAX ? static_cast<std::size_t>(size) : 0;
  };
  // Walk from the right, inserting a separator whenever a group is full.
  for (std::size_t i = digits.size(); i-- > 0;) {
    const std::size_t size = groupSize();
    if (size > 0 && inGroup == size) {
      out.insert(0, format.thousandsSeparator);
      inGroup = 0;
      ++groupIndex;
    }
    out.insert(out.begin(), digits[i]);
    ++inGroup;
  }
  if (negative) out.insert(out.begin(), '-');
  return out;
}

std::string formatN0(long long value) { return formatN0(value, NumberFormat::player()); }

}  // namespace bl
