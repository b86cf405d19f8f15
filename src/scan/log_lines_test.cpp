/*
 * Runs the two number readers over tables of inputs and expected values, covering blanks, signs,
 * missing digits, short text and numbers too large for the result.
 */
#include "scan/log_lines.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace kestrum {
namespace {

struct NumberCase {
  std::string_view line;
  std::size_t column;
  int value;
};

TEST(TwoCharNumberTest, ReadsTwoCharactersLikeAStringToIntegerConversion) {
  // "123" gives 12 because two characters are read at most; column 4 of "14:02" has only the 2
  // left.
  const NumberCase cases[] = {
      {"14:02", 0, 14}, {"14:02", 3, 2}, {" 9", 0, 9},     {"\t7", 0, 7},  {"\n7", 0, 7},
      {"+5", 0, 5},     {"-5", 0, -5},   {"-0", 0, 0},     {"- ", 0, 0},   {"+-", 0, 0},
      {"5x", 0, 5},     {"ab", 0, 0},    {"  ", 0, 0},     {"123", 0, 12}, {"1", 0, 1},
      {"14:02", 4, 2},  {"14:02", 5, 0}, {"14:02", 99, 0}, {"", 0, 0},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(two_char_number(c.line, c.column), c.value) << '"' << c.line << "\" at " << c.column;
  }
}

TEST(LeadingNumberTest, ReadsDigitsAfterBlanksAndSignWithinSixteenBits) {
  // Values out of range stop at the nearest limit: 99999 gives 32767 and -40000 gives -32768.
  const std::pair<std::string_view, int> cases[] = {
      {"1234", 1234}, {" -12", -12}, {"+7 8", 7},      {"", 0},
      {"+", 0},       {"x9", 0},     {"99999", 32767}, {"-40000", -32768},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(leading_number(text), value) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace kestrum
