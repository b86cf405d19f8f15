// Today's local date, read from the system clock once by the program's entry.
#pragma once

#include "io/calendar.h"

namespace kestrum {

// The date as the system clock gives it; it reaches the run as a value.
CalendarDate local_system_date();

}  // namespace kestrum
