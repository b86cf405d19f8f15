/*
 * Checks the glyphs, the palette and the column grid against values written out by hand, and then
 * whole bulletins against each other. render_day plays a complete day through the header, caller
 * row, summary and legend writers and returns both texts. The later tests use it to show that the
 * two bulletins differ in their sequences and their way of clearing the screen alone, that each
 * line starts in the expected colour, and that the lines keep to 75 columns.
 */
#include "render/bulletin_pair.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/bulletin_header.h"
#include "render/caller_row.h"
#include "render/day_summary.h"
#include "render/number_format.h"
#include "scan/today_date.h"
#include "support/render_test_support.h"

namespace kestrum {
namespace {

using namespace testing;

TEST(BoxGlyphsTest, EveryGlyphIsItsCp437Byte) {
  const std::pair<Glyph, std::string> cases[] = {
      {Glyph::blank, " "},
      {Glyph::top_left, kTopLeft},
      {Glyph::rule, kRule},
      {Glyph::double_rule, kDoubleRule},
      {Glyph::top_right, kTopRight},
      {Glyph::bar, kBar},
      {Glyph::bottom_left, kBottomLeft},
      {Glyph::bottom_right, kBottomRight},
      {Glyph::left_tee, kLeftTee},
      {Glyph::right_tee, kRightTee},
      {Glyph::down_tee, kDownTee},
      {Glyph::up_tee, kUpTee},
      {Glyph::cross, kCross},
  };
  for (const auto& [glyph, byte] : cases) {
    // The byte is made into a one-character string to compare with the support constants, and a
    // failure prints the glyph's place in the enumeration.
    EXPECT_EQ(std::string(1, glyph_byte(glyph)), byte) << static_cast<int>(glyph);
  }
  // The drawn shapes that the other tests write their lines with.
  EXPECT_EQ(spelled("╒═╕│╘╛├┤┬┴┼─"), kTopLeft + kDoubleRule + kTopRight + kBar + kBottomLeft +
                                         kBottomRight + kLeftTee + kRightTee + kDownTee + kUpTee +
                                         kCross + kRule);
}

TEST(AnsiPaletteTest, EveryEntryIsItsSequence) {
  const std::pair<Colour, std::string> cases[] = {
      {Colour::BLUE, kBlue},
      {Colour::RED, kRed},
      {Colour::GREEN, kGreen},
      {Colour::YELLOW, kYellow},
      {Colour::CYAN, kCyan},
      {Colour::MAGENTA, kMagenta},
      {Colour::WHITE, kWhite},
      {Colour::CLEAR_SCREEN, kClearScreen},
      {Colour::RESET, kReset},
      {Colour::BLINK_MAGENTA, kBlinkMagenta},
      {Colour::BRIGHT_RED, kBrightRed},
  };
  for (const auto& [colour, sequence] : cases) {
    EXPECT_EQ(palette_sequence(colour), sequence) << static_cast<int>(colour);
  }
}

TEST(ColumnGridTest, BoundariesStandWhereTheBarsGo) {
  // Each boundary is the column's start plus its width: the name column starts at 15 and is 20
  // wide, so its bar stands at 35.
  const std::int16_t boundaries[] = {7, 14, 35, 40, 44, 48, 52, 56, 60, 65, 70, 75};
  int width_sum = 0;
  for (std::size_t i = 0; i < kColumnGrid.size(); ++i) {
    EXPECT_EQ(kColumnGrid[i].to_column, boundaries[i]) << kColumnGrid[i].label;
    width_sum += kColumnGrid[i].width;
  }
  // 62 columns of text, 11 bars between them and the 2 bars of the frame make up the 75.
  EXPECT_EQ(width_sum, 62);
  EXPECT_EQ(kColumnGrid[2].label, "Name" + blanks(16));
}

struct WholeBulletins {
  std::string text;
  std::string ansi;
};

// The calls must come in the order of a real run, header, rows, summary and legend, because the
// colour left by one writer is still in force when the next one starts.
WholeBulletins render_day(const std::vector<CallRecord>& calls, const DayTotals& totals) {
  const TodayDate today = compute_today({1994, 12, 14, 3});
  CapturedBulletins out;
  write_bulletin_header(out.pair(), {"The Harbour Light BBS", "Node 1 of 2"}, today);
  for (const CallRecord& call : calls) write_caller_row(out.pair(), call, kDefaultOperatorName);
  write_day_summary(out.pair(), totals);
  write_legend_footer(out.pair());
  return {out.text(), out.ansi()};
}

CallRecord sample_call(const char* name, std::int16_t hour) {
  CallRecord call;
  // Copies exactly 20 bytes, so the name must be at least that long; the callers fill theirs out
  // with blanks.
  std::memcpy(call.caller_name, name, 20);
  call.logon_hour = hour;
  call.logoff_hour = hour;
  call.logoff_minute = 30;
  call.minutes_online = 30;
  call.newsletter = 1;
  call.mail_status = kMailBoth;
  call.new_user = call.fast_login = call.paged_sysop = call.dropped_carrier = 1;
  return call;
}

TEST(BulletinPairTest, AnsiBulletinLessItsSequencesIsTheTextBulletinLessItsFormFeed) {
  DayTotals two_calls;
  two_calls.calls = 2;
  // A day with calls and one without end in different lines, so both are compared.
  const WholeBulletins cases[] = {
      render_day({sample_call("TAVO MERK           ", 8), sample_call("Robin Example       ", 9)},
                 two_calls),
      render_day({}, DayTotals{}),
  };
  for (const WholeBulletins& day : cases) {
    // The form feed has its counterpart in the ANSI clear sequence, which without_sequences takes
    // away. It is therefore the one byte to cut from the text before comparing.
    ASSERT_EQ(day.text.substr(0, 1), "\x0c");
    EXPECT_EQ(without_sequences(day.ansi), day.text.substr(1));
  }
}

TEST(BulletinPairTest, ColourInForceWhereEachLineStarts) {
  // The count must agree with the rows passed in, since the summary gets the totals and not the
  // records.
  DayTotals one_call;
  one_call.calls = 1;
  const WholeBulletins with_call = render_day({sample_call("Robin Example       ", 9)}, one_call);
  const WholeBulletins without = render_day({}, DayTotals{});

  // Header lines: the clear, the empty line, the top frame (which opens with BRIGHT_RED), the
  // four centred lines, the grid opening rule, the heading row and the heading rule.
  const std::vector<LineStart> header = {
      {"", true},     {"CLEAR_SCREEN", false}, {"CLEAR_SCREEN", true}, {"BRIGHT_RED", false},
      {"RED", false}, {"RED", false},          {"RED", false},         {"RED", false},
      {"RED", false}, {"RED", false},
  };
  // An entry names the last sequence sent before the line starts. The flag is true where the line
  // itself opens with a sequence: the clear, the top frame and the final reset.
  std::vector<LineStart> expected = header;
  expected.insert(expected.end(), {
                                      {"RED", false},         // the caller row
                                      {"BRIGHT_RED", false},  // rule above the totals
                                      {"BRIGHT_RED", false},  // totals line
                                      {"RED", false},         // rule below the totals
                                      {"RED", false},         // first legend line
                                      {"RED", false},         // second legend line
                                      {"RED", false},         // bottom border
                                      {"RED", true},          // the final reset
                                  });
  EXPECT_EQ(line_starts(with_call.ansi), expected);

  // Without calls a panel takes the place of the row and the totals. Its full-width rule leaves
  // BRIGHT_RED in force for the first legend line, where a day with calls is already back to RED.
  expected = header;
  expected.insert(expected.end(), {
                                      {"RED", false},         // panel grid-closing rule
                                      {"RED", false},         // centred no-callers line
                                      {"BRIGHT_RED", false},  // panel full-width rule
                                      {"BRIGHT_RED", false},  // first legend line
                                      {"RED", false},         // second legend line
                                      {"RED", false},         // bottom border
                                      {"RED", true},          // the final reset
                                  });
  EXPECT_EQ(line_starts(without.ansi), expected);
}

TEST(BulletinPairTest, EveryLineOfABulletinIs75ColumnsWhenTheNumbersFit) {
  DayTotals one_call;
  one_call.calls = 1;
  const WholeBulletins day = render_day({sample_call("Robin Example       ", 9)}, one_call);
  const std::vector<std::string> lines = lines_of(day.text);
  // Ten header lines, one caller row, three lines of totals, two of legend and the bottom border.
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[0], "\x0c");
  EXPECT_EQ(lines[1], "");
  // Starts at 2 because the form feed line and the empty line have no columns to fill.
  for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 75u) << "line " << i;
  EXPECT_EQ(day.text.substr(day.text.size() - 2), kCrLf);
}

}  // namespace
}  // namespace kestrum
