// Dates of the Gregorian calendar, worked out from the numbers alone: no clock, no locale.
#pragma once

#include <optional>
#include <string_view>

namespace kestrum {

// One day of the calendar with its weekday.
struct CalendarDate {
  int year = 1980;  // full year, such as 1994
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to 31
  int weekday = 2;  // 0 = Sunday to 6 = Saturday
};

// The years a bulletin can be dated in: its two-digit years stand for these.
inline constexpr int kFirstYear = 1980;
inline constexpr int kLastYear = 2099;

bool is_leap_year(int year);
int days_in_month(int year, int month);
// 0 = Sunday to 6 = Saturday.
int weekday_of(int year, int month, int day);
// Days since 1 January 1970, and the date of such a day number, with its weekday: the
// arithmetic of a run of days.
long day_number(int year, int month, int day);
CalendarDate date_of_day_number(long number);
// The day before `date`, with its weekday.
CalendarDate day_before(const CalendarDate& date);
// A date written YYYY-MM-DD from 1980-01-01 to 2099-12-31, with its weekday; nothing for
// any other text.
std::optional<CalendarDate> parse_iso_date(std::string_view text);

}  // namespace kestrum
