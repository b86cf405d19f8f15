// The check's account of the options that change a run besides its day and its names to hide,
// which the log report and the hidden names show.
#include <string>

#include "check/check_text.h"
#include "check/parameter_check_state.h"

namespace kestrum {

void ParameterCheck::show_run_options() {
  const RunSettings& run = run_settings_;
  std::string lines;
  if (run.operator_name != kDefaultOperatorName) {
    lines += "  --operator: the calls whose name holds " + shown(run.operator_name) +
             " are white in the ANSI bulletin\n";
  }
  if (!run.json_file.empty()) {
    lines += "  --json: the listed day also goes to " + path_text(run.json_file) +
             " as JSON, written whole, then renamed over it\n";
  }
  if (run.encoding == RunOptions::Encoding::kUtf8) {
    lines += "  --encoding utf-8: both bulletins are stored in UTF-8\n";
  }
  if (run.fold_minutes > 0) {
    lines += "  --fold " + std::to_string(run.fold_minutes) +
             ": one caller's calls that begin within " +
             (run.fold_minutes == 1 ? std::string("1 minute")
                                    : std::to_string(run.fold_minutes) + " minutes") +
             " of that caller's previous sign-off are one row; the totals count rows as calls\n";
  }
  if (run.quiet) lines += "  --quiet: a run prints no banner and no dots, only its failures\n";
  if (lines.empty()) return;
  say("");
  say("What the other options change in a run:");
  console_.write(lines);
}

}  // namespace kestrum
