// Today's local date, read from the system clock once by the program's entry.
#pragma once

#include <cstdint>
#include <optional>

#include "io/calendar.h"

namespace kestrum {

// The local date `seconds` after 1970-01-01 00:00 UTC, in the time zone the system is set
// to; nothing when the system cannot turn that time into a date.
std::optional<CalendarDate> local_date_at(std::int64_t seconds);

// The date as the system clock gives it, to reach the run as a value; nothing when the clock
// cannot be read or its time turned into a date.
std::optional<CalendarDate> local_system_date();

}  // namespace kestrum
