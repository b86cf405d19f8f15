/*
 * Checks the two line builders of the bulletins against exact bytes. The rule test pairs each
 * junction pattern with a line put together by the test helpers, and the centring tests recompute
 * the blanks on both sides of texts of different lengths. Each case captures a fresh pair of
 * bulletins and looks at both the plain and the ANSI output, except the cut text, which is checked
 * in the plain one.
 */
#include "render/grid_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "support/render_test_support.h"

namespace kestrum {
namespace {

using namespace testing;

TEST(DrawGridRuleTest, EveryRuleOfTheFamily) {
  const JunctionPattern above_totals = {Glyph::up_tee, Glyph::up_tee, Glyph::cross, Glyph::cross,
                                        Glyph::cross,  Glyph::cross,  Glyph::cross, Glyph::cross,
                                        Glyph::cross,  Glyph::cross,  Glyph::cross};
  JunctionPattern below_totals = uniform_junctions(Glyph::up_tee);
  below_totals[0] = below_totals[1] = Glyph::rule;

  // These strings mirror the two glyph patterns above, so a change to one needs the same change in
  // the other.
  std::array<std::string, 11> above = all_junctions(kCross);
  above[0] = above[1] = kUpTee;
  std::array<std::string, 11> below = all_junctions(kUpTee);
  below[0] = below[1] = kRule;
  const std::pair<JunctionPattern, std::string> cases[] = {
      {uniform_junctions(Glyph::down_tee), rule_line(kLeftTee, all_junctions(kDownTee), kRightTee)},
      {uniform_junctions(Glyph::cross), rule_line(kLeftTee, all_junctions(kCross), kRightTee)},
      {uniform_junctions(Glyph::up_tee), rule_line(kLeftTee, all_junctions(kUpTee), kRightTee)},
      {uniform_junctions(Glyph::rule), kLeftTee + rep(kRule, 73) + kRightTee},
      {above_totals, rule_line(kLeftTee, above, kRightTee)},
      {below_totals, rule_line(kLeftTee, below, kRightTee)},
  };
  for (const auto& [junctions, expected] : cases) {
    // Guards the expected line itself: two frame characters and 73 between them.
    ASSERT_EQ(expected.size(), 75u);
    CapturedBulletins out;
    draw_grid_rule(out.pair(), Glyph::left_tee, junctions, Glyph::right_tee);
    EXPECT_EQ(out.text(), expected + kCrLf);
    // The ANSI output equals the plain one because a rule sets no colour.
    EXPECT_EQ(out.ansi(), expected + kCrLf);
  }
}

TEST(WriteCentredLineTest, CentringTable) {
  struct Case {
    std::size_t length;
    std::size_t left;
    std::size_t right;
  };
  // Start column (75 - L) / 2: the blanks after the text are 2 or 3 more than before it.
  const Case cases[] = {
      {0, 35, 38},  {9, 31, 33}, {20, 25, 28}, {36, 17, 20},
      {49, 11, 13}, {69, 1, 3},  {70, 0, 3},   {71, 0, 2},
  };
  const std::string source = rep("0123456789", 8);
  for (const Case& c : cases) {
    ASSERT_EQ(c.left + c.length + c.right, 73u);
    const std::string text = source.substr(0, c.length);
    CapturedBulletins out;
    write_centred_line(out.pair(), text, Colour::CYAN, Colour::RED);
    EXPECT_EQ(out.text(), kBar + blanks(c.left) + text + blanks(c.right) + kBar + kCrLf)
        << "L " << c.length;
    EXPECT_EQ(out.ansi(),
              kBar + kCyan + blanks(c.left) + text + blanks(c.right) + kRed + kBar + kCrLf)
        << "L " << c.length;
  }
}

TEST(WriteCentredLineTest, ATextOverTheInteriorIsCutSoTheFrameHolds) {
  // Of these 90 characters 71 remain; they start in column 2 and leave two blanks before the right
  // bar.
  const std::string text = rep("abcdefghij", 9);
  CapturedBulletins out;
  write_centred_line(out.pair(), text, Colour::YELLOW, Colour::RED);
  EXPECT_EQ(out.text(), kBar + text.substr(0, 71) + blanks(2) + kBar + kCrLf);
}

// A whole run's bulletins: both files, then the relations between them.
}  // namespace
}  // namespace kestrum
