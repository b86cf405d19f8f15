/*
 * Turns a listed day into a run of days and finds which of them a header line is dated.
 * period_around fixes the run's first day and length; PeriodDates then walks the run once, at
 * construction, to fill a table by year, month and day. After that a lookup compares eight
 * characters and reads the table, with no calendar arithmetic. day_of tries day_at at one place
 * after another, from the line's right end.
 */
#include "scan/period_days.h"

#include <algorithm>

namespace kestrum {
namespace {

constexpr std::size_t kFormSize = 8;  // MM-DD-YY

constexpr bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
constexpr bool is_date_separator(char c) {
  return c == '-' || c == '/' || c == '.';
}
constexpr int two_digits(const char* at) {
  return (at[0] - '0') * 10 + (at[1] - '0');
}

}  // namespace

CalendarDate PeriodDays::day(std::size_t index) const {
  return date_of_day_number(day_number(first.year, first.month, first.day) +
                            static_cast<long>(index));
}

PeriodDays period_around(PeriodDays::Kind kind, int days, const CalendarDate& listed) {
  const long listed_number = day_number(listed.year, listed.month, listed.day);
  PeriodDays period;
  period.kind = kind;
  long first = listed_number;
  switch (kind) {
    case PeriodDays::Kind::kDays:
      period.count = std::clamp(days, 1, PeriodDays::kMostDays);
      first = listed_number - (period.count - 1);
      break;
    case PeriodDays::Kind::kWeek:
      // Monday first: Sunday (weekday 0) is the week's last day.
      period.count = 7;
      // Wednesday (3) goes back (3 + 6) % 7 = 2 days, Sunday (0) goes back 6 and Monday (1) none.
      first = listed_number - (listed.weekday + 6) % 7;
      break;
    case PeriodDays::Kind::kMonth:
      period.count = days_in_month(listed.year, listed.month);
      first = listed_number - (listed.day - 1);
      break;
  }
  period.first = date_of_day_number(first);
  return period;
}

PeriodDates::PeriodDates(const PeriodDays& period) {
  for (auto& year : index_) {
    for (auto& month : year) month.fill(-1);
  }
  for (int i = 0; i < period.count; ++i) {
    const CalendarDate date = period.day(static_cast<std::size_t>(i));
    const int yy = date.year % 100;
    // The first day's year takes slot 0 and a second year slot 1: a week from 28 December 2026
    // puts 26 in slot 0 and 27 in slot 1.
    const std::size_t slot = years_[0] < 0 || years_[0] == yy ? 0 : 1;
    years_[slot] = yy;
    index_[slot][static_cast<std::size_t>(date.month - 1)][static_cast<std::size_t>(date.day - 1)] =
        static_cast<std::int16_t>(i);
    const MonthPair pair{static_cast<char>('0' + date.month / 10),
                         static_cast<char>('0' + date.month % 10)};
    if (month_count_ == 0 || months_[month_count_ - 1].first != pair.first ||
        months_[month_count_ - 1].second != pair.second) {
      months_[month_count_++] = pair;
    }
  }
}

int PeriodDates::day_at(std::string_view line, std::size_t p) const {
  if (p > line.size() || line.size() - p < kFormSize) return -1;
  const char* at = line.data() + p;
  if (!is_date_separator(at[2]) || at[5] != at[2]) return -1;
  if (!is_digit(at[0]) || !is_digit(at[1]) || !is_digit(at[3]) || !is_digit(at[4]) ||
      !is_digit(at[6]) || !is_digit(at[7])) {
    return -1;
  }
  const int month = two_digits(at);
  const int day = two_digits(at + 3);
  const int yy = two_digits(at + 6);
  // Digits alone allow month 00 or 13, which would index outside the table; 02-30 passes here and
  // finds -1 in it.
  if (month < 1 || month > 12 || day < 1 || day > 31) return -1;
  for (std::size_t slot = 0; slot < years_.size(); ++slot) {
    if (years_[slot] != yy) continue;
    const std::int16_t index =
        index_[slot][static_cast<std::size_t>(month - 1)][static_cast<std::size_t>(day - 1)];
    if (index >= 0) return index;
  }
  return -1;
}

int PeriodDates::day_of(std::string_view line) const {
  if (line.size() < kFormSize) return -1;
  // The decrement inside the test lets the unsigned p reach 0: a line of 8 characters starts at 1
  // and tries place 0 only.
  for (std::size_t p = line.size() - kFormSize + 1; p-- > 0;) {
    const int day = day_at(line, p);
    if (day >= 0) return day;
  }
  return -1;
}

}  // namespace kestrum
