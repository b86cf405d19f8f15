/*
 * Pins down what parse_command_line makes of an argument list, from the choice of action to the
 * exact wording of a refusal. The tests are mostly tables: a row holds the arguments as typed
 * after the program name, parse turns them into a RunOptions, and a loop compares its fields with
 * the row. A line that is taken leaves the complaint empty; one that is refused has the action
 * kRefuse and a complaint compared to the last character. Those texts are put together from shared
 * pieces, so a change of wording in the parser has to be matched here. The tests share no state,
 * and their order does not matter.
 */
#include "run/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace kestrum {
namespace {

// Takes the vector by value, so that putting the program's name in front leaves the caller's table
// as it was. Unlike the argv of main, the array has no null pointer after its last element, so the
// parser has to stop by argc. The vector is gone when this returns, but its elements point to
// string literals, which last as long as the program, so a parameter_file that points at one stays
// good.
RunOptions parse(std::vector<const char*> args) {
  args.insert(args.begin(), "kestrum");
  return parse_command_line(static_cast<int>(args.size()), args.data());
}

// One line that must be taken. An empty string and nullptr differ in parameter_file: the argument
// "" names a file with an empty name, while no argument at all leaves the pointer null.
struct Accepted {
  std::vector<const char*> args;
  RunOptions::Action action;
  RunOptions::Day day;
  const char* parameter_file;  // nullptr for none
};

// Options count before and after the file name until "--" ends them; what follows is a file name
// even when it looks like an option, so {"--", "--"} names the file "--". A lone "-" is a file
// name too, and does not end the options: {"-", "--yesterday"} still lists yesterday.
TEST(CommandLineTest, OptionsStandAnywhereBeforeTheDoubleHyphen) {
  using Action = RunOptions::Action;
  using Day = RunOptions::Day;
  // Where several actions are asked for, --help and --version outrank --check in the rows that mix
  // them, and between those two the first one given wins: {"--help", "--version"} is kHelp and
  // {"-V", "-h"} is kVersion. The day and the parameter file are still filled in beside such an
  // action. Repeating --check is harmless, unlike repeating --yesterday, which is refused further
  // down.
  const Accepted cases[] = {
      {{}, Action::kRun, Day::kToday, nullptr},
      {{"BOARD.CFG"}, Action::kRun, Day::kToday, "BOARD.CFG"},
      {{""}, Action::kRun, Day::kToday, ""},
      {{"BOARD.CFG", "--yesterday"}, Action::kRun, Day::kYesterday, "BOARD.CFG"},
      {{"B.CFG", "--date", "2026-12-24"}, Action::kRun, Day::kGiven, "B.CFG"},
      {{"B.CFG", "--date=2026-12-24"}, Action::kRun, Day::kGiven, "B.CFG"},
      {{"B.CFG", "--check"}, Action::kCheck, Day::kToday, "B.CFG"},
      {{"--", "--yesterday"}, Action::kRun, Day::kToday, "--yesterday"},
      {{"--check", "--", "-odd.cfg"}, Action::kCheck, Day::kToday, "-odd.cfg"},
      {{"-", "--yesterday"}, Action::kRun, Day::kYesterday, "-"},
      {{"-"}, Action::kRun, Day::kToday, "-"},
      {{"--"}, Action::kRun, Day::kToday, nullptr},
      {{"--", "-odd.cfg"}, Action::kRun, Day::kToday, "-odd.cfg"},
      {{"--", "--"}, Action::kRun, Day::kToday, "--"},
      {{"./-odd.cfg"}, Action::kRun, Day::kToday, "./-odd.cfg"},
      {{"--yesterday"}, Action::kRun, Day::kYesterday, nullptr},
      {{"--yesterday", "B.CFG"}, Action::kRun, Day::kYesterday, "B.CFG"},
      {{"--date", "2026-12-24", "B.CFG"}, Action::kRun, Day::kGiven, "B.CFG"},
      {{"--date=2026-12-24", "--", "B.CFG"}, Action::kRun, Day::kGiven, "B.CFG"},
      {{"--check"}, Action::kCheck, Day::kToday, nullptr},
      {{"--check", "B.CFG"}, Action::kCheck, Day::kToday, "B.CFG"},
      {{"--help", "--check"}, Action::kHelp, Day::kToday, nullptr},
      {{"--help", "--version"}, Action::kHelp, Day::kToday, nullptr},
      {{"-V", "-h"}, Action::kVersion, Day::kToday, nullptr},
      {{"--check", "--check"}, Action::kCheck, Day::kToday, nullptr},
      {{"-h"}, Action::kHelp, Day::kToday, nullptr},
      {{"--version"}, Action::kVersion, Day::kToday, nullptr},
      {{"-V", "B.CFG"}, Action::kVersion, Day::kToday, "B.CFG"},
      {{"--check", "--help"}, Action::kHelp, Day::kToday, nullptr},
      {{"B.CFG", "--help", "--yesterday"}, Action::kHelp, Day::kYesterday, "B.CFG"},
      {{"B.CFG", "-V"}, Action::kVersion, Day::kToday, "B.CFG"},
      {{"--yesterday", "-q", "B.CFG", "--quiet"}, Action::kRun, Day::kYesterday, "B.CFG"},
      {{"--operator", "SYSOP", "B.CFG"}, Action::kRun, Day::kToday, "B.CFG"},
  };
  for (const Accepted& c : cases) {
    // The arguments joined by blanks, so that a failed check tells which row it came from.
    std::string shown;
    for (const char* arg : c.args) shown += std::string(" ") + arg;
    RunOptions line = parse(c.args);
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.day, c.day) << shown;
    if (c.parameter_file == nullptr) {
      EXPECT_EQ(line.parameter_file, nullptr) << shown;
    } else {
      // ASSERT leaves the whole test at once, so a null pointer here also ends the rows that
      // follow; the EXPECT checks let the loop go on.
      ASSERT_NE(line.parameter_file, nullptr) << shown;
      EXPECT_STREQ(line.parameter_file, c.parameter_file) << shown;
    }
    EXPECT_EQ(line.complaint, "") << shown;
  }
}

