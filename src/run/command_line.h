// The command line: options, then the parameter file, in the GNU manner.
#pragma once

#include <string>

#include "io/calendar.h"
#include "run/run_options.h"

namespace kestrum {

// Reads the options of the option table wherever they stand before "--", in the GNU manner;
// the one argument that is not an option names the parameter file. The whole line is read
// before anything is done: an unknown option, a bad value, two options of one group or a
// second parameter file refuse it, --help and --version included.
RunOptions parse_command_line(int argc, const char* const* argv);

// The day whose calls a run lists: the clock's day unless the command line chose another.
CalendarDate listed_day(const RunOptions& options, const CalendarDate& clock);

// The line that refuses a listed day the bulletin cannot show (yesterday before 1980), else "".
std::string listed_day_complaint(const RunOptions& options, const CalendarDate& clock);

}  // namespace kestrum
