// The command line: options first, then the parameter file, in the GNU manner.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "io/system_date.h"

namespace kestrum {

struct CommandLine {
  enum class Action { kRun, kCheck, kHelp, kVersion, kRefuse };
  enum class Day { kToday, kYesterday, kGiven };

  Action action = Action::kRun;
  Day day = Day::kToday;
  CalendarDate given_day;                // with Day::kGiven
  const char* parameter_file = nullptr;  // the first argument after the options, if any
  std::string complaint;                 // with Action::kRefuse: the one line to print
};

// Reads the options up to the first argument that is not one, or up to "--". "--help" and
// "--version" (also -h and -V) answer at once; a bad option or date is refused.
CommandLine parse_command_line(int argc, const char* const* argv);

// The day whose calls a run lists: the clock's day unless the command line chose another.
CalendarDate listed_day(const CommandLine& command_line, const CalendarDate& clock);

// Dates of the Gregorian calendar, worked out from the numbers alone: no clock, no locale.
inline constexpr int kFirstYear = 1980;
inline constexpr int kLastYear = 2099;

// A date written YYYY-MM-DD from 1980-01-01 to 2099-12-31, with its weekday; nothing for
// any other text.
std::optional<CalendarDate> parse_date(std::string_view text);
// 0 = Sunday to 6 = Saturday.
int weekday_of(int year, int month, int day);
int days_in_month(int year, int month);
// The day before `date`, with its weekday.
CalendarDate day_before(const CalendarDate& date);

}  // namespace kestrum
