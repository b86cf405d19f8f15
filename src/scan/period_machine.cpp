/*
 * Scans the log once for all days of a period, keeping a separate state and call record for each
 * day. In take_line a separator makes the looking days expect a header, the next line may open a
 * call for the one day it is dated, and later lines feed the open calls until a sign-off finishes
 * them. Finished calls go to the observer and the tally, by way of the fold when there is one.
 * end_of_log has to follow the last line, to finish calls still open and then the fold.
 */
#include "scan/period_machine.h"

#include "io/fixed_text.h"
#include "scan/call_events.h"
#include "scan/call_header.h"
#include "scan/log_lines.h"

namespace kestrum {

PeriodMachine::PeriodMachine(const PeriodDays& period, const CallFilter& filter, PeriodTally& tally,
                             PeriodCallObserver& observer, CallSurvey* survey, int fold_minutes)
    : dates_(period), filter_(filter), tally_(tally), observer_(observer), survey_(survey) {
  for (int day = 0; day < period.count; ++day) days_.set(static_cast<std::size_t>(day));
  if (fold_minutes > 0) fold_.emplace(fold_minutes, rows_);
}

void PeriodMachine::send(const CallRecord& call, std::size_t day) {
  observer_.day = day;
  observer_.call_complete(call);
  tally_.add_call(call, day);
}

void PeriodMachine::Rows::call_complete(const CallRecord& row) {
  PeriodMachine& m = machine_;
  // The row's day comes from sent_group, as group holds the day of the call last handed in.
  const std::size_t day = m.fold_->sent_group;
  m.fold_rows_[day] = saturating_add(m.fold_rows_[day], 1);
  if (row.mail_status != kNoMail) {
    m.fold_mail_rows_[day] = saturating_add(m.fold_mail_rows_[day], 1);
  }
  m.send(row, day);
}

void PeriodMachine::end_of_log() {
  finish_open_calls();
  if (!fold_) return;
  fold_->finish();
  // With a fold, a day's calls are the rows that came out of it, so these counts replace the
  // tally's own once finish() has run.
  for (std::size_t day = 0; day < fold_rows_.size(); ++day) {
    tally_.days[day].calls = fold_rows_[day];
    tally_.days[day].mail_calls = fold_mail_rows_[day];
  }
}

void PeriodMachine::take_line(std::string_view line, int row) {
  bool signs_off = false;
  if (open_count_ > 0) {
    if (survey_ != nullptr) survey_->call_line(line);
    if (row >= 0) {
      for (std::size_t i = 0; i < open_count_; ++i) {
        const std::size_t day = open_[i];
        signs_off = take_event(row, line, calls_[day], tally_.days[day]);
      }
    }
  }
  // The days that look for a separator at this line: neither in a call nor expecting a header.
  const DaySet looking = days_ & ~expecting_ & ~open_days_;
  int started = -1;
  if (expecting_.any()) started = take_header(line);
  expecting_.reset();
  if (looking.any() && holds(line, log_lines::kSeparator)) expecting_ = looking;
  // Finishing comes before opening because it empties the open list: the other way round, the call
  // this line starts would end at once.
  if (signs_off) finish_open_calls();
  if (started >= 0) open(static_cast<std::size_t>(started));
}

void PeriodMachine::finish_open_calls() {
  for (std::size_t i = 0; i < open_count_; ++i) {
    const std::size_t day = open_[i];
    finish_call(calls_[day], tally_.days[day], ended_);
    if (fold_) {
      fold_->group = day;
      fold_->call_complete(calls_[day]);
    } else {
      send(calls_[day], day);
    }
  }
  open_count_ = 0;
  open_days_.reset();
}

// The header line of every expecting day: the day it is dated, when that day expects it and
// its tests keep the call; else -1. Its dot is the one each day's own scan prints for it.
int PeriodMachine::take_header(std::string_view header) {
  int day = -1;
  const HeaderVerdict verdict = dates_.verdict(header, day);
  if (survey_ != nullptr) survey_->call_header(header, verdict);
  if (verdict == HeaderVerdict::kNoCall) return -1;
  observer_.progress_dot();
  // For kOtherDay day is -1, so the verdict is tested before day serves as a bit index.
  if (verdict == HeaderVerdict::kOtherDay || !expecting_.test(static_cast<std::size_t>(day))) {
    return -1;
  }
  // An expecting day has no open call, so its record is free to be reused.
  CallRecord& call = calls_[static_cast<std::size_t>(day)];
  if (const auto reason = call_header::refusal(header, filter_, call)) {
    if (survey_ != nullptr) survey_->call_left_out(*reason);
    return -1;
  }
  call_header::copy_caller_name(header, call);
  if (call_header::hidden(filter_, call, survey_)) return -1;
  return day;
}

void PeriodMachine::open(std::size_t day) {
  reset_figures(calls_[day]);
  open_days_.set(day);
  open_[open_count_++] = static_cast<std::uint16_t>(day);
}

}  // namespace kestrum
