/*
 * Checks the opening block of the bulletins byte for byte, along with the word tables and the date
 * text it is made from. The header tests write into a CapturedBulletins and compare its two texts
 * with lines built from the support constants. The table and date tests call table_word and
 * date_text directly. The expected blanks around a centred text are half of the spare columns,
 * rounded down, less one before it and the rest after it.
 */
#include "render/bulletin_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/render_test_support.h"

namespace kestrum {
namespace {

using namespace testing;

// Goes through compute_today, so the tests hand over a TodayDate built by the program's own code.
TodayDate date_of(int year, int month, int day, int weekday) {
  return compute_today({year, month, day, weekday});
}

TEST(BulletinHeaderTest, WednesdayFourteenthOfDecember1994) {
  CapturedBulletins out;
  write_bulletin_header(out.pair(), {"The Harbour Light BBS", "Node 1 of 2"},
                        date_of(1994, 12, 14, 3));

  // The two corners and 73 rules make the full 75 columns.
  const std::string top = kTopLeft + rep(kDoubleRule, 73) + kTopRight;
  const std::string date = "Caller Activity for Wednesday 14th December, 1994";
  const std::string banner = "KESTRUM 1.0 Daily Caller Bulletin";
  const std::string grid_opening = rule_line(kLeftTee, all_junctions(kDownTee), kRightTee);
  const std::string heading_rule = rule_line(kLeftTee, all_junctions(kCross), kRightTee);
  const char* labels[] = {
      "Logon", "Logoff", "Name                ", "Time", "Msg", "Upl", "Dnl", "Bul", "Que", "News",
      "Mail",  "Stat"};
  std::string text_heading = kBar;
  std::string ansi_heading = kBar;
  for (const char* label : labels) {
    text_heading += label + kBar;
    // Green before the label and red before the bar add 10 bytes for each of the 12 columns, 120
    // in the whole row.
    ansi_heading += kGreen + label + kRed + kBar;
  }

  // Titles of 21 and 11 characters, the 49-character date and the 33-character banner.
  const std::vector<std::string> text = {
      "\x0c",
      "",
      top,
      kBar + blanks(25) + "The Harbour Light BBS" + blanks(27) + kBar,
      kBar + blanks(30) + "Node 1 of 2" + blanks(32) + kBar,
      kBar + blanks(11) + date + blanks(13) + kBar,
      kBar + blanks(19) + banner + blanks(21) + kBar,
      grid_opening,
      text_heading,
      heading_rule,
  };
  const std::vector<std::string> ansi = {
      kClearScreen,
      "",
      kBrightRed + top,
      kBar + kCyan + blanks(25) + "The Harbour Light BBS" + blanks(27) + kRed + kBar,
      kBar + kGreen + blanks(30) + "Node 1 of 2" + blanks(32) + kRed + kBar,
      kBar + kYellow + blanks(11) + date + blanks(13) + kRed + kBar,
      kBar + kYellow + blanks(19) + banner + blanks(21) + kRed + kBar,
      grid_opening,
      ansi_heading,
      heading_rule,
  };

  EXPECT_EQ(out.text(), joined(text));
  EXPECT_EQ(out.ansi(), joined(ansi));
  EXPECT_EQ(out.text().size(), 621u);
  EXPECT_EQ(out.ansi().size(), 793u);
  EXPECT_EQ(out.text().substr(0, 5), "\x0c\r\n\r\n");
  EXPECT_EQ(out.ansi().substr(0, 18), "\x1b[2J\r\n\r\n\x1b[0;1;31m\xd5");
}

TEST(BulletinHeaderTest, SizeDoesNotDependOnTitlesOrDate) {
  // An empty first title and the longest second title.
  const std::string longest(69, 'T');
  CapturedBulletins out;
  write_bulletin_header(out.pair(), {"", longest}, date_of(1993, 9, 22, 3));
  const std::vector<std::string> lines = lines_of(out.text());
  // Stops the test here if lines are missing, since the checks below index into them.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[3], kBar + blanks(73) + kBar);
  // 69 characters leave 4 spare columns: 4 / 2 - 1 = 1 before and 3 after.
  EXPECT_EQ(lines[4], kBar + blanks(1) + std::string(69, 'T') + blanks(3) + kBar);
  EXPECT_EQ(out.text().size(), 621u);
  EXPECT_EQ(out.ansi().size(), 793u);
  EXPECT_NE(out.ansi().find(kBar + kCyan + blanks(73) + kRed + kBar), std::string::npos);
}

TEST(WordTablesTest, EveryEntryHoldsItsWordFilledOutToTheWidth) {
  const char* weekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                            "Thursday", "Friday", "Saturday"};
  const char* months[] = {"January,",   "February,", "March,",    "April,",
                          "May,",       "June,",     "July,",     "August,",
                          "September,", "October,",  "November,", "December,"};
  const char* ordinals[] = {"1st",  "2nd",  "3rd",  "4th",  "5th",  "6th",  "7th",  "8th",
                            "9th",  "10th", "11th", "12th", "13th", "14th", "15th", "16th",
                            "17th", "18th", "19th", "20th", "21st", "22nd", "23rd", "24th",
                            "25th", "26th", "27th", "28th", "29th", "30th", "31st"};
  auto check = [](const auto& table, const auto& words, std::size_t width) {
    // A failed ASSERT leaves just the lambda, before a shorter list is read past its end; the
    // other tables are still checked.
    ASSERT_EQ(std::size(table), std::size(words));
    for (std::size_t i = 0; i < std::size(table); ++i) {
      const std::string word = words[i];
      EXPECT_EQ(table[i], word + blanks(width - word.size())) << i;
      // An entry such as "Wednesday" has no blank to stop at, so its word must be the whole entry.
      EXPECT_EQ(table_word(table[i]), word) << i;
    }
  };
  check(kWeekdayNames, weekdays, 9);
  check(kMonthNames, months, 10);
  check(kDayOrdinals, ordinals, 5);
}

TEST(DateTextTest, SpellsTheDateOut) {
  struct Case {
    int year, month, day, weekday;
    const char* text;
  };
  // Together the cases use each weekday and each month, and the ordinals that break the pattern,
  // such as 11th to 13th beside 21st to 23rd.
  const Case cases[] = {
      {1994, 12, 14, 3, "Caller Activity for Wednesday 14th December, 1994"},
      {1981, 5, 1, 5, "Caller Activity for Friday 1st May, 1981"},
      {1993, 9, 22, 3, "Caller Activity for Wednesday 22nd September, 1993"},
      {1996, 1, 2, 2, "Caller Activity for Tuesday 2nd January, 1996"},
      {1996, 2, 3, 6, "Caller Activity for Saturday 3rd February, 1996"},
      {1996, 3, 11, 1, "Caller Activity for Monday 11th March, 1996"},
      {1996, 4, 12, 5, "Caller Activity for Friday 12th April, 1996"},
      {1996, 6, 13, 4, "Caller Activity for Thursday 13th June, 1996"},
      {1996, 7, 21, 0, "Caller Activity for Sunday 21st July, 1996"},
      {1996, 8, 22, 4, "Caller Activity for Thursday 22nd August, 1996"},
      {1996, 10, 23, 3, "Caller Activity for Wednesday 23rd October, 1996"},
      {1996, 12, 31, 2, "Caller Activity for Tuesday 31st December, 1996"},
      {2005, 11, 30, 3, "Caller Activity for Wednesday 30th November, 2005"},
  };
  for (const Case& c : cases) {
    DateBuffer work;
    // The filler would show up after the date if the terminating NUL were missing.
    std::memset(work, '#', sizeof work);
    const std::string_view text = date_text(date_of(c.year, c.month, c.day, c.weekday), work);
    EXPECT_EQ(text, c.text);
    // Assembled and terminated in the work buffer, with nothing of what stood there before.
    EXPECT_EQ(std::string(work), c.text);
  }
}

TEST(DateTextTest, ShortestAndLongestDatesAreCentred) {
  struct Case {
    TodayDate today;
    std::size_t before;
    std::size_t after;
  };
  // The dates are 40 and 50 characters long. They leave 33 and 23 columns, which split into 15 and
  // 18, and 10 and 13.
  const Case cases[] = {
      {date_of(1981, 5, 1, 5), 15, 18},
      {date_of(1993, 9, 22, 3), 10, 13},
  };
  for (const Case& c : cases) {
    CapturedBulletins out;
    write_bulletin_header(out.pair(), {}, c.today);
    DateBuffer work;
    const std::string date(date_text(c.today, work));
    EXPECT_EQ(lines_of(out.text())[5], kBar + blanks(c.before) + date + blanks(c.after) + kBar);
  }
}

}  // namespace
}  // namespace kestrum
