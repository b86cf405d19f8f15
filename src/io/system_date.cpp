#include "io/system_date.h"

#include <climits>
#include <ctime>

namespace kestrum {

// A 32-bit time_t ends in January 2038, and boards run for decades: the build asks the C
// library for 64-bit time on every system.
static_assert(sizeof(std::time_t) >= 8,
              "a 64-bit time_t is needed: build with the project's CMake");

std::optional<CalendarDate> local_date_at(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!local_time(time, local)) return std::nullopt;
  if (local.tm_year > INT_MAX - 1900) return std::nullopt;
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

std::optional<CalendarDate> local_system_date() {
  const std::time_t now = std::time(nullptr);
  if (now == static_cast<std::time_t>(-1)) return std::nullopt;
  return local_date_at(static_cast<std::int64_t>(now));
}

}  // namespace kestrum
