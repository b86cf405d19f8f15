// One forward pass over the activity log that picks out today's calls.
#pragma once

#include "io/instruction_set.h"
#include "io/text_reader.h"
#include "scan/call_filter.h"
#include "scan/call_observer.h"
#include "scan/call_record.h"
#include "scan/today_date.h"

namespace kestrum {

// Reads the log to its end. For each kept call sets the logon time and name in `call` and
// reads its event lines, which fill the rest and add to `totals`. `survey`, when there is one,
// is told of every call header, left-out call and call line besides. The fast scan is the one
// of `set` (scan/scan_room.h), or the portable one when `set` cannot run here.
void scan_activity_log(TextReader& log, const TodayDate& today, const CallFilter& filter,
                       CallRecord& call, DayTotals& totals, CallObserver& observer,
                       CallSurvey* survey, InstructionSet set);

}  // namespace kestrum
