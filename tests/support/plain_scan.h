// The plain scan: the reference that the fast scan of each instruction set is held to. Not
// part of the program, which always scans the fast way.
#pragma once

#include <string_view>

#include "io/text_reader.h"
#include "scan/call_filter.h"
#include "scan/call_observer.h"
#include "scan/call_record.h"
#include "scan/today_date.h"

namespace kestrum::testing {

// Every line through read_line, every test a plain substring search: the same calls, figures
// and reports as the fast scan of each instruction set (scan/fast_scan.h).
void scan_plain(TextReader& log, const TodayDate& today, const CallFilter& filter, CallRecord& call,
                DayTotals& totals, CallObserver& observer, CallSurvey* survey = nullptr);

// Reads the call's lines from `log` (standing after its header line) up to its sign-off line
// or the end of the log, the plain way, fills `call`, adds to `totals` and reports the call.
void accumulate_call_plain(TextReader& log, CallRecord& call, DayTotals& totals,
                           CallObserver& observer, CallSurvey* survey = nullptr);

// The row of the first event phrase that the visible `line` holds, by plain substring
// searches in table order, or -1 when it holds none.
int first_event_phrase_plain(std::string_view line);

}  // namespace kestrum::testing
