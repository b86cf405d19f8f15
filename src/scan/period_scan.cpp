#include "scan/period_scan.h"

#include "scan/call_accumulation.h"
#include "scan/call_header.h"
#include "scan/header_verdict.h"
#include "scan/log_lines.h"
#include "scan/scan_room.h"
#include "scan/separator_rules.h"

namespace kestrum {
namespace {

// Tells the run's observer everything, and counts each finished call for its day.
class DayOfPeriod : public CallObserver {
 public:
  DayOfPeriod(CallObserver& outer, PeriodTally& tally) : outer_(outer), tally_(tally) {
    surveys = outer.surveys;
  }
  void progress_dot() override { outer_.progress_dot(); }
  void progress_dots(std::size_t count) override { outer_.progress_dots(count); }
  void call_complete(const CallRecord& call) override {
    tally_.add_call(call, day);
    outer_.call_complete(call);
  }
  void call_header(std::string_view header, HeaderVerdict verdict) override {
    outer_.call_header(header, verdict);
  }
  void call_left_out(LeftOut reason) override { outer_.call_left_out(reason); }
  void call_line(std::string_view line) override { outer_.call_line(line); }

  std::size_t day = 0;

 private:
  CallObserver& outer_;
  PeriodTally& tally_;
};

// What both ways do with a header: the day's tests, then the call's lines for its day.
// True when the call was read.
template <class Accumulate>
void take_call(std::string_view header, HeaderVerdict verdict, int day, const CallFilter& filter,
               CallRecord& call, PeriodTally& tally, DayOfPeriod& observer, Accumulate accumulate) {
  if (!call_header::admits(header, verdict, filter, call, observer)) return;
  call_header::copy_caller_name(header, call);
  if (call_header::hidden(filter, call, observer)) return;
  observer.day = static_cast<std::size_t>(day);
  accumulate(tally.days[observer.day]);
}

void scan_plain(TextReader& log, const PeriodDates& dates, const CallFilter& filter,
                CallRecord& call, PeriodTally& tally, DayOfPeriod& observer) {
  char line[kLogLineBuffer];
  for (;;) {
    bool separator = false;
    while (!separator && read_log_line(log, line)) {
      separator = holds(visible_text(line), log_lines::kSeparator);
    }
    if (!separator || !read_log_line(log, line)) return;
    const std::string_view header = visible_text(line);
    int day = -1;
    const HeaderVerdict verdict = dates.verdict(header, day);
    take_call(header, verdict, day, filter, call, tally, observer,
              [&](DayTotals& totals) { accumulate_call_plain(log, call, totals, observer); });
  }
}

// The fast scan's loop (scan/fast_scan.h) with the period's date test in place of the day's
// byte pairs: calls not of the period pass in the reader's block with their dots counted.
void scan_fast(TextReader& log, const PeriodDates& dates, const CallFilter& filter,
               CallRecord& call, PeriodTally& tally, DayOfPeriod& observer) {
  const ScanRoom& room = chosen_room();
  char line[kLogLineBuffer];
  SeparatorCache cache;
  SeparatorAndHeader found;
  for (;;) {
    std::size_t dots = 0;
    int day = -1;
    bool at_period = false;
    while (room.find_separator_and_header(log, cache, kLogLineLimit, found)) {
      const HeaderVerdict verdict = dates.verdict(found.next_line, day);
      if (verdict == HeaderVerdict::kToday) {
        log.skip(found.next);
        at_period = true;
        break;
      }
      if (verdict == HeaderVerdict::kOtherDay) ++dots;
      if (observer.surveys) observer.call_header(found.next_line, verdict);
      log.skip(found.after);
    }
    if (dots > 0) observer.progress_dots(dots);
    if (!at_period && (room.pass_line_holding_run(log, line, kLogLineLimit) == 0 || log.failed())) {
      return;
    }
    std::string_view header;
    if (room.read_line_view(log, line, kLogLineLimit, header) == 0 || log.failed()) return;
    const HeaderVerdict verdict = dates.verdict(header, day);
    take_call(header, verdict, day, filter, call, tally, observer,
              [&](DayTotals& totals) { room.accumulate_call(log, call, totals, observer); });
  }
}

}  // namespace

void scan_period(TextReader& log, const PeriodDays& period, const CallFilter& filter,
                 CallRecord& call, PeriodTally& tally, CallObserver& observer,
                 ScanStrategy strategy) {
  const PeriodDates dates(period);
  DayOfPeriod days(observer, tally);
  if (strategy == ScanStrategy::kFast) {
    scan_fast(log, dates, filter, call, tally, days);
  } else {
    scan_plain(log, dates, filter, call, tally, days);
  }
}

}  // namespace kestrum
