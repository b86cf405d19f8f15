// What the command line asked of this run, as the option table's rows took it. The run and the
// check go by run_settings() (run/run_settings.h), which folds it over the parameter file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "io/calendar.h"
#include "io/instruction_set.h"
#include "render/caller_row.h"
#include "scan/hidden_names.h"

namespace kestrum {

class BulletinTemplate;

struct RunOptions {
  enum class Action { kRun, kCheck, kHelp, kVersion, kRefuse };
  enum class Day { kToday, kYesterday, kGiven };
  // How the bulletins' bytes are stored: CP437 as they are, or each converted to UTF-8.
  enum class Encoding { kCp437, kUtf8 };

  Action action = Action::kRun;
  Day day = Day::kToday;
  CalendarDate given_day;                // with Day::kGiven
  const char* parameter_file = nullptr;  // the first argument that is not an option, if any
  std::string complaint;                 // with Action::kRefuse: the one line to print
  bool quiet = false;                    // no banner, dots or line ends; failures still shown
  // A call whose stored name holds this text is the operator's.
  std::string_view operator_name = kDefaultOperatorName;
  // Callers left out by name: those of --hide, then those of each --hide-file, which the run
  // reads before it touches any file.
  HiddenNames hidden_names;
  std::vector<std::string> hide_files;
  // --days N, --week, --month: a bulletin of the period around the listed day in place of the
  // day's; none without them.
  enum class Period { kNone, kDays, kWeek, kMonth };
  Period period = Period::kNone;
  int period_days = 0;  // with Period::kDays: 1 to 366
  // --fold MINUTES: one caller's calls that begin within MINUTES (1 to 60) of that caller's
  // previous sign-off are one row; 0 for none.
  int fold_minutes = 0;
  // --json: the file that gets the listed day as JSON besides the bulletins; empty for none.
  std::string json_file;
  Encoding encoding = Encoding::kCp437;
  // --template: the file of the sysop's own look, and the look compiled from it, which the
  // run reads before it touches any file; none for the standard look.
  std::string template_file;
  const BulletinTemplate* look = nullptr;
  // Not an option: the instruction set of the fast scan, which run_kestrum is given.
  InstructionSet instruction_set = InstructionSet::kPortable;
};

}  // namespace kestrum
