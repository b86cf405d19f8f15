// Today's local date, read from the system clock once by the program's entry.
#pragma once

namespace kestrum {

// The date as the system clock gives it; it reaches the run as a value.
struct CalendarDate {
  int year = 1980;  // full year, such as 1994
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to 31
  int weekday = 2;  // 0 = Sunday to 6 = Saturday
};

CalendarDate local_system_date();

}  // namespace kestrum
