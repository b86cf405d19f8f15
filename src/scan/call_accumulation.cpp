/*
 * Feeds a call's log lines one by one through a plain phrase search until an event ends the call.
 */
#include "scan/call_accumulation.h"

#include "io/fixed_text.h"
#include "scan/log_lines.h"

namespace kestrum {

int first_event_phrase_plain(std::string_view line) {
  for (std::size_t row = 0; row < kEventPhrases.size(); ++row) {
    if (holds(line, kEventPhrases[row].text)) return static_cast<int>(row);
  }
  return -1;
}

void accumulate_call_plain(TextReader& log, CallRecord& call, DayTotals& totals,
                           CallObserver& observer) {
  // Clears what an earlier call left in the record.
  reset_figures(call);
  char line[kLogLineBuffer];
  while (read_log_line(log, line)) {
    const std::string_view visible = visible_text(line);
    observer.call_line(visible);
    const int row = first_event_phrase_plain(visible);
    if (row >= 0 && take_event(row, visible, call, totals)) break;
  }
  // Also reached when the log ends first, so a call without a sign-off is still reported.
  finish_call(call, totals, observer);
}

}  // namespace kestrum
