/*
 * Checks 16-bit sums at and around both bounds, and the mail status of all four flag pairs.
 */
#include "scan/call_record.h"

#include <gtest/gtest.h>

namespace kestrum {
namespace {

struct SumCase {
  int value;
  int increment;
  int sum;
};

TEST(SaturatingAddTest, StopsAtTheSixteenBitBounds) {
  // 32767 + 32767 would wrap to -2 without the clamp; 32767 + -1 shows that a value at the bound
  // can still leave it.
  const SumCase cases[] = {
      {100, 200, 300},     {32766, 1, 32767},    {32767, 1, 32767},    {32767, 32767, 32767},
      {32767, -1, 32766},  {-32767, -1, -32768}, {-32768, -1, -32768}, {-32768, -32768, -32768},
      {-32768, 32767, -1}, {0, -5, -5},
  };
  for (const SumCase& c : cases) {
    EXPECT_EQ(
        saturating_add(static_cast<std::int16_t>(c.value), static_cast<std::int16_t>(c.increment)),
        c.sum)
        << c.value << " + " << c.increment;
  }
}

TEST(MailStatusOfTest, FollowsTheTwoFlags) {
  EXPECT_EQ(mail_status_of(0, 0), kNoMail);
  // The two single-flag checks catch swapped arguments, which the equal pairs would let through.
  EXPECT_EQ(mail_status_of(1, 0), kMailUploaded);
  EXPECT_EQ(mail_status_of(0, 1), kMailDownloaded);
  EXPECT_EQ(mail_status_of(1, 1), kMailBoth);
}

}  // namespace
}  // namespace kestrum
