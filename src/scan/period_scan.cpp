#include "scan/period_scan.h"

#include <array>
#include <bitset>
#include <cstddef>

#include "scan/call_accumulation.h"
#include "scan/call_header.h"
#include "scan/event_phrases.h"
#include "scan/header_verdict.h"
#include "scan/log_lines.h"
#include "scan/scan_room.h"
#include "scan/separator_rules.h"

namespace kestrum {
namespace {

using DaySet = std::bitset<PeriodDays::kMostDays>;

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

// Lines and phrases by read_line and substring searches: the reference.
struct PlainWay {
  bool next_line(TextReader& log, char (&line)[kLogLineBuffer], std::string_view& visible) const {
    if (!read_log_line(log, line)) return false;
    visible = visible_text(line);
    return true;
  }
  int phrase(std::string_view line) const { return first_event_phrase_plain(line); }
};

// The same by the chosen instruction set's parts of the fast scan.
struct FastWay {
  const ScanRoom& room;
  bool next_line(TextReader& log, char (&line)[kLogLineBuffer], std::string_view& visible) const {
    return room.read_line_view(log, line, kLogLineLimit, visible) != 0 && !log.failed();
  }
  int phrase(std::string_view line) const { return room.first_event_phrase(line); }
};

// The day scan of every day of the period at once, so that each day's figures are what its
// own scan gives, even where a call without a sign-off line takes in the calls after it. Each
// day is in one of three states, as its own scan would be at the same line: inside a kept
// call, expecting a call header (the line before was a separator), or looking for a
// separator. A sign-off line ends every call open at once, so the calls open together were
// begun since the last one, at most one for each day.
class PeriodMachine {
 public:
  PeriodMachine(const PeriodDays& period, const PeriodDates& dates, const CallFilter& filter,
                PeriodTally& tally, DayOfPeriod& observer)
      : dates_(dates), filter_(filter), tally_(tally), observer_(observer) {
    for (int day = 0; day < period.count; ++day) days_.set(static_cast<std::size_t>(day));
  }

  // Every day is looking for a separator: the block may be searched for the next call of the
  // period.
  bool all_looking() const { return open_count_ == 0 && expecting_.none(); }
  // The line after a separator found while every day was looking.
  void expect_header() { expecting_ = days_; }

  // One line for every day.
  template <class Way>
  void take_line(const Way& way, std::string_view line) {
    bool signs_off = false;
    if (open_count_ > 0) {
      observer_.call_line(line);
      const int row = way.phrase(line);
      if (row >= 0) {
        for (std::size_t i = 0; i < open_count_; ++i) {
          const std::size_t day = open_[i];
          signs_off = take_event(row, line, calls_[day], tally_.days[day]);
        }
      }
    }
    const DaySet looking = days_ & ~expecting_ & ~open_days_;
    int started = -1;
    if (expecting_.any()) started = take_header(line);
    expecting_.reset();
    if (looking.any() && holds(line, log_lines::kSeparator)) expecting_ = looking;
    if (signs_off) finish_open_calls();
    if (started >= 0) open(static_cast<std::size_t>(started));
  }

  // The end of the log: every open call ends with what it has.
  void finish_open_calls() {
    for (std::size_t i = 0; i < open_count_; ++i) {
      const std::size_t day = open_[i];
      observer_.day = day;
      finish_call(calls_[day], tally_.days[day], observer_);
    }
    open_count_ = 0;
    open_days_.reset();
  }

 private:
  // The header line of every expecting day: the day it is dated, when that day expects it and
  // its tests keep the call; else -1.
  int take_header(std::string_view header) {
    int day = -1;
    const HeaderVerdict verdict = dates_.verdict(header, day);
    observer_.call_header(header, verdict);
    if (verdict == HeaderVerdict::kNoCall) return -1;
    observer_.progress_dot();
    if (verdict == HeaderVerdict::kOtherDay || !expecting_.test(static_cast<std::size_t>(day))) {
      return -1;
    }
    CallRecord& call = calls_[static_cast<std::size_t>(day)];
    if (const auto reason = call_header::refusal(header, filter_, call)) {
      observer_.call_left_out(*reason);
      return -1;
    }
    call_header::copy_caller_name(header, call);
    if (call_header::hidden(filter_, call, observer_)) return -1;
    return day;
  }

  void open(std::size_t day) {
    reset_figures(calls_[day]);
    open_days_.set(day);
    open_[open_count_++] = static_cast<std::uint16_t>(day);
  }

  const PeriodDates& dates_;
  const CallFilter& filter_;
  PeriodTally& tally_;
  DayOfPeriod& observer_;
  DaySet days_;
  DaySet expecting_;
  DaySet open_days_;
  // The open calls, in the order they began: the order their rows go out.
  std::array<std::uint16_t, PeriodDays::kMostDays> open_{};
  std::size_t open_count_ = 0;
  std::array<CallRecord, PeriodDays::kMostDays> calls_{};
};

void scan_plain(TextReader& log, PeriodMachine& machine) {
  const PlainWay way;
  char line[kLogLineBuffer];
  std::string_view visible;
  while (way.next_line(log, line, visible)) machine.take_line(way, visible);
  machine.finish_open_calls();
}

// While every day looks for a separator, the calls of other days pass in the reader's block
// with their dots counted, as in the fast day scan (scan/fast_scan.h); from a header of the
// period on, line by line until every day looks again.
void scan_fast(TextReader& log, const PeriodDates& dates, PeriodMachine& machine,
               DayOfPeriod& observer) {
  const FastWay way{chosen_room()};
  char line[kLogLineBuffer];
  SeparatorCache cache;
  SeparatorAndHeader found;
  std::string_view visible;
  for (;;) {
    if (machine.all_looking()) {
      std::size_t dots = 0;
      bool at_period = false;
      while (way.room.find_separator_and_header(log, cache, kLogLineLimit, found)) {
        int day = -1;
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
      if (!at_period &&
          (way.room.pass_line_holding_run(log, line, kLogLineLimit) == 0 || log.failed())) {
        return;
      }
      machine.expect_header();
    }
    if (!way.next_line(log, line, visible)) break;
    machine.take_line(way, visible);
  }
  machine.finish_open_calls();
}

}  // namespace

void scan_period(TextReader& log, const PeriodDays& period, const CallFilter& filter,
                 PeriodTally& tally, CallObserver& observer, ScanStrategy strategy) {
  const PeriodDates dates(period);
  DayOfPeriod days(observer, tally);
  PeriodMachine machine(period, dates, filter, tally, days);
  if (strategy == ScanStrategy::kFast) {
    scan_fast(log, dates, machine, days);
  } else {
    scan_plain(log, machine);
  }
}

}  // namespace kestrum
