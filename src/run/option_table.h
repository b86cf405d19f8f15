// Every option of the command line, a row each. The parser, `--help`, the bash completion and
// the tests that hold the manual page and the guide to the options all walk this one table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "run/run_options.h"

namespace kestrum {

// The parts of the program that honour an option, as bits of OptionRow::parts.
enum OptionPart : unsigned {
  kByRun = 1u << 0,    // the bulletins, the console and the error log of a run
  kByCheck = 1u << 1,  // the report of --check
  kByJson = 1u << 2,   // the --json file
};

// An option's effect on the options read so far: nothing when it is taken, else the one line
// that refuses the command line. `option` is the name as given, without any "=VALUE".
using OptionApply = std::optional<std::string> (*)(RunOptions& line, std::string_view option,
                                                   std::string_view value);

struct OptionRow {
  std::string_view name;        // the long form, "--date"
  std::string_view short_name;  // "-q", or empty
  // The value's name in --help and the manual page ("NAME"), empty for an option without one;
  // a value named FILE is completed as a file name.
  std::string_view value_name;
  std::string_view value_form;  // what its value must be, in the refusal of a missing one
  // Options of one group exclude each other ("day": the options that choose the listed day);
  // empty for an option of no group.
  std::string_view group;
  bool repeats;  // may be given again for more ("[--hide NAME]..." in the synopsis)
  // Chooses what the program does in place of a run (--check, --help, --version): it has a
  // synopsis line of its own.
  bool action;
  // The OptionPart bits of the parts that honour it; tests drive every option through each
  // part and hold the row to what changes.
  unsigned parts;
  // Its text in --help beside its names, a line per '\n', wrapped to 80 columns.
  std::string_view help;
  // Words of its paragraph in the manual page's OPTIONS, in the form groff prints them.
  std::string_view manual;
  OptionApply apply;
};

// The table, in the order --help and the manual page list the options.
std::span<const OptionRow> option_table();

// The row that `word` names ("--date", "-q", "--date=2026-12-24"), with `value` set when the
// word carries it after an '='; nullptr for a word that names no option.
const OptionRow* option_named(std::string_view word, std::optional<std::string_view>& value);

// The one line that refuses a command line: "kestrum: WHAT; see 'kestrum --help'".
std::string command_line_refusal(std::string_view what);
// The same, with `text` from the command line between quotes, every byte that would not show
// written out, so that no argument drives the terminal.
std::string quoted_refusal(std::string_view before, std::string_view text, std::string_view after);

// The options' lines of --help: each row's names, then its text from column 18.
std::string option_help_lines();

}  // namespace kestrum
