/*
 * Converts with localtime_r, which fills the caller's struct, not shared storage.
 */
#include <ctime>

#include "io/system_date.h"

namespace kestrum {

bool local_time(std::time_t time, std::tm& local) {
  return localtime_r(&time, &local) != nullptr;
}

}  // namespace kestrum
