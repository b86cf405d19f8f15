/*
 * Converts with localtime_s, which takes the result first and returns zero on success.
 */
#include <ctime>

#include "io/system_date.h"

namespace kestrum {

bool local_time(std::time_t time, std::tm& local) {
  return localtime_s(&local, &time) == 0;
}

}  // namespace kestrum
