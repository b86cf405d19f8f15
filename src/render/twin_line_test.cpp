/*
 * Checks the length that glyph_run_length gives for a column range, then that TwinLine::run puts
 * that many glyphs, and no colour bytes, into both copies.
 */
#include "render/twin_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/render_test_support.h"

namespace kestrum {
namespace {

using namespace testing;

TEST(TwinLineTest, ARunHoldsOneGlyphPerColumnInBothBulletins) {
  struct Case {
    std::int16_t from;
    std::int16_t to;
    std::int32_t count;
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
    EXPECT_EQ(glyph_run_length(c.from, c.to), c.count) << c.from << ", " << c.to;
    // LineBuffer drops what goes past its 320 bytes, so the run of 65535 can be checked for its
    // length only.
    if (c.count > static_cast<std::int32_t>(LineBuffer::kCapacity)) continue;
    // A fresh line for each case, since runs append.
    TwinLine line;
    line.run(Glyph::double_rule, c.from, c.to);
    const std::string expected = rep(kDoubleRule, static_cast<std::size_t>(c.count));
    EXPECT_EQ(line.text_bytes(), expected) << c.from << ", " << c.to;
    EXPECT_EQ(line.ansi_bytes(), expected) << c.from << ", " << c.to;
  }
}

}  // namespace
}  // namespace kestrum
