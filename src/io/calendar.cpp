/*
 * Converts between year-month-day dates and a running day count in which 1 January 1970 is 0, and
 * builds weekdays, the previous day and the parsing of yyyy-mm-dd text on top. Weekdays come from
 * the count modulo 7, with Sunday as 0. The functions share no state.
 */
#include "io/calendar.h"

namespace kestrum {

// Counted in whole 400-year eras of 146097 days from 1 March of year 0, so that 29 February
// ends its year.
long day_number(int year, int month, int day) {
  const int y = month <= 2 ? year - 1 : year;
  // Division truncates toward zero, so the 399 makes negative years round down: year -1 falls in
  // era -1, not 0.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int year_of_era = y - era * 400;
  // Months run from March as 0, and (153 * m + 2) / 5 gives the days before each: 31 for April, 61
  // for May.
  const int day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return static_cast<long>(era) * 146097L + day_of_era - 719468L;
}

CalendarDate date_of_day_number(long number) {
  // The inverse of day_number, by the same eras.
  const long z = number + 719468L;
  const long era = (z >= 0 ? z : z - 146096L) / 146097L;
  const long day_of_era = z - era * 146097L;
  // Takes out the leap days before dividing: day 1460, a 29 February, gives 1459 / 365 = 3, still
  // the fourth year.
  const long year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const long shifted_month = (5 * day_of_year + 2) / 153;
  const int day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  const int month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  const int year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
  // The added 7 keeps the remainder positive for days before 1970: -1 gives 3, a Wednesday.
  return CalendarDate{year, month, day, static_cast<int>(((number % 7) + 7 + 4) % 7)};
}

namespace {

// Decimal digits, nothing else.
std::optional<int> digits(std::string_view text) {
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

bool is_leap_year(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Keeps the table index in range.
  if (month < 1 || month > 12) return 31;
  if (month == 2 && is_leap_year(year)) return 29;
  return kDays[month - 1];
}

int weekday_of(int year, int month, int day) {
  // 1 January 1970 was a Thursday.
  const long days = day_number(year, month, day);
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

CalendarDate day_before(const CalendarDate& date) {
  CalendarDate before{date.year, date.month, date.day - 1, 0};
  if (before.day < 1) {
    if (--before.month < 1) {
      before.month = 12;
      --before.year;
    }
    // Uses the month already stepped back: 1 March 2024 gives 29 February.
    before.day = days_in_month(before.year, before.month);
  }
  before.weekday = weekday_of(before.year, before.month, before.day);
  return before;
}

std::optional<CalendarDate> parse_iso_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  std::optional<int> year = digits(text.substr(0, 4));
  std::optional<int> month = digits(text.substr(5, 2));
  std::optional<int> day = digits(text.substr(8, 2));
  if (!year || !month || !day) return std::nullopt;
  if (*year < kFirstYear || *year > kLastYear || *month < 1 || *month > 12) return std::nullopt;
  // The month must be checked first, since days_in_month answers 31 for a bad one.
  if (*day < 1 || *day > days_in_month(*year, *month)) return std::nullopt;
  return CalendarDate{*year, *month, *day, weekday_of(*year, *month, *day)};
}

}  // namespace kestrum
