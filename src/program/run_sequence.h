// The whole run: banner, date, the five files in their fixed order, bulletins, exit status.
#pragma once

#include <optional>

#include "io/console.h"
#include "io/file_system.h"
#include "run/exit_status.h"
#include "scan/scan_room.h"
#include "scan/today_date.h"

namespace kestrum {

// Runs once with the command line and today's date; returns the exit status. Nothing here
// exits the process or reads the clock. The options may choose another day to list; the
// error log's records keep `date`. Without a date a run touches no file. The scan, the
// check's included, runs with the fast routines of `set`: the best this processor runs,
// unless a test or a benchmark names another.
int run_kestrum(int argc, const char* const* argv, const std::optional<CalendarDate>& date,
                FileSystem& files, Console& console, InstructionSet set = best_instruction_set());

}  // namespace kestrum
