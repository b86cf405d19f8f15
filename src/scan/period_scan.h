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

// The day scan's rules for every call, but a call is kept when its header is dated on a day of
// the period: its lines add to that day's totals in `tally`, as that day's own run adds them,
// then the finished call is counted by hour and caller and goes to `observer`. The fast way
// uses the parts of the chosen instruction set's scan (scan/scan_room.h) around the period's
// date test; the plain way is the reference.
void scan_period(TextReader& log, const PeriodDays& period, const CallFilter& filter,
                 CallRecord& call, PeriodTally& tally, CallObserver& observer,
                 ScanStrategy strategy = ScanStrategy::kFast);

}  // namespace kestrum
