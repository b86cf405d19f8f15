// The event lines of one kept call, up to its sign-off line.
#pragma once

#include <string_view>

#include "io/text_reader.h"
#include "scan/call_observer.h"
#include "scan/call_record.h"
#include "scan/scan_strategy.h"

namespace kestrum {

// Reads the call's lines from `log` (standing after its header line) up to its sign-off line
// or the end of the log, fills `call`, adds to `totals` and reports the call to `observer`.
void accumulate_call(TextReader& log, CallRecord& call, DayTotals& totals, CallObserver& observer,
                     ScanStrategy strategy = ScanStrategy::kFast);

// The row (0 to 16, in test order) of the first event phrase that the visible `line` holds, or
// -1 when it holds none.
int first_event_phrase(std::string_view line, ScanStrategy strategy);

// Logoff time and minutes from a sign-off line (its visible text); adds the minutes to `totals`.
void parse_sign_off(std::string_view line, CallRecord& call, DayTotals& totals);

}  // namespace kestrum
