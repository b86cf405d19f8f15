/*
 * Checks Decimal against a table of literal printf results, byte for byte through view().
 */
#include "render/number_format.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrum {
namespace {

TEST(DecimalTest, WritesWhatPrintfWrites) {
  struct Case {
    std::int32_t value;
    DecimalFormat format;
    const char* expected;
  };
  // The minus sign takes up width but is no digit, so -5 gives "-05" under kTwoDigits, one over
  // its width, but " -5" under kWidth3.
  const Case cases[] = {
      // "%2.2d"
      {0, kTwoDigits, "00"},
      {7, kTwoDigits, "07"},
      {59, kTwoDigits, "59"},
      {100, kTwoDigits, "100"},
      {-5, kTwoDigits, "-05"},
      {-100, kTwoDigits, "-100"},
      // "%3d"
      {0, kWidth3, "  0"},
      {-5, kWidth3, " -5"},
      {-99, kWidth3, "-99"},
      {-100, kWidth3, "-100"},
      {999, kWidth3, "999"},
      {1000, kWidth3, "1000"},
      // "%4d"
      {85, kWidth4, "  85"},
      {-999, kWidth4, "-999"},
      {10000, kWidth4, "10000"},
      {-32768, kWidth4, "-32768"},
      {32767, kWidth4, "32767"},
      // "%d" and the printf corner of a zero with no digits.
      {1994, DecimalFormat{0, 1}, "1994"},
      {0, DecimalFormat{3, 0}, "   "},
      {-2147483647 - 1, kWidth3, "-2147483648"},
  };
  for (const Case& c : cases) {
    // std::string copies the bytes while the temporary Decimal that holds them is still alive;
    // int{} makes the 8-bit fields print as numbers.
    EXPECT_EQ(std::string(Decimal(c.value, c.format).view()), c.expected)
        << c.value << " in " << int{c.format.width} << "." << int{c.format.digits};
  }
}

}  // namespace
}  // namespace kestrum
