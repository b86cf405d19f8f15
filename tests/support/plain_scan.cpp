/*
 * Reads the log strictly forward, one line at a time. `scan_plain` looks for a separator, judges
 * the line after it as a header and hands an admitted call to `accumulate_call_plain`, which reads
 * on from the same `log`; the search for the next separator starts where that stopped. One `call`
 * record is reused for each call in turn.
 */
#include "support/plain_scan.h"

#include "io/fixed_text.h"
#include "scan/call_events.h"
#include "scan/call_header.h"
#include "scan/event_phrases.h"
#include "scan/header_verdict.h"
#include "scan/log_lines.h"

namespace kestrum::testing {

int first_event_phrase_plain(std::string_view line) {
  for (std::size_t row = 0; row < kEventPhrases.size(); ++row) {
    if (holds(line, kEventPhrases[row].text)) return static_cast<int>(row);
  }
  return -1;
}

void accumulate_call_plain(TextReader& log, CallRecord& call, DayTotals& totals,
                           CallObserver& observer, CallSurvey* survey) {
  reset_figures(call);
  char line[kLogLineBuffer];
  while (read_log_line(log, line)) {
    const std::string_view visible = visible_text(line);
    if (survey != nullptr) survey->call_line(visible);
    const int row = first_event_phrase_plain(visible);
    // A row of -1 must not reach `take_event`; a true answer from it ends the call.
    if (row >= 0 && take_event(row, visible, call, totals)) break;
  }
  // Reached at the end of the log too, so a call without a sign-off is still finished.
  finish_call(call, totals, observer);
}

void scan_plain(TextReader& log, const TodayDate& today, const CallFilter& filter, CallRecord& call,
                DayTotals& totals, CallObserver& observer, CallSurvey* survey) {
  char line[kLogLineBuffer];
  const HeaderJudge tests(today);
  for (;;) {
    // Of two separators in a row, the second is judged as a header and does not count as a
    // separator.
    bool separator = false;
    while (!separator && read_log_line(log, line)) {
      separator = holds(visible_text(line), log_lines::kSeparator);
    }
    // The line after a separator is the call header; a drop goes on looking from the next line.
    if (!separator || !read_log_line(log, line)) return;
    const std::string_view header = visible_text(line);
    const HeaderVerdict verdict = tests.verdict(header);
    if (!call_header::admits(header, verdict, filter, call, observer, survey)) continue;
    // Must come before `hidden`, which is given the record and not the header line.
    call_header::copy_caller_name(header, call);
    if (call_header::hidden(filter, call, survey)) continue;
    accumulate_call_plain(log, call, totals, observer, survey);
  }
}

}  // namespace kestrum::testing
