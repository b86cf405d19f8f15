// One forward pass over the activity log that picks out the calls of a period of days.
#pragma once

#include "io/text_reader.h"
#include "scan/call_filter.h"
#include "scan/call_observer.h"
#include "scan/call_record.h"
#include "scan/period_days.h"
#include "scan/period_tally.h"
#include "scan/scan_strategy.h"

namespace kestrum {

// The day scan of each day of the period, all in one pass: each day's totals in `tally` are
// what that day's own scan adds up, and each call it lists is counted by hour and caller and
// goes to `observer`, in the order the calls end. The fast way uses the parts of the chosen
// instruction set's scan (scan/scan_room.h) around the period's date test; the plain way is
// the reference.
void scan_period(TextReader& log, const PeriodDays& period, const CallFilter& filter,
                 PeriodTally& tally, CallObserver& observer,
                 ScanStrategy strategy = ScanStrategy::kFast);

}  // namespace kestrum
