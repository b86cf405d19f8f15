/*
 * Keeps the command line's options in one constant table and turns a word of the command line into
 * its effect on a RunOptions. option_named finds the row of a word and splits off a value given
 * after '='; the row's apply function then checks that value, stores it in the RunOptions and
 * gives nullopt, or gives the finished refusal line. The apply functions share no state beyond the
 * RunOptions handed to them. option_help_lines walks the same rows, so a new row appears in the
 * help without further work there.
 */
#include "run/option_table.h"

#include "run/escaped_text.h"
#include "run/hide_file.h"
#include "scan/call_fold.h"

namespace kestrum {
namespace {

constexpr std::string_view kSeeHelp = "; see 'kestrum --help'";

// The longest name --operator takes: a caller's name is stored in 20 characters.
constexpr std::size_t kOperatorNameMax = 20;

// The date is parsed before anything is stored, so a refused text leaves both the date and the day
// choice as they were.
std::optional<std::string> take_date(RunOptions& line, std::string_view, std::string_view text) {
  std::optional<CalendarDate> date = parse_iso_date(text);
  if (!date) {
    return quoted_refusal("invalid date ", text,
                          " for --date: give YYYY-MM-DD, from 1980-01-01 to 2099-12-31");
  }
  // Both fields are needed: given_day holds the date, and kGiven says that the day was chosen by
  // date.
  line.given_day = *date;
  line.day = RunOptions::Day::kGiven;
  return std::nullopt;
}

// Records only the choice; no date is worked out here, and given_day is left alone.
std::optional<std::string> take_yesterday(RunOptions& line, std::string_view, std::string_view) {
  line.day = RunOptions::Day::kYesterday;
  return std::nullopt;
}

// A period bulletin covers at most a leap year's days.
constexpr int kMostPeriodDays = 366;

// Reads a plain decimal number without sign or blanks. Leading zeros pass within the three
// characters, so "007" gives 7, while "0", "367", "+5" and an empty text are refused.
std::optional<std::string> take_days(RunOptions& line, std::string_view, std::string_view text) {
  int days = 0;
  // The bound of three characters comes before any arithmetic: a longer text adds nothing to days,
  // so the sum stays at 999 or below and cannot overflow.
  bool digits = !text.empty() && text.size() <= 3;
  for (const char c : text) {
    // Once a character fails, digits stays false for the rest of the text. "366" builds 3, 36,
    // 366; "12x" stops at 12 and is then refused because digits is false, not because of its
    // value.
    digits = digits && c >= '0' && c <= '9';
    if (digits) days = days * 10 + (c - '0');
  }
  if (!digits || days < 1 || days > kMostPeriodDays) {
    return quoted_refusal("invalid number of days ", text, " for --days: give 1 to 366");
  }
  line.period = RunOptions::Period::kDays;
  line.period_days = days;
  return std::nullopt;
}

// Stores only the kind of period; period_days belongs to --days and is not touched.
std::optional<std::string> take_week(RunOptions& line, std::string_view, std::string_view) {
  line.period = RunOptions::Period::kWeek;
  return std::nullopt;
}

std::optional<std::string> take_month(RunOptions& line, std::string_view, std::string_view) {
  line.period = RunOptions::Period::kMonth;
  return std::nullopt;
}

// Works as take_days does, with at most two characters, so the sum cannot pass 99 before the range
// check. "05" gives 5; "0" and "061" are refused, the second for its length alone.
std::optional<std::string> take_fold(RunOptions& line, std::string_view, std::string_view text) {
  int minutes = 0;
  bool digits = !text.empty() && text.size() <= 2;
  for (const char c : text) {
    digits = digits && c >= '0' && c <= '9';
    if (digits) minutes = minutes * 10 + (c - '0');
  }
  if (!digits || minutes < 1 || minutes > kMostFoldMinutes) {
    // The 60 is written out in this text and does not follow kMostFoldMinutes; a change of that
    // constant has to be made here as well.
    return quoted_refusal("invalid number of minutes ", text, " for --fold: give 1 to 60");
  }
  line.fold_minutes = minutes;
  return std::nullopt;
}

// Checks bytes, not letters: a name in UTF-8 with an accented letter is refused.
std::optional<std::string> take_operator(RunOptions& line, std::string_view,
                                         std::string_view name) {
  bool printable = !name.empty() && name.size() <= kOperatorNameMax;
  // The two bounds also refuse bytes from 0x80 up, whether char is signed or not: as negative
  // values they fall below the blank, as positive ones they lie above '~'.
  for (char c : name) printable = printable && c >= ' ' && c <= '~';
  if (!printable) {
    return quoted_refusal("invalid name ", name,
                          " for --operator: give 1 to 20 printable ASCII characters");
  }
  line.operator_name = name;
  return std::nullopt;
}

// The match is exact, so "UTF-8" and "utf8" are refused.
std::optional<std::string> take_encoding(RunOptions& line, std::string_view,
                                         std::string_view name) {
  if (name == "cp437") {
    line.encoding = RunOptions::Encoding::kCp437;
  } else if (name == "utf-8") {
    line.encoding = RunOptions::Encoding::kUtf8;
  } else {
    return quoted_refusal("invalid encoding ", name, " for --encoding: give cp437 or utf-8");
  }
  return std::nullopt;
}

std::optional<std::string> take_quiet(RunOptions& line, std::string_view, std::string_view) {
  line.quiet = true;
  return std::nullopt;
}

// The name goes into hidden_names at once, so a bad one is refused while the command line is still
// being read. Names from a hide file arrive later, through read_hide_file.
std::optional<std::string> take_hidden_name(RunOptions& line, std::string_view,
                                            std::string_view name) {
  const HiddenNames::Refusal refusal = line.hidden_names.add(name);
  if (refusal == HiddenNames::Refusal::kNone) return std::nullopt;
  // Only a name too long is shown, escaped; the refusal of an empty one or one with a control
  // byte says so without it.
  std::string origin = "--hide";
  if (refusal == HiddenNames::Refusal::kTooLong) origin += " '" + escaped(name) + "'";
  return hidden_name_complaint(refusal, origin);
}

// Only notes the path, in the order given; the file is not opened here, so a file that cannot be
// read is not reported at this point.
std::optional<std::string> take_hide_file(RunOptions& line, std::string_view,
                                          std::string_view path) {
  line.hide_files.emplace_back(path);
  return std::nullopt;
}

// A json_file that is already filled marks the option as given before. The refusal quotes the
// option as it was typed: "option '--json' given twice: give one file".
std::optional<std::string> take_json_file(RunOptions& line, std::string_view option,
                                          std::string_view path) {
  if (!line.json_file.empty()) {
    return quoted_refusal("option ", option, " given twice: give one file");
  }
  line.json_file = path;
  return std::nullopt;
}

// Uses template_file as its own mark in the same way as take_json_file.
std::optional<std::string> take_template_file(RunOptions& line, std::string_view option,
                                              std::string_view path) {
  if (!line.template_file.empty()) {
    return quoted_refusal("option ", option, " given twice: give one file");
  }
  line.template_file = path;
  return std::nullopt;
}

// --help and --version outrank --check, which outranks a run; of --help and --version the
// first given holds.
std::optional<std::string> choose_action(RunOptions& line, RunOptions::Action action) {
  // Only kHelp and kVersion block a later choice. "--check --help" ends as kHelp, "--help --check"
  // stays kHelp, and "--version --help" stays kVersion.
  const bool answering =
      line.action == RunOptions::Action::kHelp || line.action == RunOptions::Action::kVersion;
  if (!answering) line.action = action;
  return std::nullopt;
}

std::optional<std::string> take_check(RunOptions& line, std::string_view, std::string_view) {
  return choose_action(line, RunOptions::Action::kCheck);
}
std::optional<std::string> take_help(RunOptions& line, std::string_view, std::string_view) {
  return choose_action(line, RunOptions::Action::kHelp);
}
std::optional<std::string> take_version(RunOptions& line, std::string_view, std::string_view) {
  return choose_action(line, RunOptions::Action::kVersion);
}

// For options that change what is listed, and so show in the bulletins, the check's report and the
// JSON file alike.
constexpr unsigned kEverywhere = kByRun | kByCheck | kByJson;

// The order of the rows is the order of the help, and the manual page's OPTIONS must follow it, as
// option_table_test.cpp compares the two. The fields of a row have to stay in the order OptionRow
// declares them, which C++ demands of designated initialisers. Help text is broken by hand: it
// starts after 17 blanks, which leaves 63 characters a line within 80 columns. The last line of a
// text carries no '\n', since option_help_lines adds it.
constexpr OptionRow kOptions[] = {
    {
        .name = "--date",
        .short_name = "",
        .value_name = "YYYY-MM-DD",
        .value_form = "a date, YYYY-MM-DD",
        .group = "day",
        .repeats = false,
        .action = false,
        .parts = kEverywhere,
        .help = "list the calls of that day instead of today's, 1980-01-01 to\n"
                "2099-12-31; the header spells that day",
        .manual = "List the calls of that day instead of today's",
        .apply = take_date,
    },
    {
        .name = "--yesterday",
        .short_name = "",
        .value_name = "",
        .value_form = "",
        .group = "day",
        .repeats = false,
        .action = false,
        .parts = kEverywhere,
        .help = "list the calls of the day before today, to run after midnight;\n"
                "one day option at most",
        .manual = "List the calls of the day before today",
        .apply = take_yesterday,
    },
    {
        .name = "--days",
        .short_name = "",
        .value_name = "N",
        .value_form = "a number of days, 1 to 366",
        .group = "period",
        .repeats = false,
        .action = false,
        .parts = kEverywhere,
        .help = "write the bulletin of the N days (1 to 366) that end on the\n"
                "listed day: a row a day, calls by hour, the regulars",
        .manual = "Write the bulletin of the N days that end on the listed day",
        .apply = take_days,
    },
    {
        .name = "--week",
        .short_name = "",
        .value_name = "",
        .value_form = "",
        .group = "period",
        .repeats = false,
        .action = false,
        .parts = kEverywhere,
        .help = "the same for the week, Monday to Sunday, that holds the\n"
                "listed day",
        .manual = "The same for the week, Monday to Sunday, that holds the listed day",
        .apply = take_week,
    },
    {
        .name = "--month",
        .short_name = "",
        .value_name = "",
        .value_form = "",
        .group = "period",
        .repeats = false,
        .action = false,
        .parts = kEverywhere,
        .help = "the same for the calendar month that holds the listed day; one\n"
                "period option at most",
        .manual = "The same for the calendar month that holds the listed day",
        .apply = take_month,
    },
    {
        .name = "--fold",
        .short_name = "",
        .value_name = "MINUTES",
        .value_form = "a number of minutes, 1 to 60",
        .group = "",
        .repeats = false,
        .action = false,
        .parts = kEverywhere,
        .help = "one row for a caller's calls that begin within MINUTES (1 to\n"
                "60) of that caller's previous sign-off; the totals count rows",
        .manual = "One row for the calls of one caller that begin within MINUTES",
        .apply = take_fold,
    },
    {
        .name = "--operator",
        .short_name = "",
        .value_name = "NAME",
        .value_form = "a name",
        .group = "",
        .repeats = false,
        .action = false,
        .parts = kEverywhere,
        .help = "show the calls whose name holds NAME (1 to 20 printable ASCII\n"
                "characters) in white, instead of those of TAVO MERK",
        .manual = "Show the calls whose caller's name holds NAME in white",
        .apply = take_operator,
    },
    {
        .name = "--quiet",
        .short_name = "-q",
        .value_name = "",
        .value_form = "",
        .group = "",
        .repeats = false,
        .action = false,
        .parts = kByRun | kByCheck,
        .help = "print no banner and no dots; failures are still shown",
        .manual = "Print no banner, no dots and no closing line ends",
        .apply = take_quiet,
    },
    {
        .name = "--check",
        .short_name = "",
        .value_name = "",
        .value_form = "",
        .group = "",
        .repeats = false,
        .action = true,
        .parts = kByCheck,
        .help = "read the parameter file and the log as a run does, show each\n"
                "setting, what the run will do with it and with each file, what\n"
                "the log holds (line ends, calls by date, the listed day's calls\n"
                "listed and left out, and why), and what looks wrong; no file is\n"
                "created, changed or emptied; its exit status is the one a run\n"
                "would end with at opening its files, or 8",
        .manual = "Walk the opens of a run in its order",
        .apply = take_check,
    },
    {
        .name = "--hide",
        .short_name = "",
        .value_name = "NAME",
        .value_form = "a name",
        .group = "",
        .repeats = true,
        .action = false,
        .parts = kEverywhere,
        .help = "leave out the calls of the caller NAME (at most 20 characters;\n"
                "upper and lower case alike, trailing blanks ignored): no row,\n"
                "not in the totals; may be given again for more names",
        .manual = "Leave out the calls of the caller NAME",
        .apply = take_hidden_name,
    },
    {
        .name = "--hide-file",
        .short_name = "",
        .value_name = "FILE",
        .value_form = "a file",
        .group = "",
        .repeats = true,
        .action = false,
        .parts = kEverywhere,
        .help = "the same for each name in FILE, one a line; blank lines and\n"
                "lines beginning with # are skipped",
        .manual = "The same for each name in FILE",
        .apply = take_hide_file,
    },
    {
        .name = "--json",
        .short_name = "",
        .value_name = "FILE",
        .value_form = "a file",
        .group = "",
        .repeats = false,
        .action = false,
        .parts = kByJson | kByCheck,
        .help = "also write the listed day to FILE as JSON in UTF-8; it is\n"
                "written whole under a fresh name, then renamed over FILE",
        .manual = "Besides the two bulletins, write the listed day to FILE as JSON",
        .apply = take_json_file,
    },
    {
        .name = "--template",
        .short_name = "",
        .value_name = "FILE",
        .value_form = "a file",
        .group = "",
        .repeats = false,
        .action = false,
        .parts = kByRun | kByCheck,
        .help = "write both bulletins in the look of the template FILE: a top,\n"
                "a row for each call, the totals or the no-callers text and a\n"
                "bottom, with codes for the figures and |00 to |23 colours; a\n"
                "bad template ends the run with status 7, before any file",
        .manual = "Write both bulletins in the look of the template",
        .apply = take_template_file,
    },
    {
        .name = "--encoding",
        .short_name = "",
        .value_name = "cp437|utf-8",
        .value_form = "cp437 or utf-8",
        .group = "",
        .repeats = false,
        .action = false,
        .parts = kByRun | kByCheck,
        .help = "store both bulletins in CP437 (the default, as DOS boards\n"
                "show them) or in UTF-8, for telnet, SSH and web terminals",
        .manual = "Store both bulletins in cp437 (the default",
        .apply = take_encoding,
    },
    {
        .name = "--help",
        .short_name = "-h",
        .value_name = "",
        .value_form = "",
        .group = "",
        .repeats = false,
        .action = true,
        .parts = 0,
        .help = "print this help",
        .manual = "Print a summary of the options",
        .apply = take_help,
    },
    {
        .name = "--version",
        .short_name = "-V",
        .value_name = "",
        .value_form = "",
        .group = "",
        .repeats = false,
        .action = true,
        .parts = 0,
        .help = "print the version",
        .manual = "Print the program's name and version",
        .apply = take_version,
    },
};

// The column where an option's text begins in --help; longer names stand on a line of their
// own.
constexpr std::size_t kHelpTextColumn = 17;

}  // namespace

// Gives the line without a line end; whoever prints it has to add one.
std::string command_line_refusal(std::string_view what) {
  std::string line = "kestrum: ";
  line += what;
  line += kSeeHelp;
  return line;
}

// The blanks around the quotes are the caller's: `before` ends with one and `after` begins with
// one. For the text "utf8", take_encoding gets "kestrum: invalid encoding 'utf8' for --encoding:
// give cp437 or utf-8; see 'kestrum --help'".
std::string quoted_refusal(std::string_view before, std::string_view text, std::string_view after) {
  std::string what(before);
  what += '\'';
  what += escaped(text);
  what += '\'';
  what += after;
  return command_line_refusal(what);
}

// The span views an array that lives as long as the program, so it and pointers to its rows may be
// kept.
std::span<const OptionRow> option_table() {
  return kOptions;
}

// Long names must be written in full; "--hid" finds nothing. A short name is matched only as a
// whole word, so "-q=1" finds nothing either.
const OptionRow* option_named(std::string_view word, std::optional<std::string_view>& value) {
  for (const OptionRow& row : kOptions) {
    // `value` is not touched here, so the caller has to pass it in empty to tell a word without
    // '=' from one with it.
    if (word == row.name || (!row.short_name.empty() && word == row.short_name)) return &row;
    // The size is compared first, so that the character after the name exists when it is read.
    // Asking for '=' there keeps names apart that begin alike: "--hide-file=X" starts with
    // "--hide", but '-' follows, and the search goes on to its own row.
    if (word.size() > row.name.size() && word.substr(0, row.name.size()) == row.name &&
        word[row.name.size()] == '=') {
      // The value is a view into `word` and is valid only as long as the text behind it.
      // "--date=2026-12-24" gives the text from position 7; "--hide=" gives a value that is set
      // but empty, which differs from no value.
      value = word.substr(row.name.size() + 1);
      // The row is given even when its option takes no value: "--quiet=1" finds --quiet with the
      // value "1". Checking that against value_name is left to the caller.
      return &row;
    }
  }
  return nullptr;
}

// Builds each row's names first, because their width decides whether the text can start on the
// same line.
std::string option_help_lines() {
  std::string lines;
  for (const OptionRow& row : kOptions) {
    std::string names = "  ";
    if (!row.short_name.empty()) {
      names += row.short_name;
      names += ", ";
    }
    names += row.name;
    // Shows both ways to give a value, as in "--days N, --days=N". Even that shortest form is 20
    // wide with its indent, so every option with a value has its text start on the next line.
    if (!row.value_name.empty()) {
      names += ' ';
      names += row.value_name;
      names += ", ";
      names += row.name;
      names += '=';
      names += row.value_name;
    }
    lines += names;
    // A strict comparison, so at least one blank parts the names from the text. "  -q, --quiet" is
    // 13 wide and gets 4 blanks; names of exactly 17 would touch the text and take the other
    // branch.
    if (names.size() < kHelpTextColumn) {
      lines.append(kHelpTextColumn - names.size(), ' ');
    } else {
      lines += '\n';
      lines.append(kHelpTextColumn, ' ');
    }
    // Each '\n' inside the text is followed by the indent, so its later lines stand under the
    // first one.
    for (char c : row.help) {
      lines += c;
      if (c == '\n') lines.append(kHelpTextColumn, ' ');
    }
    lines += '\n';
  }
  return lines;
}

}  // namespace kestrum
