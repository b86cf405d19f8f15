// The check's account of a period run: the period, the calls of each of its days, and what its
// bulletin cannot show.
#include <memory>
#include <string>

#include "check/check_text.h"
#include "check/parameter_check_state.h"
#include "render/period_bulletin.h"
#include "scan/period_scan.h"

namespace kestrum {
namespace {

class CallsOnly : public PeriodCallObserver {
 public:
  void progress_dot() override {}
  void call_complete(const CallRecord&) override {}
};

// The day of the period that the log's first call is dated, or -1 when it is of no day of the
// period: a log that begins inside the period has lost its first days.
class FirstCall : public CallSurvey {
 public:
  explicit FirstCall(const PeriodDays& period) : dates_(period) {}
  void call_header(std::string_view header, HeaderVerdict verdict) override {
    if (seen_ || verdict == HeaderVerdict::kNoCall) return;
    seen_ = true;
    day = dates_.day_of(header);
  }
  void call_left_out(LeftOut) override {}
  void call_line(std::string_view) override {}
  int day = -1;

 private:
  const PeriodDates dates_;
  bool seen_ = false;
};

}  // namespace

void ParameterCheck::show_period() {
  const PeriodDays& period = *run_settings_.period;
  DateBuffer work;
  say("");
  say("The period a run writes in place of the day: " + std::string(period_text(period, work)) +
      ", " + count_of(static_cast<std::uint64_t>(period.count), "day", "days"));
  const RunOpening::Step& step = opening_.step(RunFileRole::kActivityLog);
  // Read a second time, as the run reads it for the period; only a stored file.
  if (!step.opened || step.before.kind != PathFacts::Kind::kFile) return;
  std::unique_ptr<ByteSource> source =
      disk_.open_for_reading(opening_.path(RunFileRole::kActivityLog));
  if (!source) return;
  TextReader log(*source);
  const auto tally = std::make_unique<PeriodTally>();
  CallsOnly observer;
  FirstCall first(period);
  scan_period(log, period, run_settings_.filter, *tally, observer, &first, options_.instruction_set,
              run_settings_.fold_minutes);

  for (int i = 0; i < period.count; ++i) {
    const DayTotals& day = tally->days[static_cast<std::size_t>(i)];
    const std::string name(short_day_text(period.day(static_cast<std::size_t>(i)), true, work));
    say("  " + name + ": " + count_of(static_cast<std::uint64_t>(day.calls), "call", "calls") +
        " listed");
    const std::array<std::int32_t, 11> figures = row_figures(sum_of(std::span(&day, 1)));
    for (std::size_t f = 0; f < figures.size(); ++f) {
      const std::int16_t width = kDayColumns[f + 1].width;
      if (figures[f] > cell_most(width)) {
        find("the " + name + " row's " + std::string(table_word(kDayColumns[f + 1].label)) +
             " figure, " + std::to_string(figures[f]) +
             ", is wider than its cell: the bulletin shows " + std::to_string(cell_most(width)));
      }
    }
  }
  const PeriodTotals totals =
      sum_of(std::span(tally->days).first(static_cast<std::size_t>(period.count)));
  const std::array<std::int32_t, 11> figures = row_figures(totals);
  for (std::size_t f = 0; f < figures.size(); ++f) {
    const std::int16_t width = kDayColumns[f + 1].width;
    if (figures[f] > cell_most(width)) {
      find("the period's " + std::string(table_word(kDayColumns[f + 1].label)) + " total, " +
           std::to_string(figures[f]) + ", is wider than its cell: the bulletin shows " +
           std::to_string(cell_most(width)));
    }
  }
  say("  " + count_of(static_cast<std::uint64_t>(totals.calls), "call", "calls") +
      " in the period, of " + count_of(tally->regulars.size(), "caller", "callers"));
  // A board's first weeks show it too, so it is said, not found.
  if (first.day > 0) {
    say("  the log begins with a call of " +
        std::string(short_day_text(period.day(static_cast<std::size_t>(first.day)), true, work)) +
        ": it holds none of the period's first " +
        count_of(static_cast<std::uint64_t>(first.day), "day", "days") +
        ", as when it was rotated in the middle of the period");
  }
  if (tally->regulars.calls_not_counted() > 0) {
    find(
        count_of(static_cast<std::uint64_t>(tally->regulars.calls_not_counted()), "call", "calls") +
        " of callers past the first " + std::to_string(Regulars::kCapacity) +
        " names are not counted among the regulars");
  }
}

}  // namespace kestrum
