// Bulletins for another day than the clock's: --date and --yesterday give the very bytes that
// a run on that day writes, and a command line that cannot be followed touches no file.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "program/run_sequence.h"
#include "support/memory_file.h"
#include "support/memory_file_system.h"

namespace kestrum {
namespace {

// The fourth, sixth and seventh lines name the activity log, the text bulletin and the ANSI
// bulletin. board() and the checks below spell the same names out, so a name changed here must
// change there too.
const std::string kSettings =
    "Title one\r\nTitle two\r\nN\r\nACTIVITY.1\r\nE [Line 9]\r\nKESTRUM.BBS\r\nKESTRUM.SCR\r\n";
// Parentheses give sixty dashes; braces would pick the initializer-list constructor and give just
// the two characters '<' and '-'.
const std::string kSeparator(60, '-');

struct Day {
  int year, month, day;
};

// Works on the number modulo 100, so a year loses its century: 2026 gives "26" and 2100 gives
// "00". The number must not be negative. The casts are needed because a braced list refuses to
// narrow int to char.
std::string two(int n) {
  const int last = n % 100;
  return {static_cast<char>('0' + last / 10), static_cast<char>('0' + last % 10)};
}

// One call in the log, dated `date` as the board writes it.
std::string call(const std::string& time, const std::string& name, const std::string& date,
                 int minutes) {
  // The padding brings the name to 21 columns: "SLASH CALLER" has 12 characters and gets 9 blanks.
  // A longer name than 21 would wrap the unsigned subtraction and make the string constructor
  // throw. The sign-off stays within the hour of the call, "08:00" giving "08:59", whatever number
  // of minutes is logged.
  return kSeparator + "\r\n" + time + " " + name + std::string(21 - name.size(), ' ') +
         "[Line 1]  " + date + "\r\n" + "      * Bulletin 1 read\r\n" + time.substr(0, 3) +
         "59 Signed off NORMALLY   Time Logged: " + std::to_string(minutes) + "\r\n";
}

// Calls of the day in each of its three forms, and calls of the days around it and of the
// same day a year off, which no run for the day lists.
std::string log_around(const Day& d, const Day& before, const Day& after) {
  // The dates carry two-digit years, so around 2099-12-31 the day after is 01-01-00 and the
  // year-off call 12-31-00. The year-off date need not exist: 2000-02-29 gives 02-29-01.
  const std::string mm = two(d.month), dd = two(d.day), yy = two(d.year);
  return call("08:00", "DASH CALLER", mm + "-" + dd + "-" + yy, 11) +
         call("09:00", "SLASH CALLER", mm + "/" + dd + "/" + yy, 12) +
         call("10:00", "DOT CALLER", mm + "." + dd + "." + yy, 13) +
         call("11:00", "DAY BEFORE",
              two(before.month) + "-" + two(before.day) + "-" + two(before.year), 14) +
         call("12:00", "DAY AFTER", two(after.month) + "-" + two(after.day) + "-" + two(after.year),
              15) +
         call("13:00", "YEAR OFF", mm + "-" + dd + "-" + two(d.year + 1), 16);
}

// Each run gets a new board holding no bulletin and no error log, so what a test reads there
// afterwards was written by that run.
MemoryFileSystem board(const std::string& log) {
  MemoryFileSystem files;
  files.files["KESTRUM.CFG"].bytes = kSettings;
  files.files["ACTIVITY.1"].bytes = log;
  return files;
}

int run(MemoryFileSystem& files, const CalendarDate& clock, std::vector<const char*> args,
        std::string* console_out = nullptr) {
  // The arguments are taken by value because the program name goes in front of them. The array has
  // no null pointer after its last entry, unlike the one main receives, so the count alone marks
  // its end.
  args.insert(args.begin(), "kestrum");
  MemorySink out;
  int status;
  {
    // The inner block destroys the console before the sink is read, so output passed on as late as
    // its destructor is counted too.
    Console console(out, false);
    status = run_kestrum(static_cast<int>(args.size()), args.data(), clock, files, console);
  }
  if (console_out != nullptr) *console_out = out.bytes();
  return status;
}

std::string iso(const Day& d) {
  char text[16];
  // The zero padding gives the YYYY-MM-DD form that --date takes, 1980-01-01 for {1980, 1, 1};
  // with its null that is 11 of the 16 bytes.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

// The weekday counts from Sunday as 0 and goes to the reference run alone. The runs with --date
// get the clock's weekday instead, so to match they must work out the chosen day's own.
struct DayCase {
  Day day, before, after;
  int weekday;
  const char* spelt;  // the header's date line
};

// The table holds both ends of the accepted range, turns of the year, a month of 30 days and leap
// days, among them that of 2000. Neighbouring days are written out rather than computed, so that
// the expectations do not rest on date arithmetic. 1979-12-31 and 2100-01-01 lie outside the range
// and serve only as dates in the log.
const DayCase kDays[] = {
    {{1980, 1, 1}, {1979, 12, 31}, {1980, 1, 2}, 2, "Tuesday 1st January, 1980"},
    {{1999, 12, 31}, {1999, 12, 30}, {2000, 1, 1}, 5, "Friday 31st December, 1999"},
    {{2000, 1, 1}, {1999, 12, 31}, {2000, 1, 2}, 6, "Saturday 1st January, 2000"},
    {{2000, 2, 29}, {2000, 2, 28}, {2000, 3, 1}, 2, "Tuesday 29th February, 2000"},
    {{2000, 3, 1}, {2000, 2, 29}, {2000, 3, 2}, 3, "Wednesday 1st March, 2000"},
    {{2024, 2, 29}, {2024, 2, 28}, {2024, 3, 1}, 4, "Thursday 29th February, 2024"},
    {{2026, 4, 30}, {2026, 4, 29}, {2026, 5, 1}, 4, "Thursday 30th April, 2026"},
    {{2026, 12, 31}, {2026, 12, 30}, {2027, 1, 1}, 4, "Thursday 31st December, 2026"},
    {{2027, 1, 1}, {2026, 12, 31}, {2027, 1, 2}, 5, "Friday 1st January, 2027"},
    {{2099, 12, 31}, {2099, 12, 30}, {2100, 1, 1}, 4, "Thursday 31st December, 2099"},
};

TEST(DateOptionTest, AGivenDayWritesWhatARunOnThatDayWrites) {
  // This day is not in kDays, so a run that ignored --date would list another day and differ from
  // the reference.
  const CalendarDate clock{2026, 12, 22, 2};
  for (const DayCase& c : kDays) {
    const std::string log = log_around(c.day, c.before, c.after);
    MemoryFileSystem on_the_day = board(log);
    ASSERT_EQ(run(on_the_day, {c.day.year, c.day.month, c.day.day, c.weekday}, {}), 0);
    const std::string& text = on_the_day.bytes("KESTRUM.BBS");
    // The day's own calls and no other: the comparison below is not one of empty bulletins.
    EXPECT_NE(text.find(std::string("Caller Activity for ") + c.spelt), std::string::npos)
        << c.spelt;
    for (const char* name : {"DASH CALLER", "SLASH CALLER", "DOT CALLER"}) {
      EXPECT_NE(text.find(name), std::string::npos) << c.spelt << ": " << name;
    }
    for (const char* name : {"DAY BEFORE", "DAY AFTER", "YEAR OFF"}) {
      EXPECT_EQ(text.find(name), std::string::npos) << c.spelt << ": " << name;
    }

    const std::string date = iso(c.day);
    // The argument lists below hold bare pointers into this string and the one before it, so both
    // must outlive the loop over the forms.
    const std::string joined = "--date=" + date;
    // The value may stand apart or after an equals sign, and the parameter file may be left to its
    // default, named before or after the option, or named behind "--".
    const std::vector<std::vector<const char*>> forms = {{"--date", date.c_str()},
                                                         {joined.c_str()},
                                                         {"--date", date.c_str(), "KESTRUM.CFG"},
                                                         {"--date", date.c_str(), "--"},
                                                         {"KESTRUM.CFG", "--date", date.c_str()},
                                                         {joined.c_str(), "--", "KESTRUM.CFG"}};
    for (const std::vector<const char*>& args : forms) {
      MemoryFileSystem chosen = board(log);
      std::string console;
      ASSERT_EQ(run(chosen, clock, args, &console), 0) << date;
      EXPECT_EQ(chosen.bytes("KESTRUM.BBS"), text) << date;
      EXPECT_EQ(chosen.bytes("KESTRUM.SCR"), on_the_day.bytes("KESTRUM.SCR")) << date;
      // Six dots stand for the six calls of log_around(), those of other days included: the option
      // changes which calls are listed, not how many are read.
      EXPECT_EQ(console, "\nKESTRUM 1.0 Daily Caller Bulletin\n......\n\n") << date;
    }
  }
}

TEST(DateOptionTest, YesterdayIsTheDayBeforeTheClocksDay) {
  struct Case {
    CalendarDate clock;
    CalendarDate yesterday;
    Day before_it, after_it;
  };
  // The steps back cross a year, the leap days of 2024 and 2000, and one plain midnight. In each
  // row the day after is the clock's own day, so the log also holds a call that a run without the
  // option would list.
  const Case cases[] = {
      {{2025, 1, 1, 3}, {2024, 12, 31, 2}, {2024, 12, 30}, {2025, 1, 1}},
      {{2024, 3, 1, 5}, {2024, 2, 29, 4}, {2024, 2, 28}, {2024, 3, 1}},
      {{2000, 3, 1, 3}, {2000, 2, 29, 2}, {2000, 2, 28}, {2000, 3, 1}},
      {{2026, 12, 24, 4}, {2026, 12, 23, 3}, {2026, 12, 22}, {2026, 12, 24}},
  };
  for (const Case& c : cases) {
    const Day day{c.yesterday.year, c.yesterday.month, c.yesterday.day};
    const std::string log = log_around(day, c.before_it, c.after_it);
    MemoryFileSystem on_the_day = board(log);
    ASSERT_EQ(run(on_the_day, c.yesterday, {}), 0);
    // Where the option stands makes no difference, before the parameter file or after it.
    for (const std::vector<const char*>& args : {std::vector<const char*>{"--yesterday"},
                                                 {"--yesterday", "KESTRUM.CFG"},
                                                 {"KESTRUM.CFG", "--yesterday"}}) {
      MemoryFileSystem after_midnight = board(log);
      ASSERT_EQ(run(after_midnight, c.clock, args), 0);
      EXPECT_EQ(after_midnight.bytes("KESTRUM.BBS"), on_the_day.bytes("KESTRUM.BBS")) << iso(day);
      EXPECT_EQ(after_midnight.bytes("KESTRUM.SCR"), on_the_day.bytes("KESTRUM.SCR")) << iso(day);
    }
    // Two bulletins without calls would compare equal as well; finding a caller of the day rules
    // that out.
    EXPECT_NE(on_the_day.bytes("KESTRUM.BBS").find("DOT CALLER"), std::string::npos);
  }
}

TEST(DateOptionTest, TheErrorLogKeepsTheDayOfTheRun) {
  const CalendarDate clock{2025, 1, 1, 3};
  for (std::vector<const char*> args :
       {std::vector<const char*>{"--yesterday"}, {"--date", "1994-03-05"}}) {
    MemoryFileSystem files;
    files.files["KESTRUM.CFG"].bytes = kSettings;  // no activity log: status 1
    EXPECT_EQ(run(files, clock, args), 1);
    // The stamp is day, month, year of the clock's date. Taken from the chosen day it would read
    // 31-12-24 for --yesterday and 05-03-94 for the given date.
    EXPECT_EQ(files.bytes("KESTRUM.ERR"), "01-01-25\r\nCannot find logfile : ACTIVITY.1\r\n");
  }
}

// Everything the disk holds, to see that nothing was created, changed or emptied.
std::map<std::string, std::string> contents(const MemoryFileSystem& files) {
  std::map<std::string, std::string> all;
  for (const auto& [name, file] : files.files) {
    // The prefix keeps an empty file and a folder of the same name apart, since both may have no
    // bytes.
    all[name] = (file.directory ? "folder " : "file ") + file.bytes;
  }
  return all;
}

TEST(DateOptionTest, ACommandLineThatCannotBeFollowedTouchesNoFile) {
  const std::string help = "; see 'kestrum --help'\n";
  // This tail begins with the closing quote, so the rows that use it leave the quote before the
  // date open. The next one begins with a blank, and its rows close the quote themselves.
  const std::string range = "' for --date: give YYYY-MM-DD, from 1980-01-01 to 2099-12-31" + help;
  const std::string twice = " after another day option: give --date or --yesterday once" + help;
  struct Case {
    std::vector<const char*> args;
    std::string console;
    CalendarDate clock = {2026, 12, 22, 2};
  };
  // A row without a clock gets 2026-12-22. The rows at 1980-01-01 have a valid clock, but the day
  // before it, 1979-12-31, falls below the range. The refused operator name has 21 characters, one
  // over the limit.
  const Case cases[] = {
      {{"--date"}, "kestrum: option '--date' needs a date, YYYY-MM-DD" + help},
      {{"--date", "2026-02-30"}, "kestrum: invalid date '2026-02-30" + range},
      {{"--date", "26-12-24"}, "kestrum: invalid date '26-12-24" + range},
      {{"--date="}, "kestrum: option '--date=' needs a date, YYYY-MM-DD" + help},
      {{"--bogus"}, "kestrum: unknown option '--bogus'" + help},
      {{"--yesterday", "--bogus", "KESTRUM.CFG"}, "kestrum: unknown option '--bogus'" + help},
      {{"--check", "--date=2026-02-30"}, "kestrum: invalid date '2026-02-30" + range},
      {{"KESTRUM.CFG", "--bogus"}, "kestrum: unknown option '--bogus'" + help},
      {{"KESTRUM.CFG", "--check", "-x"}, "kestrum: unknown option '-x'" + help},
      {{"--date", "2024-01-01", "--yesterday"}, "kestrum: '--yesterday'" + twice},
      {{"KESTRUM.CFG", "--date=2024-01-01", "--date=2024-01-02"}, "kestrum: '--date'" + twice},
      {{"--operator", "ABCDEFGHIJKLMNOPQRSTU"},
       "kestrum: invalid name 'ABCDEFGHIJKLMNOPQRSTU' for --operator: give 1 to 20 printable "
       "ASCII characters" +
           help},
      {{"--yesterday"},
       "kestrum: --yesterday would list a day before 1980-01-01, the first a bulletin can show" +
           help,
       {1980, 1, 1, 2}},
      {{"-q", "KESTRUM.CFG", "--yesterday"},
       "kestrum: --yesterday would list a day before 1980-01-01, the first a bulletin can show" +
           help,
       {1980, 1, 1, 2}},
      // The check refuses what the run refuses, with the same line.
      {{"--check", "--yesterday"},
       "kestrum: --yesterday would list a day before 1980-01-01, the first a bulletin can show" +
           help,
       {1980, 1, 1, 2}},
      // A period of no days, of more than a leap year's, or two periods.
      {{"--days", "0"}, "kestrum: invalid number of days '0' for --days: give 1 to 366" + help},
      {{"--days=367"}, "kestrum: invalid number of days '367' for --days: give 1 to 366" + help},
      {{"--week", "KESTRUM.CFG", "--month"},
       "kestrum: '--month' after another period option: give --days, --week or --month once" +
           help},
      {{"--fold", "0"}, "kestrum: invalid number of minutes '0' for --fold: give 1 to 60" + help},
      {{"--fold=61"}, "kestrum: invalid number of minutes '61' for --fold: give 1 to 60" + help},
      {{"--days", "7", "--week"},
       "kestrum: '--week' after another period option: give --days, --week or --month once" + help},
      // The whole line is read first, whatever it asks for.
      {{"--help", "--bogus"}, "kestrum: unknown option '--bogus'" + help},
      {{"-V", "--date", "2026-02-30"}, "kestrum: invalid date '2026-02-30" + range},
      {{"KESTRUM.CFG", "--hide", "TAVO", "MERK"},
       "kestrum: 'MERK' is a second parameter file: give one, and quote a name that holds a "
       "blank, as in --hide 'TAVO MERK'" +
           help},
  };
  for (const Case& c : cases) {
    // With and without an error log: a refusal neither creates one nor adds to it.
    for (bool earlier_record : {false, true}) {
      // The log has calls of 2026-12-22 and both bulletins have old contents, so a run that went
      // ahead would show up as changed bytes.
      MemoryFileSystem files = board(log_around({2026, 12, 22}, {2026, 12, 21}, {2026, 12, 23}));
      files.files["KESTRUM.BBS"].bytes = "old text bulletin\r\n";
      files.files["KESTRUM.SCR"].bytes = "old ANSI bulletin\r\n";
      if (earlier_record) files.files["KESTRUM.ERR"].bytes = "21-12-26\r\nCannot find x\r\n";
      const auto before = contents(files);
      std::string console;
      // Status 7 is the refused command line, apart from the statuses a missing log or an
      // unwritable bulletin gives.
      EXPECT_EQ(run(files, c.clock, c.args, &console), 7) << c.console;
      // The message stands alone: a refusal comes without the banner that opens the console output
      // of an accepted run.
      EXPECT_EQ(console, c.console);
      EXPECT_EQ(contents(files), before) << c.console;
    }
  }
}

}  // namespace
}  // namespace kestrum
