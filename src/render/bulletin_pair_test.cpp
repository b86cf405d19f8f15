#include "render/bulletin_pair.h"

#include <gtest/gtest.h>

#include <string>

#include "render/render_test_support.h"

namespace kestrum {
namespace {

using namespace test;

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
  const std::int16_t boundaries[] = {7, 14, 35, 40, 44, 48, 52, 56, 60, 65, 70, 75};
  int width_sum = 0;
  for (std::size_t i = 0; i < ColumnGrid.size(); ++i) {
    EXPECT_EQ(ColumnGrid[i].to_column, boundaries[i]) << ColumnGrid[i].label;
    width_sum += ColumnGrid[i].width;
  }
  EXPECT_EQ(width_sum, 62);
  EXPECT_EQ(ColumnGrid[2].label, "Name" + blanks(16));
}

TEST(RepeatGlyphTest, WritesOneGlyphPerColumnOfTheRun) {
  struct Case {
    std::int16_t from;
    std::int16_t to;
    std::size_t count;
  };
  const Case cases[] = {
      {2, 75, 73},
      {15, 35, 20},
      {7, 7, 0},
      {35, 2, 0},
      {-1, 1, 2},
      // The widest run must not overflow the 16-bit difference.
      {-32768, 32767, 65535},
      {32767, -32768, 0},
  };
  for (const Case& c : cases) {
    CapturedBulletins out;
    repeat_glyph(out.pair().text_bulletin, Glyph::double_rule, c.from, c.to);
    EXPECT_EQ(out.text(), rep(kDoubleRule, c.count)) << c.from << ", " << c.to;
  }
}

TEST(DrawGridRuleTest, EveryRuleOfTheFamily) {
  const JunctionPattern above_totals = {Glyph::up_tee, Glyph::up_tee, Glyph::cross, Glyph::cross,
                                        Glyph::cross,  Glyph::cross,  Glyph::cross, Glyph::cross,
                                        Glyph::cross,  Glyph::cross,  Glyph::cross};
  JunctionPattern below_totals = uniform_junctions(Glyph::up_tee);
  below_totals[0] = below_totals[1] = Glyph::rule;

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
    ASSERT_EQ(expected.size(), 75u);
    CapturedBulletins out;
    draw_grid_rule(out.pair(), Glyph::left_tee, junctions, Glyph::right_tee);
    EXPECT_EQ(out.text(), expected + kCrLf);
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
  const std::string text = rep("abcdefghij", 9);
  CapturedBulletins out;
  write_centred_line(out.pair(), text, Colour::YELLOW, Colour::RED);
  EXPECT_EQ(out.text(), kBar + text.substr(0, 71) + blanks(2) + kBar + kCrLf);
}

}  // namespace
}  // namespace kestrum
