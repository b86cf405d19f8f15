// `kestrum --check`: what a run will make of its parameter file, found without changing a file.
#pragma once

#include "io/console.h"
#include "io/file_system.h"
#include "render/run_options.h"

namespace kestrum {

// Reads the parameter file as a run does and prints each setting, what the run will do with
// it and what looks wrong. Returns the status a run would end with at opening its files, as
// far as the file system tells without a file being created, emptied or written.
// The options' names to hide are shown after the settings.
int check_parameter_file(const RunOptions& options, FileSystem& files, Console& console);

}  // namespace kestrum
