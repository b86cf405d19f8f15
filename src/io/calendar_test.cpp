/*
 * Checks the calendar arithmetic against dates whose weekdays, neighbours and day numbers are
 * written out here, and against itself over the span from 1980 to 2099. One walk goes backwards
 * through day_before and sends each date through text and parse_iso_date; the other goes forwards
 * through day numbers and turns each into a date and back. Both walks use ASSERT inside the loop,
 * so the first wrong day ends the test.
 */
#include "io/calendar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace kestrum {
namespace {

TEST(CalendarTest, WeekdaysOfKnownDays) {
  struct Day {
    int year, month, day, weekday;
  };
  const Day days[] = {
      {1980, 1, 1, 2},   {1994, 3, 5, 6},   {1999, 12, 31, 5}, {2000, 1, 1, 6},
      {2000, 1, 9, 0},   {2000, 2, 29, 2},  {2000, 3, 1, 3},   {2024, 2, 29, 4},
      {2026, 12, 24, 4}, {2099, 12, 31, 4}, {2100, 1, 1, 5},   {1970, 1, 1, 4},
  };
  for (const Day& d : days) {
    EXPECT_EQ(weekday_of(d.year, d.month, d.day), d.weekday)
        << d.year << "-" << d.month << "-" << d.day;
  }
}

TEST(CalendarTest, EveryDayOfTheRangeFollowsTheDayBefore) {
  // Walking back from the last day to the first meets every date once, each a weekday on.
  CalendarDate date = *parse_iso_date("2099-12-31");
  // The last day is counted here, before the loop; the loop then counts each day it steps back to,
  // 1 January 1980 included.
  int count = 1;
  while (!(date.year == 1980 && date.month == 1 && date.day == 1)) {
    CalendarDate before = day_before(date);
    // The modulo covers the turn of the week: a Saturday before, 6, gives (6 + 1) % 7 = 0, a
    // Sunday.
    ASSERT_EQ((before.weekday + 1) % 7, date.weekday);
    ASSERT_GE(before.day, 1);
    ASSERT_LE(before.day, days_in_month(before.year, before.month));
    char text[11];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", before.year, before.month, before.day);
    std::optional<CalendarDate> parsed = parse_iso_date(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    ASSERT_EQ(parsed->weekday, before.weekday) << text;
    date = before;
    ++count;
  }
  // 120 years, 30 of them leap years (2000 among them).
  EXPECT_EQ(count, 120 * 365 + 30);
}

TEST(CalendarTest, TheDayBeforeCrossesMonthYearAndLeapDay) {
  struct Step {
    CalendarDate from;
    CalendarDate before;
  };
  const Step steps[] = {
      {{2025, 1, 1, 3}, {2024, 12, 31, 2}},   {{2024, 3, 1, 5}, {2024, 2, 29, 4}},
      {{2023, 3, 1, 3}, {2023, 2, 28, 2}},    {{2000, 3, 1, 3}, {2000, 2, 29, 2}},
      {{2000, 1, 1, 6}, {1999, 12, 31, 5}},   {{2026, 5, 1, 5}, {2026, 4, 30, 4}},
      {{2026, 12, 24, 4}, {2026, 12, 23, 3}},
  };
  for (const Step& s : steps) {
    CalendarDate got = day_before(s.from);
    EXPECT_EQ(got.year, s.before.year);
    EXPECT_EQ(got.month, s.before.month);
    EXPECT_EQ(got.day, s.before.day);
    EXPECT_EQ(got.weekday, s.before.weekday);
  }
}

}  // namespace
TEST(CalendarTest, DayNumbersRunWithTheDaysAndComeBackToTheirDates) {
  // Known anchors, then every day of the range: one number on, one day on, the same date back.
  EXPECT_EQ(day_number(1970, 1, 1), 0);
  // 30 years of 365 days make 10950, the leap days of 1972 to 1996 add 7, and January and February
  // 2000 add 31 + 29: 11017.
  EXPECT_EQ(day_number(2000, 3, 1), 11017);
  CalendarDate date = *parse_iso_date("1980-01-01");
  long number = day_number(1980, 1, 1);
  // The end, 1 January 2100, lies one day past what parse_iso_date accepts; it is reached through
  // date_of_day_number, and its step back to 31 December 2099 is still checked.
  while (!(date.year == 2100 && date.month == 1 && date.day == 1)) {
    const CalendarDate back = date_of_day_number(number);
    ASSERT_EQ(back.year, date.year);
    ASSERT_EQ(back.month, date.month);
    ASSERT_EQ(back.day, date.day);
    ASSERT_EQ(back.weekday, weekday_of(date.year, date.month, date.day));
    ASSERT_EQ(day_number(date.year, date.month, date.day), number);
    ++number;
    date = date_of_day_number(number);
    ASSERT_EQ(day_before(date).day, back.day);
  }
}

}  // namespace kestrum
