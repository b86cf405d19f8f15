// The day scan of every day of a period at once: what each day's own scan would be doing at
// each line of the log. The fast scan of each instruction set (scan/fast_scan.h) reads the
// lines and hands them here.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "scan/call_filter.h"
#include "scan/call_fold.h"
#include "scan/call_observer.h"
#include "scan/call_record.h"
#include "scan/period_days.h"
#include "scan/period_tally.h"

namespace kestrum {

// Told of each call of the period as it ends, with its day (an index in the period).
class PeriodCallObserver : public CallObserver {
 public:
  std::size_t day = 0;  // the day of the call that completes
};

// Each day is in one of three states, as its own scan would be at the same line: inside a
// kept call, expecting a call header (the line before was a separator), or looking for a
// separator. A sign-off line ends every call open at once, so the calls open together were
// begun since the last one, at most one for each day; so each day's totals and calls are its
// own scan's, even where a call without a sign-off line takes in the calls after it.
class PeriodMachine {
 public:
  // With `fold_minutes` above 0, the calls of each day are folded as --fold folds a day's, and
  // each day's calls and calls with mail count its rows.
  PeriodMachine(const PeriodDays& period, const CallFilter& filter, PeriodTally& tally,
                PeriodCallObserver& observer, CallSurvey* survey, int fold_minutes = 0);

  // Every day is looking for a separator: the block may be searched for the next call of the
  // period, with PeriodDates::verdict.
  bool all_looking() const { return open_count_ == 0 && expecting_.none(); }
  // The line after a separator that was found while every day was looking.
  void expect_header() { expecting_ = days_; }
  // Whether a call is open: then a line's event phrase counts.
  bool calls_open() const { return open_count_ > 0; }

  // One line for every day; `row` is the line's first event phrase (or -1), asked only while a
  // call is open.
  void take_line(std::string_view line, int row);
  // A sign-off line: every open call ends.
  void finish_open_calls();
  // The end of the log: every open call ends with what it has, and every held row goes out.
  void end_of_log();

  const PeriodDates& dates() const { return dates_; }
  PeriodCallObserver& observer() { return observer_; }
  CallSurvey* survey() { return survey_; }

 private:
  using DaySet = std::bitset<PeriodDays::kMostDays>;

  int take_header(std::string_view header);
  void open(std::size_t day);
  // A finished call, or a folded row, of `day`: told and counted.
  void send(const CallRecord& call, std::size_t day);

  // What the folding tells the machine of each row.
  class Rows : public CallObserver {
   public:
    explicit Rows(PeriodMachine& machine) : machine_(machine) {}
    void progress_dot() override {}
    void call_complete(const CallRecord& row) override;

   private:
    PeriodMachine& machine_;
  };

  const PeriodDates dates_;
  const CallFilter& filter_;
  PeriodTally& tally_;
  PeriodCallObserver& observer_;
  CallSurvey* survey_;
  DaySet days_;
  DaySet expecting_;
  DaySet open_days_;
  // The open calls, in the order they began: the order their rows go out.
  std::array<std::uint16_t, PeriodDays::kMostDays> open_{};
  std::size_t open_count_ = 0;
  std::array<CallRecord, PeriodDays::kMostDays> calls_{};
  // Each call as it ends, when it does not go straight to the tally.
  struct CallSink : public CallObserver {
    void progress_dot() override {}
    void call_complete(const CallRecord&) override {}
  };
  CallSink ended_;
  Rows rows_{*this};
  std::optional<FoldedCalls> fold_;
  std::array<std::int16_t, PeriodDays::kMostDays> fold_rows_{};
  std::array<std::int16_t, PeriodDays::kMostDays> fold_mail_rows_{};
};

}  // namespace kestrum
