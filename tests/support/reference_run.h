// The program's run on its reference pieces, the plain scan and the general caller row, for
// the program to be held to byte for byte. It follows a run that succeeds and stops at the
// first file it cannot open, read or write.
#pragma once

#include "io/console.h"
#include "io/file_system.h"
#include "scan/today_date.h"

namespace kestrum::testing {

// The console output and both bulletins of `kestrum first_argument` on `date`. True when both
// bulletins were written whole from a log read to its end.
bool reference_run(const char* first_argument, const CalendarDate& date, FileSystem& files,
                   Console& console);

}  // namespace kestrum::testing
