// `kestrum --check`: what a run will make of its parameter file, found without changing a file.
#pragma once

#include "io/console.h"
#include "io/file_system.h"
#include "run/run_options.h"

namespace kestrum {

// Walks a run's opens and reads its parameter file as a run does, without a file being
// created, emptied or written, and prints each setting, what the run will do with it and what
// looks wrong. Returns the status a run would end with at opening its files; when it would
// open them all, kCheckFindings if something was found, else kComplete. The options' names
// to hide are shown after the settings.
int check_parameter_file(const RunOptions& options, const CalendarDate& clock, FileSystem& files,
                         Console& console);

}  // namespace kestrum
