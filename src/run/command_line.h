// The command line: options, then the parameter file, in the GNU manner.
#pragma once

#include <string>

#include "io/calendar.h"
#include "run/run_options.h"

namespace kestrum {

// Reads the options wherever they stand before "--", in the GNU manner; the first argument
// that is not an option names the parameter file and any later one is ignored. "--help" and
// "--version" (also -h and -V) answer at once; a bad option, date or name, and a second day
// option, are refused.
RunOptions parse_command_line(int argc, const char* const* argv);

// The day whose calls a run lists: the clock's day unless the command line chose another.
CalendarDate listed_day(const RunOptions& options, const CalendarDate& clock);

// The line that refuses a listed day the bulletin cannot show (yesterday before 1980), else "".
std::string listed_day_complaint(const RunOptions& options, const CalendarDate& clock);

}  // namespace kestrum
