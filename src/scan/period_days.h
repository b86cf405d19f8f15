// A run of days that one bulletin covers, and how a call header line names one of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "io/calendar.h"
#include "scan/header_verdict.h"

namespace kestrum {

// The days of a period bulletin: the N days ending on the listed day, the week (Monday to
// Sunday) holding it, or its calendar month.
struct PeriodDays {
  enum class Kind : std::uint8_t { kDays, kWeek, kMonth };
  static constexpr int kMostDays = 366;

  Kind kind = Kind::kDays;
  CalendarDate first;  // with its weekday
  int count = 1;       // 1 to kMostDays

  // The day at `index` (0 is the first), with its weekday.
  CalendarDate day(std::size_t index) const;
  CalendarDate last() const { return day(static_cast<std::size_t>(count - 1)); }
};

// The period of `kind` around the listed day; `days` counts the days of Kind::kDays.
PeriodDays period_around(PeriodDays::Kind kind, int days, const CalendarDate& listed);

// Which day of the period a call header line is dated, by the day's three forms (MM-DD-YY,
// MM/DD/YY, MM.DD.YY) that the day's own bulletin looks for anywhere in the line. A line that
// holds the forms of two of the period's days belongs to the one written further right, where
// the log writes a call's date.
class PeriodDates {
 public:
  explicit PeriodDates(const PeriodDays& period);

  // The index of the day whose date form stands rightmost in `line`, or -1.
  int day_of(std::string_view line) const;

  // The day whose date form begins at `pos` of `line`, or -1.
  int day_at(std::string_view line, std::size_t pos) const;

  // The two digits of each month the period meets, for a search by byte pairs.
  struct MonthPair {
    char first;
    char second;
  };
  std::span<const MonthPair> months() const { return {months_.data(), month_count_}; }

  // As HeaderJudge tells for one day: no call, a call of another day, a call of the period
  // (then `day` is its index).
  HeaderVerdict verdict(std::string_view header, int& day) const {
    if (holds(header, kReadyForCalls) || holds(header, kEventHeader) || !holds(header, ":")) {
      return HeaderVerdict::kNoCall;
    }
    day = day_of(header);
    return day >= 0 ? HeaderVerdict::kToday : HeaderVerdict::kOtherDay;
  }

 private:
  // A period of at most 366 days meets at most two two-digit years.
  std::array<int, 2> years_{-1, -1};
  std::array<std::array<std::array<std::int16_t, 31>, 12>, 2> index_{};
  std::array<MonthPair, 13> months_{};  // 366 days meet at most 13 months
  std::size_t month_count_ = 0;
};

}  // namespace kestrum
