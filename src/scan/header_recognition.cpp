#include "scan/header_recognition.h"

#include "scan/plain_scan.h"
#include "scan/scan_room.h"

namespace kestrum {

void scan_activity_log(TextReader& log, const TodayDate& today, const CallFilter& filter,
                       CallRecord& call, DayTotals& totals, CallObserver& observer,
                       ScanStrategy strategy) {
  if (strategy == ScanStrategy::kFast) {
    chosen_room().scan(log, today, filter, call, totals, observer);
  } else {
    scan_plain(log, today, filter, call, totals, observer);
  }
}

}  // namespace kestrum
