// The two bulletins written in step on one 75-column grid: their glyphs, palette and columns.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "io/text_writer.h"

namespace kestrum {

struct BulletinPair {
  TextWriter& text_bulletin;
  TextWriter& ansi_bulletin;
};

// The glyphs keep the lower_case names and the colours the UPPER_CASE names that the
// system's description gives them, apart from the house's kName.
// NOLINTBEGIN(readability-identifier-naming)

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

// NOLINTEND(readability-identifier-naming)

// One of the twelve grid columns of the 75-column line: its heading label, exactly as wide as
// the column, and the run of glyphs that fills it (from_column up to to_column - 1, so
// to_column is the boundary after it).
struct GridColumn {
  std::string_view label;
  std::int16_t width;
  std::int16_t from_column;
  std::int16_t to_column;
};

inline constexpr std::array<GridColumn, 12> kColumnGrid = {{
    {"Logon", 5, 2, 7},
    {"Logoff", 6, 8, 14},
    {"Name                ", 20, 15, 35},
    {"Time", 4, 36, 40},
    {"Msg", 3, 41, 44},
    {"Upl", 3, 45, 48},
    {"Dnl", 3, 49, 52},
    {"Bul", 3, 53, 56},
    {"Que", 3, 57, 60},
    {"News", 4, 61, 65},
    {"Mail", 4, 66, 70},
    {"Stat", 4, 71, 75},
}};

// Column 1 and column 75 hold the frame; the interior begins at column 2.
inline constexpr std::int16_t kFirstInterior = 2;
inline constexpr std::int16_t kLastColumn = 75;

// The CP437 byte of a glyph.
char glyph_byte(Glyph glyph);
// The escape sequence of a palette entry.
std::string_view palette_sequence(Colour colour);

// How many glyphs a run from from_column up to to_column holds: none unless to_column is greater.
inline constexpr std::int32_t glyph_run_length(std::int16_t from_column, std::int16_t to_column) {
  return to_column > from_column ? std::int32_t{to_column} - from_column : 0;
}

}  // namespace kestrum