// --operator takes the next argument as its value whatever it looks like: {"--operator", "-q"}
// names the operator "-q" and leaves quiet off. Given twice, the last name wins, where a second
// day or period option would be refused.
TEST(CommandLineTest, QuietAndTheOperatorsNameAreTakenAnywhere) {
  struct Case {
    std::vector<const char*> args;
    bool quiet;
    std::string_view operator_name;
  };
  // The row with "TAVO MERK" spells the default out, so a change of kDefaultOperatorName fails
  // here rather than passing unseen. The names taken reach the limits of the rule: a single blank,
  // "!" and "~" at the ends of the visible ASCII characters, and A to T, which is exactly 20
  // characters.
  const Case cases[] = {
      {{}, false, kDefaultOperatorName},
      {{"B.CFG"}, false, "TAVO MERK"},
      {{"-q"}, true, kDefaultOperatorName},
      {{"B.CFG", "--quiet"}, true, kDefaultOperatorName},
      {{"--", "-q"}, false, kDefaultOperatorName},
      {{"--operator", "JO"}, false, "JO"},
      {{"B.CFG", "--operator=ANNA LEE", "-q"}, true, "ANNA LEE"},
      {{"--operator", "-q"}, false, "-q"},
      {{"--operator", " "}, false, " "},
      {{"--operator", "ABCDEFGHIJKLMNOPQRST"}, false, "ABCDEFGHIJKLMNOPQRST"},
      {{"--operator", "!~"}, false, "!~"},
      {{"--operator=FIRST", "--operator", "LAST"}, false, "LAST"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const char* arg : c.args) shown += std::string(" ") + arg;
    RunOptions line = parse(c.args);
    // The complaint is printed with the failure, since it tells why a line meant to be taken was
    // refused.
    EXPECT_EQ(line.action, RunOptions::Action::kRun) << shown << ": " << line.complaint;
    EXPECT_EQ(line.quiet, c.quiet) << shown;
    EXPECT_EQ(line.operator_name, c.operator_name) << shown;
  }
}

// The weekday is worked out from the date, counting from Sunday as 0: 2000-01-09 was a Sunday and
// 1994-03-05 a Saturday, so the two dates cover both ends of the range 0 to 6.
TEST(CommandLineTest, TheGivenDayCarriesItsWeekday) {
  RunOptions line = parse({"--date", "2000-01-09"});
  EXPECT_EQ(line.given_day.year, 2000);
  EXPECT_EQ(line.given_day.month, 1);
  EXPECT_EQ(line.given_day.day, 9);
  EXPECT_EQ(line.given_day.weekday, 0);
  line = parse({"--date=1994-03-05"});
  EXPECT_EQ(line.given_day.weekday, 6);
}

