#include "run/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace kestrum {
namespace {

CommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "kestrum");
  return parse_command_line(static_cast<int>(args.size()), args.data());
}

struct Accepted {
  std::vector<const char*> args;
  CommandLine::Action action;
  CommandLine::Day day;
  const char* parameter_file;  // nullptr for none
};

TEST(CommandLineTest, OptionsComeBeforeTheParameterFile) {
  using A = CommandLine::Action;
  using D = CommandLine::Day;
  const Accepted cases[] = {
      {{}, A::kRun, D::kToday, nullptr},
      {{"BOARD.CFG"}, A::kRun, D::kToday, "BOARD.CFG"},
      {{""}, A::kRun, D::kToday, ""},
      {{"BOARD.CFG", "more", "--bogus"}, A::kRun, D::kToday, "BOARD.CFG"},
      {{"-"}, A::kRun, D::kToday, "-"},
      {{"--"}, A::kRun, D::kToday, nullptr},
      {{"--", "-odd.cfg"}, A::kRun, D::kToday, "-odd.cfg"},
      {{"--", "--"}, A::kRun, D::kToday, "--"},
      {{"./-odd.cfg"}, A::kRun, D::kToday, "./-odd.cfg"},
      {{"--yesterday"}, A::kRun, D::kYesterday, nullptr},
      {{"--yesterday", "B.CFG"}, A::kRun, D::kYesterday, "B.CFG"},
      {{"--date", "2026-12-24", "B.CFG"}, A::kRun, D::kGiven, "B.CFG"},
      {{"--date=2026-12-24", "--", "B.CFG"}, A::kRun, D::kGiven, "B.CFG"},
      {{"--date=2026-12-24", "--yesterday"}, A::kRun, D::kYesterday, nullptr},
      {{"--check"}, A::kCheck, D::kToday, nullptr},
      {{"--check", "B.CFG"}, A::kCheck, D::kToday, "B.CFG"},
      {{"--help", "--bogus"}, A::kHelp, D::kToday, nullptr},
      {{"-h"}, A::kHelp, D::kToday, nullptr},
      {{"--version"}, A::kVersion, D::kToday, nullptr},
      {{"-V", "B.CFG"}, A::kVersion, D::kToday, nullptr},
      {{"--check", "--help"}, A::kHelp, D::kToday, nullptr},
  };
  for (const Accepted& c : cases) {
    std::string shown;
    for (const char* arg : c.args) shown += std::string(" ") + arg;
    CommandLine line = parse(c.args);
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.day, c.day) << shown;
    if (c.parameter_file == nullptr) {
      EXPECT_EQ(line.parameter_file, nullptr) << shown;
    } else {
      ASSERT_NE(line.parameter_file, nullptr) << shown;
      EXPECT_STREQ(line.parameter_file, c.parameter_file) << shown;
    }
    EXPECT_EQ(line.complaint, "") << shown;
  }
}

TEST(CommandLineTest, TheGivenDayCarriesItsWeekday) {
  CommandLine line = parse({"--date", "2000-01-09"});
  EXPECT_EQ(line.given_day.year, 2000);
  EXPECT_EQ(line.given_day.month, 1);
  EXPECT_EQ(line.given_day.day, 9);
  EXPECT_EQ(line.given_day.weekday, 0);
  line = parse({"--date=1994-03-05"});
  EXPECT_EQ(line.given_day.weekday, 6);
}

TEST(CommandLineTest, BadFormsAreRefusedWithOneLineThatNamesThem) {
  const std::string help = "; see 'kestrum --help'";
  const std::string range = "' for --date: give YYYY-MM-DD, from 1980-01-01 to 2099-12-31" + help;
  struct Refused {
    std::vector<const char*> args;
    std::string complaint;
  };
  const Refused cases[] = {
      {{"--date"}, "kestrum: option '--date' needs a date, YYYY-MM-DD" + help},
      {{"--date="}, "kestrum: option '--date=' needs a date, YYYY-MM-DD" + help},
      {{"--date", "2026-02-30"}, "kestrum: invalid date '2026-02-30" + range},
      {{"--date", "26-12-24"}, "kestrum: invalid date '26-12-24" + range},
      {{"--date=2026-13-01"}, "kestrum: invalid date '2026-13-01" + range},
      {{"--date", "2026-12-24x"}, "kestrum: invalid date '2026-12-24x" + range},
      {{"--date", "2026-1-24"}, "kestrum: invalid date '2026-1-24" + range},
      {{"--date", "2026-12-00"}, "kestrum: invalid date '2026-12-00" + range},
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
  };
  for (const Refused& c : cases) {
    CommandLine line = parse(c.args);
    EXPECT_EQ(line.action, CommandLine::Action::kRefuse) << c.complaint;
    EXPECT_EQ(line.complaint, c.complaint);
    EXPECT_EQ(line.complaint.find('\n'), std::string::npos);
  }
}

TEST(CalendarTest, WeekdaysOfKnownDays) {
  struct Day {
    int year, month, day, weekday;
  };
  const Day days[] = {
      {1980, 1, 1, 2},   {1994, 3, 5, 6},   {1999, 12, 31, 5}, {2000, 1, 1, 6},
      {2000, 1, 9, 0},   {2000, 2, 29, 2},  {2000, 3, 1, 3},   {2024, 2, 29, 4},
      {2026, 12, 24, 4}, {2099, 12, 31, 4}, {2100, 1, 1, 5},   {1970, 1, 1, 4},
  };
  for (const Day& d : days) {
    EXPECT_EQ(weekday_of(d.year, d.month, d.day), d.weekday)
        << d.year << "-" << d.month << "-" << d.day;
  }
}

TEST(CalendarTest, EveryDayOfTheRangeFollowsTheDayBefore) {
  // Walking back from the last day to the first meets every date once, each a weekday on.
  CalendarDate date = *parse_date("2099-12-31");
  int count = 1;
  while (!(date.year == 1980 && date.month == 1 && date.day == 1)) {
    CalendarDate before = day_before(date);
    ASSERT_EQ((before.weekday + 1) % 7, date.weekday);
    ASSERT_GE(before.day, 1);
    ASSERT_LE(before.day, days_in_month(before.year, before.month));
    char text[11];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", before.year, before.month, before.day);
    std::optional<CalendarDate> parsed = parse_date(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    ASSERT_EQ(parsed->weekday, before.weekday) << text;
    date = before;
    ++count;
  }
  // 120 years, 30 of them leap years (2000 among them).
  EXPECT_EQ(count, 120 * 365 + 30);
}

TEST(CalendarTest, TheDayBeforeCrossesMonthYearAndLeapDay) {
  struct Step {
    CalendarDate from;
    CalendarDate before;
  };
  const Step steps[] = {
      {{2025, 1, 1, 3}, {2024, 12, 31, 2}},   {{2024, 3, 1, 5}, {2024, 2, 29, 4}},
      {{2023, 3, 1, 3}, {2023, 2, 28, 2}},    {{2000, 3, 1, 3}, {2000, 2, 29, 2}},
      {{2000, 1, 1, 6}, {1999, 12, 31, 5}},   {{2026, 5, 1, 5}, {2026, 4, 30, 4}},
      {{2026, 12, 24, 4}, {2026, 12, 23, 3}},
  };
  for (const Step& s : steps) {
    CalendarDate got = day_before(s.from);
    EXPECT_EQ(got.year, s.before.year);
    EXPECT_EQ(got.month, s.before.month);
    EXPECT_EQ(got.day, s.before.day);
    EXPECT_EQ(got.weekday, s.before.weekday);
  }
}

}  // namespace
}  // namespace kestrum
