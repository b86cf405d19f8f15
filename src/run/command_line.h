// The command line: options, then the parameter file, in the GNU manner.
#pragma once

#include "io/calendar.h"
#include "render/run_options.h"

namespace kestrum {

// Reads the options up to the first argument that is not one, or up to "--". "--help" and
// "--version" (also -h and -V) answer at once; a bad option or date is refused.
RunOptions parse_command_line(int argc, const char* const* argv);

// The day whose calls a run lists: the clock's day unless the command line chose another.
CalendarDate listed_day(const RunOptions& options, const CalendarDate& clock);

}  // namespace kestrum
