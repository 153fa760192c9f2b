// Outside JSON read with a bounded depth: deep nesting and overflowing numbers are refused while parsing, with the
// path to the value that stopped it.

#include <gtest/gtest.h>

#include "platform/core/JsonParse.h"

namespace bl {
namespace {

std::string nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonParseTest, ReadsTheSameDocumentAsTheLibrary) {
  const std::string text =
      R"({"a": [1, -2, 3.5, true, null, "x", {"b": {}}], "c": {"d": [[]]}, "a2": 18446744073709551615})";
  nlohmann::json parsed;
  ASSERT_FALSE(parseJson(text, parsed).has_value());
  EXPECT_EQ(parsed, nlohmann::json::parse(text));
  EXPECT_FALSE(parseJson(nested(kMaxJsonDepth), parsed).has_value());
}

TEST(JsonParseTest, FailuresSayWhatAndWhere) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {nested(kMaxJsonDepth + 1),
       "\"[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]"
       "[0][0][0][0][0]\": nests deeper than 32 levels"},
      // The path names the value that would open the fifth level.
      {R"({"levels": [{}, {"missions": [[[[]]]]}]})", "\"levels[1].missions[0]\": nests deeper than 4 levels"},
      {R"({"links": {"rate": 1e400}})", "\"links.rate\": number overflow parsing '1e400'"},
      {R"([1, 2, -1e309])", "\"[2]\": number overflow parsing '-1e309'"},
      {"{} x", "syntax error while parsing value"},
      {"", "syntax error while parsing value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    nlohmann::json parsed = 7;
    const int depth = c.text.starts_with("{\"levels\"") ? 4 : kMaxJsonDepth;
    const auto error = parseJson(c.text, parsed, depth);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->message().find(c.message), std::string::npos) << error->message();
    EXPECT_TRUE(parsed.is_null());
  }
}

TEST(JsonParseTest, AMillionOpenBracketsStopAtTheLimit) {
  // Recursing over such a document (a copy, a comparison) would overflow the stack: it is never built.
  nlohmann::json parsed;
  const auto error = parseJson(nested(1'000'000), parsed);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->path.size(), static_cast<std::size_t>(kMaxJsonDepth));
}

}  // namespace
}  // namespace bl
