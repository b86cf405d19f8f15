// The event lines of one kept call, up to its sign-off line.
#pragma once

#include <string_view>

#include "io/text_reader.h"
#include "scan/call_events.h"
#include "scan/call_observer.h"
#include "scan/call_record.h"

namespace kestrum {

// Reads the call's lines from `log` (standing after its header line) up to its sign-off line
// or the end of the log, every line through read_line and every phrase by a plain substring
// search, fills `call`, adds to `totals` and reports the call to `observer`. The fast scan
// does the same in scan/fast_scan.h.
void accumulate_call_plain(TextReader& log, CallRecord& call, DayTotals& totals,
                           CallObserver& observer);

// The row of the first event phrase that the visible `line` holds, by plain substring
// searches in table order, or -1 when it holds none.
int first_event_phrase_plain(std::string_view line);

}  // namespace kestrum
