/*
 * Checks the end of the bulletins, in plain text and in ANSI, against lines written out in full.
 * summary_of runs write_day_summary on a captured pair and returns both results, so a test can
 * compare the two forms of the same call. The legend has its own entry point, write_legend_footer,
 * and is captured separately. Line lengths are measured on the text bulletin, where one byte is
 * one column and a regular line has 75; colour sequences make the ANSI lines longer.
 */
#include "render/day_summary.h"

#include <gtest/gtest.h>

#include <string>

#include "support/render_test_support.h"

namespace kestrum {
namespace {

using namespace testing;

struct Summary {
  std::string text;
  std::string ansi;
};

Summary summary_of(const DayTotals& totals) {
  CapturedBulletins out;
  write_day_summary(out.pair(), totals);
  return {out.text(), out.ansi()};
}

// Two calls, one new user, one dropped carrier, 85 minutes, 5 messages, 1 upload,
// 14 downloads, 3 bulletins, no questionnaire, one newsletter, one mail call.
DayTotals example_day() {
  // The questionnaires are not set and rely on the zero default of DayTotals; the row shows them
  // as "  0".
  DayTotals totals;
  totals.calls = 2;
  totals.new_users = 1;
  totals.carrier_drops = 1;
  totals.minutes = 85;
  totals.messages = 5;
  totals.uploads = 1;
  totals.downloads = 14;
  totals.bulletins = 3;
  totals.newsletters = 1;
  totals.mail_calls = 1;
  return totals;
}

TEST(TotalsRowTest, ExampleDay) {
  // The label cell spans the first three grid columns. Its two inner boundaries therefore end in
  // the rule above as up tees and are plain rule in the one below.
  const std::string rule_above =
      spelled("├─────┴──────┴────────────────────┼────┼───┼───┼───┼───┼───┼────┼────┼────┤");
  const std::string rule_below =
      spelled("├─────────────────────────────────┴────┴───┴───┴───┴───┴───┴────┴────┴────┤");
  const std::string totals_text =
      spelled("│Calls:  2 New:  1 Carrier:  1    │  85│  5│  1│ 14│  3│  0│   1│   1│    │");
  // No colour stands before the first bar, which keeps the one in force, and the empty Stat cell
  // has no colour of its own.
  const std::string totals_ansi = spelled(
      "│{CYAN}Calls:{GREEN}  2 {CYAN}New:{GREEN}  1 {CYAN}Carrier:{GREEN}  1{RED}    │"
      "{GREEN}  85{RED}│{GREEN}  5{RED}│{GREEN}  1{RED}│{GREEN} 14{RED}│{GREEN}  3{RED}│"
      "{GREEN}  0{RED}│{GREEN}   1{RED}│{GREEN}   1{RED}│    │");

  const Summary summary = summary_of(example_day());
  EXPECT_EQ(summary.text, joined({rule_above, totals_text, rule_below}));
  EXPECT_EQ(summary.ansi, joined({rule_above, totals_ansi, rule_below}));
  for (const std::string& line : lines_of(summary.text)) EXPECT_EQ(line.size(), 75u);
}

TEST(TotalsRowTest, TotalsWiderThanTheirCellsPushTheLineRight) {
  struct Case {
    void (*change)(DayTotals&);
    std::string line;
  };
  // The part of the row after the minutes, the same in all three cases. A wide figure moves it to
  // the right but must not change it.
  const std::string cells = kBar + "  5" + kBar + "  1" + kBar + " 14" + kBar + "  3" + kBar +
                            "  0" + kBar + "   1" + kBar + "   1" + kBar + "    " + kBar;
  const Case cases[] = {
      {[](DayTotals& t) { t.calls = 1000; },
       kBar + "Calls:1000 New:  1 Carrier:  1    " + kBar + "  85" + cells},
      {[](DayTotals& t) { t.minutes = 10000; },
       kBar + "Calls:  2 New:  1 Carrier:  1    " + kBar + "10000" + cells},
      {[](DayTotals& t) { t.new_users = -5; },
       kBar + "Calls:  2 New: -5 Carrier:  1    " + kBar + "  85" + cells},
  };
  for (const Case& c : cases) {
    DayTotals totals = example_day();
    c.change(totals);
    // Index 1 is the totals row, between its two rules.
    EXPECT_EQ(lines_of(summary_of(totals).text)[1], c.line);
  }
  DayTotals ten_thousand = example_day();
  ten_thousand.minutes = 10000;
  // 10000 takes five characters in a cell of four, so the 75 columns become 76: nothing is cut
  // off.
  EXPECT_EQ(lines_of(summary_of(ten_thousand).text)[1].size(), 76u);
}

TEST(NoCallersPanelTest, ThreeLinesInBothBulletins) {
  const std::string closing = rule_line(kLeftTee, all_junctions(kUpTee), kRightTee);
  const std::string full = kLeftTee + rep(kRule, 73) + kRightTee;
  const std::string padded = "         No callers today           ";
  const Summary summary = summary_of(DayTotals{});
  // The padded text has 36 characters and starts at (75 - 36) / 2 = 19. That leaves 17 blanks from
  // column 2 and 20 after it: 17 + 36 + 20 = 73 between the bars.
  EXPECT_EQ(summary.text, closing + kCrLf + kBar + blanks(17) + padded + blanks(20) + kBar + kCrLf +
                              full + kCrLf);
  EXPECT_EQ(summary.ansi, closing + kCrLf + kBar + kBlinkMagenta + blanks(17) + padded +
                              blanks(20) + kBrightRed + kBar + kCrLf + full + kCrLf);
  // The words stand in columns 28 to 43, with 26 blanks before and 31 after inside the bars.
  EXPECT_EQ(lines_of(summary.text)[1], kBar + blanks(26) + "No callers today" + blanks(31) + kBar);
}

TEST(DaySummaryTest, ChoosesByTheNumberOfCalls) {
  // A negative count is treated like zero and gives the panel. Both texts are searched for, so a
  // day that produced both or neither would fail.
  const std::pair<std::int16_t, bool> cases[] = {{0, false}, {-1, false}, {1, true}, {2, true}};
  for (const auto& [calls, totals_row] : cases) {
    DayTotals totals;
    totals.calls = calls;
    const std::string text = summary_of(totals).text;
    EXPECT_EQ(text.find("Calls:") != std::string::npos, totals_row) << calls;
    EXPECT_EQ(text.find("No callers today") != std::string::npos, !totals_row) << calls;
  }
}

TEST(LegendFooterTest, LegendLinesAndBorder) {
  CapturedBulletins out;
  write_legend_footer(out.pair());
  const std::vector<std::string> text = lines_of(out.text());
  ASSERT_EQ(text.size(), 3u);
  for (const std::string& line : text) EXPECT_EQ(line.size(), 75u);

  // Credit fields of 49 and 48 columns, then the words that lead into the Stat letters.
  EXPECT_EQ(text[0].substr(0, 1), kBar);
  EXPECT_EQ(text[0].substr(50), "New user/Fast login=NF  " + kBar);
  EXPECT_EQ(text[1].substr(0, 1), kBar);
  EXPECT_EQ(text[1].substr(49), "Page sysop/Drop.carr=  PC" + kBar);
  EXPECT_EQ(text[2], kBottomLeft + rep(kDoubleRule, 73) + kBottomRight);
  EXPECT_EQ(text[0].substr(1, 49), kLegendText1.substr(0, 49));
  EXPECT_EQ(text[1].substr(1, 48), kLegendText2.substr(0, 48));
  EXPECT_EQ(out.text().substr(out.text().size() - 3), kBottomRight + kCrLf);

  const std::string credit_1(kLegendText1.substr(0, 49));
  const std::string credit_2(kLegendText2.substr(0, 48));
  // The reset comes after the last line end and exists only in the ANSI bulletin; the text ends
  // with the corner and its line end.
  EXPECT_EQ(out.ansi(), kBar + kBlue + credit_1 + "New user/Fast login=" + kYellow + "N" + kWhite +
                            "F  " + kRed + kBar + kCrLf + kBar + kBlue + credit_2 +
                            "Page sysop/Drop.carr=  " + kGreen + "P" + kMagenta + "C" + kRed +
                            kBar + kCrLf + kBottomLeft + rep(kDoubleRule, 73) + kRed +
                            kBottomRight + kCrLf + kReset);
}

TEST(LegendFooterTest, CreditTextsAreLeftAlignedInTheirFields) {
  // A credit that changes length needs its padding adjusted, or the cuts at 49 and 48 and the
  // equals signs in column 70 no longer agree.
  for (const std::string_view credit : {kLegendText1.substr(0, 49), kLegendText2.substr(0, 48)}) {
    EXPECT_NE(credit.front(), ' ');
    const std::size_t end = credit.find_last_not_of(' ') + 1;
    EXPECT_EQ(credit.substr(end), blanks(credit.size() - end));
    EXPECT_NE(credit.find("KESTRUM"), std::string_view::npos);
  }
}

}  // namespace
}  // namespace kestrum
