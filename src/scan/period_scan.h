// One forward pass over the activity log that picks out the calls of a period of days.
#pragma once

#include "io/instruction_set.h"
#include "io/text_reader.h"
#include "scan/call_filter.h"
#include "scan/call_observer.h"
#include "scan/period_days.h"
#include "scan/period_machine.h"
#include "scan/period_tally.h"

namespace kestrum {

// The day scan of each day of the period, all in one pass: each day's totals in `tally` are
// what that day's own scan adds up, and each call it lists is counted by hour and caller and
// goes to `observer` with its day, in the order the calls end. `survey`, when there is one, is
// told of every call header, left-out call and call line. The fast scan is the one of `set`
// (scan/scan_room.h), or the portable one when `set` cannot run here.
// With `fold_minutes` above 0 each day's calls are folded as --fold folds them.
void scan_period(TextReader& log, const PeriodDays& period, const CallFilter& filter,
                 PeriodTally& tally, PeriodCallObserver& observer, CallSurvey* survey,
                 InstructionSet set, int fold_minutes = 0);

}  // namespace kestrum
