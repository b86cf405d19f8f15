// Today's local date, read from the system clock once by the program's entry.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

#include "io/calendar.h"

namespace kestrum {

// The local date `seconds` after 1970-01-01 00:00 UTC, in the time zone the system is set
// to; nothing when the system cannot turn that time into a date.
std::optional<CalendarDate> local_date_at(std::int64_t seconds);

// The date as the system clock gives it, to reach the run as a value; nothing when the clock
// cannot be read or its time turned into a date.
std::optional<CalendarDate> local_system_date();

// The system's own turning of `time` into the local time, into `local`; false when it cannot.
// Each system's is in system_date_posix.cpp and system_date_windows.cpp.
bool local_time(std::time_t time, std::tm& local);

}  // namespace kestrum
