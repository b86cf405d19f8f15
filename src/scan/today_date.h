// Today's date in every form the run needs, filled once at the start.
#pragma once

#include <cstdint>

#include "io/system_date.h"

namespace kestrum {

struct TodayDate {
  std::uint8_t day = 1;
  std::uint8_t month = 1;
  std::uint16_t year = 1980;
  std::uint8_t weekday = 0;
  char dmy_dash[9] = {};   // DD-MM-YY, first line of every error-log record
  char mdy_dash[9] = {};   // MM-DD-YY, the date forms searched in call header lines
  char mdy_slash[9] = {};  // MM/DD/YY
  char mdy_dot[9] = {};    // MM.DD.YY
};

// Builds every form from one reading of the clock. Values out of range are clamped so that
// every text form stays two digits a field.
TodayDate compute_today(const CalendarDate& date);

}  // namespace kestrum
