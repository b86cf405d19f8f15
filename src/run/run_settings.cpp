/*
 * Folds the parsed options, the clock's date and the parameter file's values into the one struct a
 * run goes by. The listed day follows the options while the record day stays the clock's. The
 * result keeps a view of the options' template file name and may point at their names to hide, so
 * the options must outlive it.
 */
#include "run/run_settings.h"

#include "run/command_line.h"

namespace kestrum {
namespace {

PeriodDays::Kind period_kind(RunOptions::Period period) {
  switch (period) {
    case RunOptions::Period::kWeek:
      return PeriodDays::Kind::kWeek;
    case RunOptions::Period::kMonth:
      return PeriodDays::Kind::kMonth;
    // kNone is tested for by the caller and does not get this far.
    case RunOptions::Period::kDays:
    case RunOptions::Period::kNone:
      break;
  }
  return PeriodDays::Kind::kDays;
}

}  // namespace

RunSettings run_settings(const RunOptions& options, const CalendarDate& clock,
                         const ParameterSet& parameters, const HiddenNames* hidden_names) {
  RunSettings settings;
  settings.listed_day = compute_today(listed_day(options, clock));
  settings.record_day = compute_today(clock);
  if (options.period != RunOptions::Period::kNone) {
    settings.period =
        period_around(period_kind(options.period), options.period_days, listed_day(options, clock));
  }
  settings.quiet = options.quiet;
  settings.fold_minutes = options.fold_minutes;
  settings.operator_name = options.operator_name;
  settings.json_file = options.json_file;
  settings.encoding = options.encoding;
  settings.template_file = options.template_file;
  settings.look = options.look;
  settings.titles = bulletin_titles(parameters);
  settings.filter = call_filter(parameters);
  // A list passed in replaces the options' own; the two are not merged here.
  settings.filter.hidden_names = hidden_names != nullptr ? hidden_names : &options.hidden_names;
  return settings;
}

}  // namespace kestrum
