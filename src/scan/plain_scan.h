// The plain scan: the reference that the fast scan of each instruction set is held to.
#pragma once

#include "io/text_reader.h"
#include "scan/call_filter.h"
#include "scan/call_observer.h"
#include "scan/call_record.h"
#include "scan/today_date.h"

namespace kestrum {

// Every line through read_line, every test a plain substring search: the same calls, figures
// and observer reports as the fast scan of each instruction set (scan/fast_scan.h).
void scan_plain(TextReader& log, const TodayDate& today, const CallFilter& filter, CallRecord& call,
                DayTotals& totals, CallObserver& observer);

}  // namespace kestrum
