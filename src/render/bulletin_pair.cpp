#include "render/bulletin_pair.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace kestrum {
namespace {

// CP437 bytes, in the order of the Glyph enumeration.
constexpr std::array<char, 13> kBoxGlyphs = {
    '\x20',  // blank
    '\xd5',  // top_left
    '\xc4',  // rule
    '\xcd',  // double_rule
    '\xb8',  // top_right
    '\xb3',  // bar
    '\xd4',  // bottom_left
    '\xbe',  // bottom_right
    '\xc3',  // left_tee
    '\xb4',  // right_tee
    '\xc2',  // down_tee
    '\xc1',  // up_tee
    '\xc5',  // cross
};

// SGR and erase sequences, in the order of the Colour enumeration.
constexpr std::array<std::string_view, 11> kAnsiPalette = {
    "\x1b[34m",      // BLUE
    "\x1b[31m",      // RED
    "\x1b[32m",      // GREEN
    "\x1b[33m",      // YELLOW
    "\x1b[36m",      // CYAN
    "\x1b[35m",      // MAGENTA
    "\x1b[37m",      // WHITE
    "\x1b[2J",       // CLEAR_SCREEN
    "\x1b[0m",       // RESET
    "\x1b[5;35m",    // BLINK_MAGENTA
    "\x1b[0;1;31m",  // BRIGHT_RED
};

static_assert(kBoxGlyphs.size() == static_cast<std::size_t>(Glyph::cross) + 1);
static_assert(kAnsiPalette.size() == static_cast<std::size_t>(Colour::BRIGHT_RED) + 1);

// The grid table must tile columns 2 to 74 with a boundary after every column, and every
// label must fill its column, or the heading row and the rules would drift apart.
constexpr bool grid_tiles_the_interior() {
  std::int16_t next = kFirstInterior;
  for (const GridColumn& column : kColumnGrid) {
    if (column.from_column != next) return false;
    if (column.to_column - column.from_column != column.width) return false;
    if (column.label.size() != static_cast<std::size_t>(column.width)) return false;
    next = static_cast<std::int16_t>(column.to_column + 1);
  }
  return next == kLastColumn + 1;
}
static_assert(grid_tiles_the_interior());

}  // namespace

char glyph_byte(Glyph glyph) {
  return kBoxGlyphs[static_cast<std::size_t>(glyph)];
}

std::string_view palette_sequence(Colour colour) {
  return kAnsiPalette[static_cast<std::size_t>(colour)];
}

}  // namespace kestrum
