#include "scan/period_days.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace kestrum {
namespace {

CalendarDate on(const char* iso) {
  return *parse_iso_date(iso);
}

std::string iso(const CalendarDate& date) {
  char text[11];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

TEST(PeriodDaysTest, EachKindAroundTheListedDay) {
  struct Case {
    PeriodDays::Kind kind;
    int days;
    const char* listed;
    const char* first;
    const char* last;
    int count;
  };
  using K = PeriodDays::Kind;
  const Case cases[] = {
      // A week runs Monday to Sunday: the Sunday and the Monday at its ends, and a Wednesday.
      {K::kWeek, 0, "2026-12-27", "2026-12-21", "2026-12-27", 7},
      {K::kWeek, 0, "2026-12-21", "2026-12-21", "2026-12-27", 7},
      {K::kWeek, 0, "2026-12-30", "2026-12-28", "2027-01-03", 7},
      {K::kMonth, 0, "2026-12-31", "2026-12-01", "2026-12-31", 31},
      {K::kMonth, 0, "2028-02-01", "2028-02-01", "2028-02-29", 29},
      {K::kMonth, 0, "2027-02-14", "2027-02-01", "2027-02-28", 28},
      {K::kDays, 1, "2026-12-22", "2026-12-22", "2026-12-22", 1},
      {K::kDays, 30, "2026-12-30", "2026-12-01", "2026-12-30", 30},
      // 366 days ending on a day of a leap year reach back over the 29th of February.
      {K::kDays, 366, "2028-12-31", "2028-01-01", "2028-12-31", 366},
      {K::kDays, 366, "2026-12-31", "2025-12-31", "2026-12-31", 366},
  };
  for (const Case& c : cases) {
    const PeriodDays period = period_around(c.kind, c.days, on(c.listed));
    EXPECT_EQ(iso(period.first), c.first) << c.listed;
    EXPECT_EQ(iso(period.last()), c.last) << c.listed;
    EXPECT_EQ(period.count, c.count) << c.listed;
    EXPECT_EQ(period.first.weekday, on(c.first).weekday) << c.listed;
  }
}

TEST(PeriodDatesTest, AHeaderIsDatedByTheDayFormsOfThePeriod) {
  // The week of Monday 28 December 2026 to Sunday 3 January 2027: two years of two digits.
  const PeriodDates dates(period_around(PeriodDays::Kind::kWeek, 0, on("2026-12-30")));
  struct Case {
    std::string line;
    int day;
  };
  const Case cases[] = {
      {"14:02 ROBIN EXAMPLE      [Line 2]  12-28-26", 0},
      {"14:02 ROBIN EXAMPLE      [Line 2]  12/31/26", 3},
      {"14:02 ROBIN EXAMPLE      [Line 2]  01.03.27", 6},
      // Anywhere in the line, as the day's run looks.
      {"01-01-27 ROBIN", 4},
      {"x01-02-27", 5},
      // Outside the period, or not one of the three forms.
      {"14:02 ROBIN EXAMPLE      [Line 2]  12-27-26", -1},
      {"14:02 ROBIN EXAMPLE      [Line 2]  01-04-27", -1},
      {"14:02 ROBIN EXAMPLE      [Line 2]  12-28-27", -1},
      {"14:02 ROBIN EXAMPLE      [Line 2]  12-28/26", -1},
      {"14:02 ROBIN EXAMPLE      [Line 2]  12:28:26", -1},
      {"14:02 ROBIN EXAMPLE      [Line 2]  2-28-26", -1},
      {"14:02 ROBIN EXAMPLE      [Line 2]  12-2a-26", -1},
      {"1-28-26", -1},
      {"", -1},
      // Two days of the period: the one further right, where the log writes a call's date.
      {"14:02 12-28-26 FAN      [Line 2]  12-31-26", 3},
      {"14:02 12-31-26 FAN      [Line 2]  12-28-26", 0},
      // A date of another day further right does not hide one of the period.
      {"14:02 ROBIN [Line 2]  12-29-26 11-11-11", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(dates.day_of(c.line), c.day) << c.line;
}

TEST(PeriodDatesTest, TheVerdictsOfTheDayScanWithThePeriodsDays) {
  const PeriodDates dates(period_around(PeriodDays::Kind::kDays, 3, on("2026-12-22")));
  struct Case {
    std::string line;
    HeaderVerdict verdict;
    int day;
  };
  const Case cases[] = {
      {"14:02 ROBIN [Line 2]  12-22-26", HeaderVerdict::kToday, 2},
      {"14:02 ROBIN [Line 2]  12-20-26", HeaderVerdict::kToday, 0},
      {"14:02 ROBIN [Line 2]  12-19-26", HeaderVerdict::kOtherDay, -1},
      {"23:40 READY FOR CALLS  12-22-26", HeaderVerdict::kNoCall, -1},
      {"03:00 EVENT 1 started  12-22-26", HeaderVerdict::kNoCall, -1},
      {"no colon 12-22-26", HeaderVerdict::kNoCall, -1},
  };
  for (const Case& c : cases) {
    int day = -1;
    EXPECT_EQ(dates.verdict(c.line, day), c.verdict) << c.line;
    if (c.verdict == HeaderVerdict::kToday) {
      EXPECT_EQ(day, c.day) << c.line;
    }
  }
}

}  // namespace
}  // namespace kestrum
