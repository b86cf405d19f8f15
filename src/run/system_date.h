// Today's local date, read from the system clock once by the program's entry.
#pragma once

#include "run/today_date.h"

namespace kestrum {

CalendarDate local_system_date();

}  // namespace kestrum
