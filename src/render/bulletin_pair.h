// The two bulletins written in step on one 75-column grid, and the drawing operations.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "run/text_file.h"

namespace kestrum {

struct BulletinPair {
  TextWriter& text_bulletin;
  TextWriter& ansi_bulletin;
};

// The thirteen CP437 drawing glyphs, in table order.
enum class Glyph : std::uint8_t {
  blank,
  top_left,
  rule,
  double_rule,
  top_right,
  bar,
  bottom_left,
  bottom_right,
  left_tee,
  right_tee,
  down_tee,
  up_tee,
  cross,
};

// The escape sequences of the ANSI bulletin, in table order.
enum class Colour : std::uint8_t {
  BLUE,
  RED,
  GREEN,
  YELLOW,
  CYAN,
  MAGENTA,
  WHITE,
  CLEAR_SCREEN,
  RESET,
  BLINK_MAGENTA,
  BRIGHT_RED,
};

// The CP437 byte of a glyph.
char glyph_byte(Glyph glyph);
// The escape sequence of a palette entry.
std::string_view palette_sequence(Colour colour);

// Writes `glyph` (to_column - from_column) times, nothing when to_column <= from_column.
void repeat_glyph(TextWriter& stream, Glyph glyph, std::int16_t from_column,
                  std::int16_t to_column);

// Junction glyphs for the eleven inner boundary columns 7, 14, 35, ... 70, in that order.
using JunctionPattern = std::array<Glyph, 11>;

// One whole rule line, the same bytes in both bulletins, in the colour in force.
void draw_grid_rule(BulletinPair& bulletins, Glyph left, const JunctionPattern& junctions,
                    Glyph right);

// One framed line with `text` (at most 71 characters, no line end) centred.
void write_centred_line(BulletinPair& bulletins, std::string_view text, Colour opening,
                        Colour closing);

}  // namespace kestrum
