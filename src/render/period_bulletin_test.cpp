/*
 * Checks the period bulletin by spelling out the expected page as readable box-drawing lines and
 * comparing it, as bytes, with what the writer produces. Small builders make rules, centred lines
 * and rows, and text_of turns them into bulletin bytes. A bulletin test fills a tally by hand and
 * passes it to bulletin_of, which returns the text and ANSI forms of one run. The tally has two
 * separate inputs that must be kept in step: day totals drive the day rows, the totals and the
 * choice of chart or empty panel, while added calls drive the chart and the regulars.
 */
#include "render/period_bulletin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/bulletin_text.h"
#include "support/render_test_support.h"

namespace kestrum {
namespace {

using testing::bulletin_bytes;
using testing::CapturedBulletins;

// The columns of the days' table and of the regulars' table, as the layout gives them.
const std::vector<int> kDayWidths = {10, 5, 4, 4, 6, 5, 5, 5, 5, 4, 4, 5};
// The eight widths sum to 66, and the nine bars around them make 75, the same line width as the
// days' table: 62 and thirteen bars.
const std::vector<int> kRegularWidths = {3, 20, 5, 6, 5, 5, 5, 17};

// Repeats a whole string rather than a char, because a glyph such as "─" takes several bytes in
// the source text.
std::string times(const std::string& piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// A rule: `left`, each column's run of rules with `junction` after it, `right` after the last.
std::string grid_rule(const std::vector<int>& widths, const std::string& junction) {
  std::string line = "├";
  for (std::size_t i = 0; i < widths.size(); ++i) {
    line += times("─", widths[i]);
    // The junction stands between columns, so the last column closes with the right tee instead.
    line += i + 1 < widths.size() ? junction : "┤";
  }
  return line;
}
// The rule where neither the part above nor the part below has column bars, as under the panel of
// a period without calls.
const std::string kFullRule = "├" + times("─", 73) + "┤";

// A framed line with `text` placed by the centring rule: (71 - L) / 2 blanks before it.
std::string centred(const std::string& text, const std::string& opening = "",
                    const std::string& closing = "") {
  // Integer division leaves the odd blank, and two more, on the right: "All lines" has 9
  // characters, so 31 blanks go before it and 73 - 9 - 31 = 33 after. The text must be plain ASCII
  // of at most 71 characters, since size() counts bytes and the unsigned subtraction would wrap.
  const std::size_t left = (71 - text.size()) / 2;
  const std::size_t right = 73 - text.size() - left;
  // The colours go inside the frame: the opening one after the left bar, the closing one before
  // the right bar, so that the bar is drawn in the frame's colour again.
  return "│" + opening + std::string(left, ' ') + text + std::string(right, ' ') + closing + "│";
}

// The text must not be longer than the width, or the unsigned difference wraps to a huge count. An
// empty text gives a blank cell, which the chart lines below the top one use.
std::string right(const std::string& text, std::size_t width) {
  return std::string(width - text.size(), ' ') + text;
}

struct Bulletin {
  std::string text;
  std::string ansi;
};

// The titles are the same for each period, so "Callers of the week" also heads the month and the
// single day. The operator's name matters just to the ANSI form, where it picks the regular shown
// in WHITE.
Bulletin bulletin_of(const PeriodDays& period, const PeriodTally& tally) {
  CapturedBulletins out;
  write_period_bulletin(out.pair(), {"Callers of the week", "All lines"}, period, tally,
                        "TAVO MERK");
  return {out.text(), out.ansi()};
}

CallRecord call_of(const char* name, std::int16_t hour, std::int16_t minutes, std::int16_t messages,
                   std::int16_t uploads, std::int16_t downloads) {
  CallRecord call;
  std::string padded = name;
  // Pads with blanks to the 20 bytes copied below; no terminating zero is copied with them.
  padded.resize(20, ' ');
  std::memcpy(call.caller_name, padded.data(), 20);
  call.logon_hour = hour;
  call.minutes_online = minutes;
  call.messages = messages;
  call.uploads = uploads;
  call.downloads = downloads;
  return call;
}

// The text bulletin of `lines`, and the same lines as the ANSI bulletin has them.
std::string text_of(const std::vector<std::string>& lines) {
  // The text form opens with a form feed and two line ends, where the ANSI form has a clear-screen
  // sequence before the same two line ends.
  std::string bytes = "\x0c\r\n\r\n";
  for (const std::string& line : lines) bytes += bulletin_bytes(line) + "\r\n";
  return bytes;
}

const std::string kTopFrame = "╒" + times("═", 73) + "╕";
const std::string kBottom = "╘" + times("═", 73) + "╛";
// The credit is flush left, not centred: its 40 characters and 33 blanks fill the 73 columns
// between the bars.
const std::string kCredit =
    "│Written by KESTRUM from the activity log" + std::string(33, ' ') + "│";
const std::string kDayHeading =
    "│Day       │Calls│New │Drop│Time  │Msg  │Upl  │Dnl  │Bul  │Que │News│Mail │";
const std::string kRegularHeading =
    "│No.│Regular caller      │Calls│Time  │Msg  │Upl  │Dnl  │Last seen        │";

// A day without calls: its date, 0 calls, and blank cells.
std::string quiet_day(const std::string& day) {
  // The day must be exactly 10 characters, such as "Fri  1 Jan", or the bars after it move.
  return "│" + day + "│    0│    │    │      │     │     │     │     │    │    │     │";
}

// The hour axis: every third hour's number in the two columns of its bar.
const std::string kHourAxis = "│" + std::string(15, ' ') +
                              "0     3     6     9     12    15    18    21    " +
                              std::string(10, ' ') + "│";

TEST(PeriodBulletinTest, AWeekWithItsDaysHoursAndRegulars) {
  // The week of Monday 21 December 2026: calls on the Tuesday and the Friday.
  const PeriodDays week = period_around(PeriodDays::Kind::kWeek, 0, {2026, 12, 23, 3});
  auto tally = std::make_unique<PeriodTally>();
  // Days are indexed from the start of the period: 0 is Monday the 21st, so 1 is Tuesday the 22nd
  // and 4 is Friday the 25th.
  DayTotals& tuesday = tally->days[1];
  tuesday.calls = 2;
  tuesday.new_users = 1;
  tuesday.carrier_drops = 1;
  tuesday.minutes = 85;
  tuesday.messages = 5;
  tuesday.uploads = 1;
  tuesday.downloads = 14;
  tuesday.bulletins = 3;
  tuesday.newsletters = 1;
  tuesday.mail_calls = 1;
  DayTotals& friday = tally->days[4];
  friday.calls = 1;
  friday.minutes = 10;
  friday.messages = 3;
  friday.downloads = 7;
  friday.questionnaires = 2;
  // These calls repeat by hand what the day totals say: Tuesday's 40 and 45 minutes are its 85.
  // The last argument is the day's index, which becomes the "Last seen" date.
  tally->add_call(call_of("JANE DOE", 9, 40, 2, 1, 7), 1);
  tally->add_call(call_of("TAVO MERK", 14, 45, 3, 0, 7), 1);
  // The name differs from the first call's in case alone and must join the same regular: 2 calls,
  // 40 + 10 = 50 minutes, 7 + 7 = 14 downloads, last seen Friday, under the spelling that came
  // first.
  tally->add_call(call_of("Jane Doe", 9, 10, 3, 0, 7), 4);

  // Hour 9 holds the busiest hour's 2 calls: all twelve halves of the six lines. Hour 14's one
  // call is half of that, six halves: the lowest three lines.
  auto chart_line = [](const std::string& scale, bool fourteen) {
    // For hour 14, half_lines(1, 2) is (1 * 12 + 1) / 2 = 6. A full block needs twice the level,
    // so levels 3, 2 and 1 are filled, and no lower half block appears because 6 is even.
    std::string cells;
    for (int hour = 0; hour < 24; ++hour) {
      cells += hour == 9 || (hour == 14 && fourteen) ? "█ " : "  ";
    }
    return "│" + std::string(9, ' ') + right(scale, 5) + "│" + cells + std::string(10, ' ') + "│";
  };
  // Listed from the top down, so the chart's first line is level 6, the one that carries the
  // scale. The start of the range reads "Monday 21st" alone because its month and year are those
  // of the end.
  const std::vector<std::string> lines = {
      kTopFrame,
      centred("Callers of the week"),
      centred("All lines"),
      centred("The week of Monday 21st to Sunday 27th December, 2026"),
      centred("KESTRUM 1.0 Weekly Caller Bulletin"),
      grid_rule(kDayWidths, "┬"),
      kDayHeading,
      grid_rule(kDayWidths, "┼"),
      quiet_day("Mon 21 Dec"),
      "│Tue 22 Dec│    2│   1│   1│    85│    5│    1│   14│    3│   0│   1│    1│",
      quiet_day("Wed 23 Dec"),
      quiet_day("Thu 24 Dec"),
      "│Fri 25 Dec│    1│   0│   0│    10│    3│    0│    7│    0│   2│   0│    0│",
      quiet_day("Sat 26 Dec"),
      quiet_day("Sun 27 Dec"),
      grid_rule(kDayWidths, "┼"),
      "│Total     │    3│   1│   1│    95│    8│    1│   21│    3│   2│   1│    1│",
      grid_rule(kDayWidths, "┴"),
      centred("Calls by hour of logon"),
      chart_line("2", false),
      chart_line("", false),
      chart_line("", false),
      chart_line("", true),
      chart_line("", true),
      chart_line("", true),
      kHourAxis,
      grid_rule(kRegularWidths, "┬"),
      kRegularHeading,
      grid_rule(kRegularWidths, "┼"),
      // Two calls first; then of the one-call callers, the most minutes.
      "│ 1.│JANE DOE            │    2│    50│    5│    1│   14│Fri 25 Dec 2026  │",
      "│ 2.│TAVO MERK           │    1│    45│    3│    0│    7│Tue 22 Dec 2026  │",
      grid_rule(kRegularWidths, "┴"),
      kCredit,
      kBottom,
  };
  const Bulletin written = bulletin_of(week, *tally);
  EXPECT_EQ(written.text, text_of(lines));

  // The ANSI bulletin: the same lines with the day bulletin's colours.
  const std::string R = "{RED}", C = "{CYAN}", G = "{GREEN}";
  // Each cell sets its own colour and returns to RED for the bar after it; the row's opening bar
  // is left to the caller.
  auto cells = [&](const std::string& colour, const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) out += colour + t + R + "│";
    return out;
  };
  // The blank cells carry no colour sequences, since the writer switches colour just for the date
  // and the 0 calls of such a day.
  auto quiet_ansi = [&](const std::string& day) {
    return "│" + C + day + R + "│" + C + "    0" + R +
           "│    │    │      │     │     │     │     │    │    │     │";
  };
  auto chart_ansi = [&](const std::string& scale, bool fourteen) {
    std::string bars;
    for (int hour = 0; hour < 24; ++hour) {
      bars += hour == 9 || (hour == 14 && fourteen) ? "█ " : "  ";
    }
    return "│" + C + std::string(9, ' ') + right(scale, 5) + R + "│{YELLOW}" + bars +
           std::string(10, ' ') + R + "│";
  };
  std::string heading = "│";
  for (const char* label : {"Day       ", "Calls", "New ", "Drop", "Time  ", "Msg  ", "Upl  ",
                            "Dnl  ", "Bul  ", "Que ", "News", "Mail "}) {
    heading += G + label + R + "│";
  }
  std::string regular_heading = "│";
  for (const char* label : {"No.", "Regular caller      ", "Calls", "Time  ", "Msg  ", "Upl  ",
                            "Dnl  ", "Last seen        "}) {
    regular_heading += G + label + R + "│";
  }
  // Sequences are compared as well as glyphs, so a redundant colour change would fail. Grid rules
  // carry none because the line before them has already ended in RED. At the bottom frame the last
  // corner is cut off by its size in bytes, not by one character, to put RED before it.
  const std::vector<std::string> ansi_lines = {
      "{BRIGHT_RED}" + kTopFrame,
      centred("Callers of the week", C, R),
      centred("All lines", G, R),
      centred("The week of Monday 21st to Sunday 27th December, 2026", "{YELLOW}", R),
      centred("KESTRUM 1.0 Weekly Caller Bulletin", "{YELLOW}", R),
      grid_rule(kDayWidths, "┬"),
      heading,
      grid_rule(kDayWidths, "┼"),
      quiet_ansi("Mon 21 Dec"),
      "│" + cells(C, {"Tue 22 Dec", "    2", "   1", "   1", "    85", "    5", "    1", "   14",
                      "    3", "   0", "   1", "    1"}),
      quiet_ansi("Wed 23 Dec"),
      quiet_ansi("Thu 24 Dec"),
      "│" + cells(C, {"Fri 25 Dec", "    1", "   0", "   0", "    10", "    3", "    0", "    7",
                      "    0", "   2", "   0", "    0"}),
      quiet_ansi("Sat 26 Dec"),
      quiet_ansi("Sun 27 Dec"),
      grid_rule(kDayWidths, "┼"),
      "│" + cells(C, {"Total     "}) +
          cells(G, {"    3", "   1", "   1", "    95", "    8", "    1", "   21", "    3", "   2",
                    "   1", "    1"}),
      grid_rule(kDayWidths, "┴"),
      centred("Calls by hour of logon", "{YELLOW}", R),
      chart_ansi("2", false),
      chart_ansi("", false),
      chart_ansi("", false),
      chart_ansi("", true),
      chart_ansi("", true),
      chart_ansi("", true),
      "│" + C + std::string(15, ' ') + G + "0     3     6     9     12    15    18    21    " +
          std::string(10, ' ') + R + "│",
      grid_rule(kRegularWidths, "┬"),
      regular_heading,
      grid_rule(kRegularWidths, "┼"),
      "│" + cells(C, {" 1.", "JANE DOE            ", "    2", "    50", "    5", "    1", "   14",
                      "Fri 25 Dec 2026  "}),
      // The operator's name in WHITE, as in the caller rows.
      "│" + cells(C, {" 2."}) + cells("{WHITE}", {"TAVO MERK           "}) +
          cells(C, {"    1", "    45", "    3", "    0", "    7", "Tue 22 Dec 2026  "}),
      grid_rule(kRegularWidths, "┴"),
      "│{BLUE}Written by KESTRUM from the activity log" + std::string(33, ' ') + R + "│",
      kBottom.substr(0, kBottom.size() - std::string("╛").size()) + R + "╛",
  };
  std::string ansi = bulletin_bytes("{CLEAR_SCREEN}") + "\r\n\r\n";
  for (const std::string& line : ansi_lines) ansi += bulletin_bytes(line) + "\r\n";
  // The reset comes after the last line end and has no line end of its own.
  ansi += bulletin_bytes("{RESET}");
  EXPECT_EQ(written.ansi, ansi);
}

TEST(PeriodBulletinTest, APeriodWithoutCallsHasItsDaysAndThePanel) {
  // The listed date is the last day of the period, so three days ending on 1 January 2027 start on
  // 30 December 2026.
  const PeriodDays days = period_around(PeriodDays::Kind::kDays, 3, {2027, 1, 1, 5});
  auto tally = std::make_unique<PeriodTally>();
  // The weekdays are left out because with them the sentence has 73 characters, over the limit of
  // 71; without them it has 56. Unlike a quiet day, the totals row shows all its zeros.
  const std::vector<std::string> lines = {
      kTopFrame,
      centred("Callers of the week"),
      centred("All lines"),
      centred("The 3 days from 30th December, 2026 to 1st January, 2027"),
      centred("KESTRUM 1.0 Caller Bulletin of Days"),
      grid_rule(kDayWidths, "┬"),
      kDayHeading,
      grid_rule(kDayWidths, "┼"),
      quiet_day("Wed 30 Dec"),
      quiet_day("Thu 31 Dec"),
      quiet_day("Fri  1 Jan"),
      grid_rule(kDayWidths, "┼"),
      "│Total     │    0│   0│   0│     0│    0│    0│    0│    0│   0│   0│    0│",
      grid_rule(kDayWidths, "┴"),
      centred("No callers in this period"),
      kFullRule,
      kCredit,
      kBottom,
  };
  EXPECT_EQ(bulletin_of(days, *tally).text, text_of(lines));
}

TEST(PeriodBulletinTest, OneDayAndTheWidestFigures) {
  const PeriodDays day = period_around(PeriodDays::Kind::kDays, 1, {2026, 12, 22, 2});
  auto tally = std::make_unique<PeriodTally>();
  DayTotals& only = tally->days[0];
  only.calls = 32767;  // a figure wider than its cell shows the most the cell holds
  // Five digits in a cell of four are shown as 9999, in the totals row too, which clamps its sum
  // in the same way.
  only.new_users = 12345;
  // A negative figure keeps one column for its sign: a cell of 6 goes down to -99999, so -32768 is
  // shown whole.
  only.minutes = -32768;
  // This is 1695, an ordinary figure that fits its cell.
  only.messages = 99999 % 32768;
  tally->add_call(call_of("A", 0, 32767, 0, 0, 0), 0);
  // Three calls of 32767 minutes add up to 98301, more than 16 bits hold, so the regular's minutes
  // must be summed in a wider type. The chart's scale is 3 and not 32767, as it counts the added
  // calls and not the day totals.
  for (int i = 0; i < 2; ++i) tally->add_call(call_of("A", 0, 32767, 0, 0, 0), 0);
  auto chart_line = [](const std::string& scale) {
    // The bar belongs to hour 0, the first pair of columns; as the busiest hour it gets (3 * 12 +
    // 1) / 3 = 12 halves and fills all six lines.
    std::string cells = "█ " + times("  ", 23);
    return "│" + std::string(9, ' ') + right(scale, 5) + "│" + cells + std::string(10, ' ') + "│";
  };
  const std::vector<std::string> lines = {
      kTopFrame,
      centred("Callers of the week"),
      centred("All lines"),
      centred("Caller Activity for Tuesday 22nd December, 2026"),
      centred("KESTRUM 1.0 Caller Bulletin of Days"),
      grid_rule(kDayWidths, "┬"),
      kDayHeading,
      grid_rule(kDayWidths, "┼"),
      "│Tue 22 Dec│32767│9999│   0│-32768│ 1695│    0│    0│    0│   0│   0│    0│",
      grid_rule(kDayWidths, "┼"),
      "│Total     │32767│9999│   0│-32768│ 1695│    0│    0│    0│   0│   0│    0│",
      grid_rule(kDayWidths, "┴"),
      centred("Calls by hour of logon"),
      chart_line("3"),
      chart_line(""),
      chart_line(""),
      chart_line(""),
      chart_line(""),
      chart_line(""),
      kHourAxis,
      grid_rule(kRegularWidths, "┬"),
      kRegularHeading,
      grid_rule(kRegularWidths, "┼"),
      "│ 1.│A                   │    3│ 98301│    0│    0│    0│Tue 22 Dec 2026  │",
      grid_rule(kRegularWidths, "┴"),
      kCredit,
      kBottom,
  };
  EXPECT_EQ(bulletin_of(day, *tally).text, text_of(lines));
}

TEST(PeriodBulletinTest, AMonthHasARowForEachOfItsDays) {
  // February 2028, a leap year: 29 rows from Tuesday the 1st.
  const PeriodDays month = period_around(PeriodDays::Kind::kMonth, 0, {2028, 2, 14, 1});
  auto tally = std::make_unique<PeriodTally>();
  // Index 28 is the 29th, the row that exists just in a leap year.
  tally->days[28].calls = 1;
  tally->days[28].minutes = 7;
  tally->add_call(call_of("LEAP CALLER", 23, 7, 0, 0, 0), 28);
  const char* const weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::vector<std::string> lines = {
      kTopFrame,
      centred("Callers of the week"),
      centred("All lines"),
      centred("Caller Activity for February, 2028"),
      centred("KESTRUM 1.0 Monthly Caller Bulletin"),
      grid_rule(kDayWidths, "┬"),
      kDayHeading,
      grid_rule(kDayWidths, "┼"),
  };
  for (int day = 1; day <= 28; ++day) {
    // Day 1 gives index 2, "Tue", and day 28 gives 29 % 7 = 1, "Mon", which leads on to Tuesday
    // the 29th. The day number takes three columns, so the date stays 10 characters wide.
    lines.push_back(
        quiet_day(std::string(weekdays[(day + 1) % 7]) + right(std::to_string(day), 3) + " Feb"));
  }
  lines.push_back("│Tue 29 Feb│    1│   0│   0│     7│    0│    0│    0│    0│   0│   0│    0│");
  lines.push_back(grid_rule(kDayWidths, "┼"));
  lines.push_back("│Total     │    1│   0│   0│     7│    0│    0│    0│    0│   0│   0│    0│");
  lines.push_back(grid_rule(kDayWidths, "┴"));
  lines.push_back(centred("Calls by hour of logon"));
  // Hour 23 is the last pair of columns, so its bar follows 23 empty pairs and checks the right
  // edge of the chart. The single call is the busiest hour's and fills all six lines.
  for (int level = 6; level >= 1; --level) {
    lines.push_back("│" + std::string(9, ' ') + right(level == 6 ? "1" : "", 5) + "│" +
                    times("  ", 23) + "█ " + std::string(10, ' ') + "│");
  }
  lines.push_back(kHourAxis);
  lines.push_back(grid_rule(kRegularWidths, "┬"));
  lines.push_back(kRegularHeading);
  lines.push_back(grid_rule(kRegularWidths, "┼"));
  lines.push_back("│ 1.│LEAP CALLER         │    1│     7│    0│    0│    0│Tue 29 Feb 2028  │");
  lines.push_back(grid_rule(kRegularWidths, "┴"));
  lines.push_back(kCredit);
  lines.push_back(kBottom);
  const Bulletin written = bulletin_of(month, *tally);
  EXPECT_EQ(written.text, text_of(lines));
  // Deleting every palette sequence from the ANSI bulletin gives the text bulletin, less its
  // opening form feed.
  EXPECT_EQ(testing::without_palette(written.ansi), written.text.substr(1));
}

TEST(PeriodBulletinTest, ThePeriodInWordsFitsTheFrame) {
  struct Case {
    PeriodDays::Kind kind;
    int days;
    CalendarDate listed;
    std::string words;
  };
  using K = PeriodDays::Kind;
  // Between them the cases cover a start that needs its month, one that needs its year as well,
  // and one that needs neither. The 366 days would take 80 characters with weekdays and take 62
  // without.
  const Case cases[] = {
      {K::kWeek,
       0,
       {2026, 12, 2, 3},
       "The week of Monday 30th November to Sunday 6th December, 2026"},
      {K::kWeek,
       0,
       {2025, 12, 31, 3},
       "The week of Monday 29th December, 2025 to Sunday 4th January, 2026"},
      {K::kDays,
       30,
       {2026, 12, 30, 3},
       "The 30 days from Tuesday 1st to Wednesday 30th December, 2026"},
      // Without the weekdays when the line would not hold them.
      {K::kDays,
       366,
       {2026, 9, 30, 3},
       "The 366 days from 30th September, 2025 to 30th September, 2026"},
      {K::kMonth, 0, {2026, 9, 30, 3}, "Caller Activity for September, 2026"},
  };
  for (const Case& c : cases) {
    // The returned text is a view into this buffer, so the buffer has to outlive the comparison.
    DateBuffer work;
    EXPECT_EQ(period_text(period_around(c.kind, c.days, c.listed), work), c.words);
  }
  // Every period of every length ending on any day of a year fits 71 columns.
  for (int days = 1; days <= PeriodDays::kMostDays; ++days) {
    for (int month = 1; month <= 12; ++month) {
      DateBuffer work;
      // The 28th exists in each month, and the weekday is computed because its name adds to the
      // length of the sentence.
      const CalendarDate listed{2026, month, 28, weekday_of(2026, month, 28)};
      EXPECT_LE(period_text(period_around(K::kDays, days, listed), work).size(), 71u) << days;
    }
  }
}

TEST(PeriodBulletinTest, CallsPastTheTableOfNamesAreCountedAndSaid) {
  const PeriodDays day = period_around(PeriodDays::Kind::kDays, 1, {2026, 12, 22, 2});
  auto tally = std::make_unique<PeriodTally>();
  // The regulars and the line under them are written just when the day totals hold calls, so this
  // must be set besides adding the calls; 4098 is the table's 4096 and two more.
  tally->days[0].calls = 4098;
  // Each caller has a name of its own, so the first 4096 fill the table and the last two are
  // merely counted.
  for (std::size_t i = 0; i < Regulars::kCapacity + 2; ++i) {
    char name[21];
    std::snprintf(name, sizeof name, "CALLER %zu", i);
    tally->add_call(call_of(name, 1, 1, 0, 0, 0), 0);
  }
  // Under the regulars, before the credit line.
  const std::string said =
      bulletin_bytes(grid_rule(kRegularWidths, "┴")) + "\r\n" +
      bulletin_bytes(centred("2 calls of callers past the first 4096 not counted here")) + "\r\n" +
      bulletin_bytes(kFullRule) + "\r\n" + bulletin_bytes(kCredit) + "\r\n";
  // Searches for this stretch rather than comparing the page, so the test does not depend on which
  // of the equal callers are listed.
  EXPECT_NE(bulletin_of(day, *tally).text.find(said), std::string::npos);
}

}  // namespace
}  // namespace kestrum
