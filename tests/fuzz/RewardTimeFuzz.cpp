// The daily rewards' stored claim time ("LastRewardTime") from any text: parsing gives null or a moment whose
// round-trip text parses back to the same moment.

#include <string_view>

#include "menus/LocalDateTime.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using bl::fuzz::fuzzCheck;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = bl::parseRoundTripText(text);
  if (!parsed) return 0;
  const std::string written = bl::toRoundTripText(*parsed);
  const auto again = bl::parseRoundTripText(written);
  fuzzCheck(again.has_value(), "the round-trip text of a parsed time parses");
  fuzzCheck(again.has_value() && *again == *parsed, "the round-trip text gives the same moment and offset");
  // The text differs from its input only in how UTC is spelt: "Z" and "-00:00" are written "+00:00".
  fuzzCheck(written == text || ((text.ends_with("Z") || text.ends_with("-00:00")) && written.ends_with("+00:00")),
            "a parsed text is written back as it was");
  return 0;
}