// The complaint names the first fault met from left to right: {"B.CFG", "more", "-x"} is refused
// for "more", not for the unknown option after it. Bytes that would not show on a terminal are
// expected written out, as "<ESC>" or "<C3>".
TEST(CommandLineTest, BadFormsAreRefusedWithOneLineThatNamesThem) {
  const std::string help = "; see 'kestrum --help'";
  // Begins with the quote that closes the value, so a row adds the opening words and the bad date:
  // "kestrum: invalid date '2026-02-30" and this make the full line. The pieces for --operator
  // here and for --days below work the same way.
  const std::string range = "' for --date: give YYYY-MM-DD, from 1980-01-01 to 2099-12-31" + help;
  const std::string twice = " after another day option: give --date or --yesterday once" + help;
  const std::string name = "' for --operator: give 1 to 20 printable ASCII characters" + help;
  // The hint about quoting is there because a name with a blank, left unquoted, falls into two
  // arguments. In {"B.CFG", "--hide", "TAVO", "MERK"} the option takes TAVO, and MERK becomes a
  // second file name.
  const std::string second =
      " is a second parameter file: give one, and quote a name that holds a blank, as in "
      "--hide 'TAVO MERK'" +
      help;
  struct Refused {
    std::vector<const char*> args;
    std::string complaint;
  };
  // The dates probe one rule at a time: 2025-02-29 is no leap day, 1979-12-31 and 2100-01-01 lie
  // one day outside the range, and "2026-12-24x" shows that the whole value must be the date.
  // {"--date", "--yesterday"} is a bad date and not a missing one, since the option takes the next
  // argument unseen. A missing value is reported with the option as typed, so "--date=" keeps its
  // equals sign.
  const Refused cases[] = {
      {{"--date"}, "kestrum: option '--date' needs a date, YYYY-MM-DD" + help},
      {{"--date="}, "kestrum: option '--date=' needs a date, YYYY-MM-DD" + help},
      {{"--date", "2026-02-30"}, "kestrum: invalid date '2026-02-30" + range},
      {{"--date", "26-12-24"}, "kestrum: invalid date '26-12-24" + range},
      {{"--date=2026-13-01"}, "kestrum: invalid date '2026-13-01" + range},
      {{"--date", "2026-12-24x"}, "kestrum: invalid date '2026-12-24x" + range},
      {{"--date", "2026-1-24"}, "kestrum: invalid date '2026-1-24" + range},
      {{"--date", "2026-12-00"}, "kestrum: invalid date '2026-12-00" + range},
      // Only a hyphen stands between the fields, in either place.
      {{"--date", "2026/12-24"}, "kestrum: invalid date '2026/12-24" + range},
      {{"--date", "2026-12.24"}, "kestrum: invalid date '2026-12.24" + range},
      {{"--date=2026012-24"}, "kestrum: invalid date '2026012-24" + range},
      {{"--date=2026-12024"}, "kestrum: invalid date '2026-12024" + range},
      {{"--date", "1979-12-31"}, "kestrum: invalid date '1979-12-31" + range},
      {{"--date", "2100-01-01"}, "kestrum: invalid date '2100-01-01" + range},
      {{"--date", "2025-02-29"}, "kestrum: invalid date '2025-02-29" + range},
      {{"--date", "+026-12-24"}, "kestrum: invalid date '+026-12-24" + range},
      {{"--date", "--yesterday"}, "kestrum: invalid date '--yesterday" + range},
      {{"--bogus"}, "kestrum: unknown option '--bogus'" + help},
      {{"-x", "B.CFG"}, "kestrum: unknown option '-x'" + help},
      {{"-odd.cfg"}, "kestrum: unknown option '-odd.cfg'" + help},
      {{"--check", "--yesterday", "--Date=2026-12-24"},
       "kestrum: unknown option '--Date=2026-12-24'" + help},
      {{"--bogus", "--help"}, "kestrum: unknown option '--bogus'" + help},
      {{"B.CFG", "--bogus"}, "kestrum: unknown option '--bogus'" + help},
      // The whole line is read before anything is done: --help and --version refuse too.
      {{"--help", "--bogus"}, "kestrum: unknown option '--bogus'" + help},
      {{"B.CFG", "--version", "-x"}, "kestrum: unknown option '-x'" + help},
      {{"-V", "--date=2026-02-30"}, "kestrum: invalid date '2026-02-30" + range},
      {{"--help", "--yesterday", "--yesterday"}, "kestrum: '--yesterday'" + twice},
      // Unquoted, a name with a blank is two arguments: the second is not ignored.
      {{"B.CFG", "more", "-x"}, "kestrum: 'more'" + second},
      {{"--hide", "TAVO", "MERK", "B.CFG"}, "kestrum: 'B.CFG'" + second},
      {{"B.CFG", "--hide", "TAVO", "MERK"}, "kestrum: 'MERK'" + second},
      {{"B.CFG", "--", "--yesterday"}, "kestrum: '--yesterday'" + second},
      {{"-h", "B.CFG", ""}, "kestrum: ''" + second},
      {{"B.CFG", "\x1b[2J"}, "kestrum: '<ESC>[2J'" + second},
      // Nothing of the command line reaches the terminal unescaped.
      {{"--\x1b]0;x\x07"}, "kestrum: unknown option '--<ESC>]0;x<07>'" + help},
      {{"--date", "\x1b[31m"}, "kestrum: invalid date '<ESC>[31m" + range},
      {{"B.CFG", "--check", "--yesterdays"}, "kestrum: unknown option '--yesterdays'" + help},
      {{"--quiet=yes"}, "kestrum: option '--quiet' takes no value" + help},
      {{"--yesterday=2026-12-24"}, "kestrum: option '--yesterday' takes no value" + help},
      {{"--date", "2024-01-01", "--yesterday"}, "kestrum: '--yesterday'" + twice},
      {{"--yesterday", "B.CFG", "--date=2024-01-01"}, "kestrum: '--date'" + twice},
      {{"--date=2024-01-01", "--date", "2024-01-02"}, "kestrum: '--date'" + twice},
      {{"--yesterday", "--yesterday"}, "kestrum: '--yesterday'" + twice},
      {{"--operator"}, "kestrum: option '--operator' needs a name" + help},
      {{"--operator="}, "kestrum: option '--operator=' needs a name" + help},
      {{"--operator", ""}, "kestrum: option '--operator' needs a name" + help},
      {{"--operator", "ABCDEFGHIJKLMNOPQRSTU"},
       "kestrum: invalid name 'ABCDEFGHIJKLMNOPQRSTU" + name},
      {{"--operator", "TAB\tNAME"}, "kestrum: invalid name 'TAB<TAB>NAME" + name},
      {{"--operator=\x7f"}, "kestrum: invalid name '<DEL>" + name},
      {{"--operator=A\x1b[2J"}, "kestrum: invalid name 'A<ESC>[2J" + name},
      {{"B.CFG", "--operator=\xc3\x89MILE"}, "kestrum: invalid name '<C3><89>MILE" + name},
  };
  for (const Refused& c : cases) {
    RunOptions line = parse(c.args);
    // The complaint expected stands for the row in the message, as the arguments may hold control
    // bytes.
    EXPECT_EQ(line.action, RunOptions::Action::kRefuse) << c.complaint;
    EXPECT_EQ(line.complaint, c.complaint);
    // A complaint is one line and carries no line end of its own, not even at its end.
    EXPECT_EQ(line.complaint.find('\n'), std::string::npos);
  }
}

