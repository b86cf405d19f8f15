// One forward pass over the activity log that picks out today's calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "run/parameter_file.h"
#include "run/text_file.h"
#include "run/today_date.h"
#include "scan/call_observer.h"
#include "scan/call_record.h"
#include "scan/scan_strategy.h"

namespace kestrum {

// Every log read takes at most this many characters; a longer line arrives in pieces.
inline constexpr std::size_t kLogLineLimit = 89;
// One read and its terminating NUL.
inline constexpr std::size_t kLogLineBuffer = kLogLineLimit + 1;

// One bounded read of the log into `line`; false at the end of the log or on a failed read.
bool read_log_line(TextReader& log, char (&line)[kLogLineBuffer]);

// Reads the log to its end. For each kept call sets the logon time and name in `call` and
// hands the stream to accumulate_call, which fills the rest and adds to `totals`.
void scan_activity_log(TextReader& log, const TodayDate& today, const ParameterSet& settings,
                       CallRecord& call, DayTotals& totals, CallObserver& observer,
                       ScanStrategy strategy = ScanStrategy::kFast);

// The value of the two characters at `column` and `column + 1` of the visible `line`, read
// the way a standard string-to-integer conversion reads them; positions past the text count
// as its end.
std::int16_t two_char_number(std::string_view line, std::size_t column);

// What a standard string-to-integer conversion reads from the start of `text`: leading white
// space, an optional sign, decimal digits; no digits give 0. Held to the 16-bit range.
std::int16_t leading_number(std::string_view text);

}  // namespace kestrum
