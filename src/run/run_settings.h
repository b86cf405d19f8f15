// Every setting a run goes by: the command line's options folded over the parameter file. The
// run and --check take them from here alone, so that no option is honoured by one and not by
// the other.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "io/calendar.h"
#include "run/parameter_file.h"
#include "run/run_options.h"
#include "scan/call_filter.h"
#include "scan/hidden_names.h"
#include "scan/period_days.h"
#include "scan/today_date.h"

namespace kestrum {

struct RunSettings {
  TodayDate listed_day;  // the day whose calls are listed
  TodayDate record_day;  // the day a failure is recorded on: the clock's, whatever is listed
  // With --days, --week or --month, the days of the period around the listed day, whose
  // bulletin is written in place of the day's.
  std::optional<PeriodDays> period;
  int fold_minutes = 0;  // --fold: the day's repeat calls within these minutes are one row
  bool quiet = false;    // no banner, dots or closing line ends
  std::string_view operator_name;
  std::string json_file;  // empty for none
  RunOptions::Encoding encoding = RunOptions::Encoding::kCp437;
  // --template: its file, and the look compiled from it; none for the standard look.
  std::string_view template_file;
  const BulletinTemplate* look = nullptr;
  // What the parameter file decides, with the options that change it.
  BulletinTitles titles;
  CallFilter filter;  // lines 3 and 5, and the names to hide
};

// The settings of `options` on the clock's day over the read `parameters`. The settings keep
// views of the parameters and of the names to hide: `hidden_names` once the hide files are
// read (those of --hide and of each hide file), else the options' own.
RunSettings run_settings(const RunOptions& options, const CalendarDate& clock,
                         const ParameterSet& parameters, const HiddenNames* hidden_names = nullptr);

}  // namespace kestrum
