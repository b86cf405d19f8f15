// One forward pass over the activity log that picks out today's calls.
#pragma once

#include "io/text_reader.h"
#include "scan/call_filter.h"
#include "scan/call_observer.h"
#include "scan/call_record.h"
#include "scan/scan_strategy.h"
#include "scan/today_date.h"

namespace kestrum {

// Reads the log to its end. For each kept call sets the logon time and name in `call` and
// reads its event lines, which fill the rest and add to `totals`. The fast scan is the one of
// the instruction set chosen for the run (scan/scan_room.h).
void scan_activity_log(TextReader& log, const TodayDate& today, const CallFilter& filter,
                       CallRecord& call, DayTotals& totals, CallObserver& observer,
                       ScanStrategy strategy = ScanStrategy::kFast);

}  // namespace kestrum
