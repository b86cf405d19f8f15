/*
 * Clamps each field of a calendar date first, then derives all four text forms from the clamped
 * values, so numbers and text agree.
 */
#include "scan/today_date.h"

#include <algorithm>

#include "io/fixed_text.h"

namespace kestrum {
namespace {

// "AA?BB?CC" with the separator `sep`.
void put_date_form(char (&out)[9], int first, int second, int year_digits, char sep) {
  write_two_digits(out, first);
  out[2] = sep;
  write_two_digits(out + 3, second);
  out[5] = sep;
  write_two_digits(out + 6, year_digits);
  out[8] = '\0';
}

}  // namespace

TodayDate compute_today(const CalendarDate& date) {
  TodayDate today;
  // Each field is clamped on its own, so a day that its month lacks, such as 31 February, passes
  // unchanged.
  int day = std::clamp(date.day, 1, 31);
  int month = std::clamp(date.month, 1, 12);
  int year = std::clamp(date.year, 0, 9999);
  int weekday = std::clamp(date.weekday, 0, 6);
  today.day = static_cast<std::uint8_t>(day);
  today.month = static_cast<std::uint8_t>(month);
  today.year = static_cast<std::uint16_t>(year);
  today.weekday = static_cast<std::uint8_t>(weekday);
  // The clamp has removed negative years, whose remainder would be negative too; 2005 gives 5,
  // written as 05.
  int yy = year % 100;
  put_date_form(today.mdy_slash, month, day, yy, '/');
  put_date_form(today.mdy_dash, month, day, yy, '-');
  put_date_form(today.dmy_dash, day, month, yy, '-');
  put_date_form(today.mdy_dot, month, day, yy, '.');
  return today;
}

}  // namespace kestrum
