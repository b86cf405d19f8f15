#include "scan/plain_scan.h"

#include "scan/call_accumulation.h"
#include "scan/call_header.h"
#include "scan/header_verdict.h"
#include "scan/log_lines.h"

namespace kestrum {

void scan_plain(TextReader& log, const TodayDate& today, const CallFilter& filter, CallRecord& call,
                DayTotals& totals, CallObserver& observer) {
  char line[kLogLineBuffer];
  const HeaderJudge tests(today);
  for (;;) {
    bool separator = false;
    while (!separator && read_log_line(log, line)) {
      separator = holds(visible_text(line), log_lines::kSeparator);
    }
    // The line after a separator is the call header; a drop goes on looking from the next line.
    if (!separator || !read_log_line(log, line)) return;
    const std::string_view header = visible_text(line);
    const HeaderVerdict verdict = tests.verdict(header);
    if (!call_header::admits(header, verdict, filter, call, observer)) continue;
    call_header::copy_caller_name(header, call);
    if (call_header::hidden(filter, call, observer)) continue;
    accumulate_call_plain(log, call, totals, observer);
  }
}

}  // namespace kestrum