// Seven options and a file name give three names and two files. Trailing blanks are dropped, so
// "test user  " is kept as "test user", and "tavo merk" adds nothing because it matches "TAVO
// MERK" but for case; a repeat is no error. The names and the files keep the order in which they
// were given.
TEST(CommandLineTest, NamesToHideAndHideFilesGatherInTheirOrder) {
  RunOptions line = parse({"--hide", "TAVO MERK", "--hide-file", "A.TXT", "--hide=test user  ",
                           "--hide-file=B.TXT", "--hide", "tavo merk", "--hide", "-x", "B.CFG"});
  EXPECT_EQ(line.action, RunOptions::Action::kRun);
  // Must stop the test on a wrong count, since the lines below ask for names by index.
  ASSERT_EQ(line.hidden_names.size(), 3u);
  EXPECT_EQ(line.hidden_names.name(0), "TAVO MERK");
  EXPECT_EQ(line.hidden_names.name(1), "test user");
  EXPECT_EQ(line.hidden_names.name(2), "-x");  // the value of an option, as in getopt
  EXPECT_EQ(line.hide_files, (std::vector<std::string>{"A.TXT", "B.TXT"}));
  EXPECT_STREQ(line.parameter_file, "B.CFG");
  EXPECT_EQ(parse({}).hidden_names.size(), 0u);
  EXPECT_EQ(parse({"B.CFG", "--json=pub/day.json"}).json_file, "pub/day.json");
  EXPECT_EQ(parse({}).json_file, "");
}

