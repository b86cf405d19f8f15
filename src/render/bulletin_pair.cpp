#include "render/bulletin_pair.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "render/twin_line.h"

namespace kestrum {
namespace {

// CP437 bytes, in the order of the Glyph enumeration.
constexpr std::array<char, 13> BoxGlyphs = {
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
constexpr std::array<std::string_view, 11> AnsiPalette = {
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

static_assert(BoxGlyphs.size() == static_cast<std::size_t>(Glyph::cross) + 1);
static_assert(AnsiPalette.size() == static_cast<std::size_t>(Colour::BRIGHT_RED) + 1);

// The grid table must tile columns 2 to 74 with a boundary after every column, and every
// label must fill its column, or the heading row and the rules would drift apart.
constexpr bool grid_tiles_the_interior() {
  std::int16_t next = kFirstInterior;
  for (const GridColumn& column : ColumnGrid) {
    if (column.from_column != next) return false;
    if (column.to_column - column.from_column != column.width) return false;
    if (column.label.size() != static_cast<std::size_t>(column.width)) return false;
    next = static_cast<std::int16_t>(column.to_column + 1);
  }
  return next == kLastColumn + 1;
}
static_assert(grid_tiles_the_interior());

// The widest text that write_centred_line places: a longer one would start on the left frame.
constexpr std::size_t kCentredTextLimit = 71;

}  // namespace

char glyph_byte(Glyph glyph) {
  return BoxGlyphs[static_cast<std::size_t>(glyph)];
}

std::string_view palette_sequence(Colour colour) {
  return AnsiPalette[static_cast<std::size_t>(colour)];
}

void repeat_glyph(TextWriter& stream, Glyph glyph, std::int16_t from_column,
                  std::int16_t to_column) {
  char chunk[80];
  std::memset(chunk, glyph_byte(glyph), sizeof chunk);
  std::int32_t left = glyph_run_length(from_column, to_column);
  while (left > 0) {
    const std::int32_t count = std::min<std::int32_t>(left, std::int32_t{sizeof chunk});
    stream.write(std::string_view(chunk, static_cast<std::size_t>(count)));
    left -= count;
  }
}

void draw_grid_rule(BulletinPair& bulletins, Glyph left, const JunctionPattern& junctions,
                    Glyph right) {
  TwinLine line;
  line.both(left);
  for (std::size_t i = 0; i < ColumnGrid.size(); ++i) {
    line.run(Glyph::rule, ColumnGrid[i].from_column, ColumnGrid[i].to_column);
    line.both(i < junctions.size() ? junctions[i] : right);
  }
  line.end_line();
  line.write(bulletins);
}

void write_centred_line(BulletinPair& bulletins, std::string_view text, Colour opening,
                        Colour closing) {
  text = text.substr(0, kCentredTextLimit);
  const auto length = static_cast<std::int16_t>(text.size());
  // (75 - L) / 2 drops the remainder, so the blanks after the text are two or three more.
  const auto start = static_cast<std::int16_t>((kLastColumn - length) / 2);
  const auto after = static_cast<std::int16_t>(start + length);

  TwinLine line;
  line.both(Glyph::bar);
  line.ansi(opening);
  line.run(Glyph::blank, kFirstInterior, start);
  line.both(text);
  line.run(Glyph::blank, after, kLastColumn);
  line.ansi(closing);
  line.both(Glyph::bar);
  line.end_line();
  line.write(bulletins);
}

}  // namespace kestrum
