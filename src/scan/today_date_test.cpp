/*
 * Checks the numbers and text forms for an ordinary date, a century year and out-of-range fields;
 * dates are given as year, month, day, weekday.
 */
#include "scan/today_date.h"

#include <gtest/gtest.h>

namespace kestrum {
namespace {

// Day and month differ, so swapping them in any form would fail.
TEST(ComputeTodayTest, FifthOfMarch1994) {
  TodayDate today = compute_today({1994, 3, 5, 6});
  EXPECT_EQ(today.day, 5);
  EXPECT_EQ(today.month, 3);
  EXPECT_EQ(today.year, 1994);
  EXPECT_EQ(today.weekday, 6);
  EXPECT_STREQ(today.dmy_dash, "05-03-94");
  EXPECT_STREQ(today.mdy_dash, "03-05-94");
  EXPECT_STREQ(today.mdy_slash, "03/05/94");
  EXPECT_STREQ(today.mdy_dot, "03.05.94");
}

TEST(ComputeTodayTest, NinthOfJanuary2000EndsInDoubleZero) {
  TodayDate today = compute_today({2000, 1, 9, 0});
  EXPECT_EQ(today.year, 2000);
  EXPECT_EQ(today.weekday, 0);
  EXPECT_STREQ(today.dmy_dash, "09-01-00");
  EXPECT_STREQ(today.mdy_dash, "01-09-00");
  EXPECT_STREQ(today.mdy_slash, "01/09/00");
  EXPECT_STREQ(today.mdy_dot, "01.09.00");
}

TEST(ComputeTodayTest, DoubleDigitFieldsAndOutOfRangeValuesStayTwoDigits) {
  TodayDate today = compute_today({2026, 12, 22, 2});
  EXPECT_STREQ(today.mdy_dash, "12-22-26");
  EXPECT_STREQ(today.dmy_dash, "22-12-26");
  // Month 0 rises to 1 and day 99 falls to 31; year 123456 falls to 9999 before its last two
  // digits are taken, giving 99, not 56.
  TodayDate odd = compute_today({123456, 0, 99, 9});
  EXPECT_STREQ(odd.mdy_slash, "01/31/99");
  EXPECT_EQ(odd.weekday, 6);
}

}  // namespace
}  // namespace kestrum