// An empty value and a blank one are refused in different words: "" counts as no value for the
// option, while "   " is a value that turns out to hold no name. Option names must match in full,
// so --hidden and --hide-files are unknown rather than read as --hide and --hide-file. A second
// --json is refused even though the options that set a name or an encoding let the last one win.
TEST(CommandLineTest, ABadNameToHideIsRefused) {
  const std::string help = "; see 'kestrum --help'";
  struct Refused {
    std::vector<const char*> args;
    std::string complaint;
  };
  const Refused cases[] = {
      {{"--hide"}, "kestrum: option '--hide' needs a name" + help},
      {{"--hide="}, "kestrum: option '--hide=' needs a name" + help},
      {{"--hide", ""}, "kestrum: option '--hide' needs a name" + help},
      {{"--hide", "   "}, "kestrum: --hide: needs a name" + help},
      {{"--hide-file"}, "kestrum: option '--hide-file' needs a file" + help},
      {{"--hide-file="}, "kestrum: option '--hide-file=' needs a file" + help},
      {{"--hide", "ABCDEFGHIJKLMNOPQRSTU"},
       "kestrum: --hide 'ABCDEFGHIJKLMNOPQRSTU': a name longer than the 20 characters of the "
       "name column" +
           help},
      // The name is not echoed: its control byte would reach the terminal.
      {{"--hide=TAVO\x1b[2JMERK"}, "kestrum: --hide: a name that holds a control byte" + help},
      {{"--hidden", "X"}, "kestrum: unknown option '--hidden'" + help},
      {{"--json"}, "kestrum: option '--json' needs a file" + help},
      {{"--json", "A.JSON", "--json=B.JSON"},
       "kestrum: option '--json' given twice: give one file" + help},
      {{"--hide-files=X"}, "kestrum: unknown option '--hide-files=X'" + help},
  };
  for (const Refused& c : cases) {
    RunOptions line = parse(c.args);
    EXPECT_EQ(line.action, RunOptions::Action::kRefuse) << c.complaint;
    EXPECT_EQ(line.complaint, c.complaint);
  }
}

// The last --encoding wins, so asking for utf-8 and then cp437 gives cp437. The two names are
// taken only as spelled: "UTF8" is refused, with the value quoted back.
TEST(CommandLineTest, TheEncodingIsCp437UnlessUtf8IsAsked) {
  using Encoding = RunOptions::Encoding;
  const std::string help = "; see 'kestrum --help'";
  struct Case {
    std::vector<const char*> args;
    Encoding encoding;
    std::string complaint;  // empty when taken
  };
  const Case cases[] = {
      {{}, Encoding::kCp437, ""},
      {{"B.CFG", "--encoding", "utf-8"}, Encoding::kUtf8, ""},
      {{"--encoding=utf-8", "B.CFG"}, Encoding::kUtf8, ""},
      {{"--encoding", "cp437"}, Encoding::kCp437, ""},
      {{"--encoding=utf-8", "--encoding=cp437"}, Encoding::kCp437, ""},
      {{"--", "--encoding=utf-8"}, Encoding::kCp437, ""},
      {{"--encoding"},
       Encoding::kCp437,
       "kestrum: option '--encoding' needs cp437 or utf-8" + help},
      {{"--encoding", "UTF8"},
       Encoding::kCp437,
       "kestrum: invalid encoding 'UTF8' for --encoding: give cp437 or utf-8" + help},
      {{"--encoding=latin1"},
       Encoding::kCp437,
       "kestrum: invalid encoding 'latin1' for --encoding: give cp437 or utf-8" + help},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const char* arg : c.args) shown += std::string(" ") + arg;
    const RunOptions line = parse(c.args);
    EXPECT_EQ(line.complaint, c.complaint) << shown;
    // A refused row is checked by its complaint alone; its encoding column is not compared.
    if (c.complaint.empty()) {
      EXPECT_EQ(line.encoding, c.encoding) << shown;
    }
  }
}

// The period and the day are chosen apart from each other, so --yesterday or --date goes with
// --week or --month. The number of days is filled in for --days and stays 0 for the others. The
// number is read as decimal whatever its leading zeros: "030" is 30 and not the 24 it would be in
// octal.
TEST(CommandLineTest, OnePeriodOptionWithTheDaysItCounts) {
  struct Case {
    std::vector<const char*> args;
    RunOptions::Period period;
    int days;
    RunOptions::Day day;
  };
  using P = RunOptions::Period;
  using D = RunOptions::Day;
  const Case cases[] = {
      {{}, P::kNone, 0, D::kToday},
      {{"--week"}, P::kWeek, 0, D::kToday},
      {{"--yesterday", "--week", "WEEKLY.CFG"}, P::kWeek, 0, D::kYesterday},
      {{"WEEKLY.CFG", "--month", "--date=2026-12-24"}, P::kMonth, 0, D::kGiven},
      {{"--days", "1"}, P::kDays, 1, D::kToday},
      {{"--days=366"}, P::kDays, 366, D::kToday},
      {{"--days", "030"}, P::kDays, 30, D::kToday},
      {{"--", "--week"}, P::kNone, 0, D::kToday},
  };
  // The rows take in both ends of the range, 1 and 366; the values just outside it are refused in
  // the next test.
  for (const Case& c : cases) {
    const RunOptions line = parse(c.args);
    EXPECT_EQ(line.action, RunOptions::Action::kRun);
    EXPECT_EQ(line.period, c.period);
    EXPECT_EQ(line.period_days, c.days);
    EXPECT_EQ(line.day, c.day);
  }
}

// A number must be digits from its first character to its last: " 7" and "7x" are refused, though
// a function such as strtol would read 7 from both. "-1" is taken as the value of --days and then
// refused, not read as an option.
TEST(CommandLineTest, BadPeriodsAreRefused) {
  const std::string help = "; see 'kestrum --help'";
  const std::string days = "' for --days: give 1 to 366" + help;
  const std::string twice =
      " after another period option: give --days, --week or --month once" + help;
  struct Refused {
    std::vector<const char*> args;
    std::string complaint;
  };
  // A second period option is refused even when it repeats the first, as in {"--week", "--week"}.
  // The complaint names the later one without its value: "--days=8" after "--days=7" is reported
  // as '--days'.
  const Refused cases[] = {
      {{"--days", "0"}, "kestrum: invalid number of days '0" + days},
      {{"--days", "367"}, "kestrum: invalid number of days '367" + days},
      {{"--days=1000"}, "kestrum: invalid number of days '1000" + days},
      {{"--days", "-1"}, "kestrum: invalid number of days '-1" + days},
      {{"--days", "7x"}, "kestrum: invalid number of days '7x" + days},
      {{"--days", " 7"}, "kestrum: invalid number of days ' 7" + days},
      {{"--days"}, "kestrum: option '--days' needs a number of days, 1 to 366" + help},
      {{"--week=1"}, "kestrum: option '--week' takes no value" + help},
      {{"--week", "--month"}, "kestrum: '--month'" + twice},
      {{"--month", "--days", "7"}, "kestrum: '--days'" + twice},
      {{"--week", "--week"}, "kestrum: '--week'" + twice},
      {{"--days=7", "B.CFG", "--days=8"}, "kestrum: '--days'" + twice},
  };
  for (const Refused& c : cases) {
    const RunOptions line = parse(c.args);
    EXPECT_EQ(line.action, RunOptions::Action::kRefuse) << c.complaint;
    EXPECT_EQ(line.complaint, c.complaint);
  }
}

// Zero means that no folding was asked for, which is why "0" is refused as a value: a run could
// not tell the two apart. Leading zeros are allowed, so "05" is 5, and the option goes together
// with a period.
TEST(CommandLineTest, FoldTakesOneToSixtyMinutes) {
  EXPECT_EQ(parse({}).fold_minutes, 0);
  EXPECT_EQ(parse({"--fold", "1"}).fold_minutes, 1);
  EXPECT_EQ(parse({"B.CFG", "--fold=60"}).fold_minutes, 60);
  EXPECT_EQ(parse({"--fold", "05", "--week"}).fold_minutes, 5);
  const std::string help = "; see 'kestrum --help'";
  // 0 and 61 lie just outside the range; the other values try three digits, a sign, a trailing
  // letter and a leading blank.
  for (const char* bad : {"0", "61", "100", "-5", "5m", " 5"}) {
    const RunOptions line = parse({"--fold", bad});
    EXPECT_EQ(line.action, RunOptions::Action::kRefuse) << bad;
    // The std::string at the front is needed, as a literal and a char pointer cannot be added to
    // each other.
    EXPECT_EQ(line.complaint, std::string("kestrum: invalid number of minutes '") + bad +
                                  "' for --fold: give 1 to 60" + help);
  }
  EXPECT_EQ(parse({"--fold"}).complaint,
            "kestrum: option '--fold' needs a number of minutes, 1 to 60" + help);
}

}  // namespace
}  // namespace kestrum
