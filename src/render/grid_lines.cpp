/*
 * Draws the frame, the grid rules and the centred lines of both bulletins. Each function collects
 * its output in a local TwinLine and writes it to the pair at the end. A line without a colour
 * call takes the colour left by the one before, so the order in which lines are written matters.
 */
#include "render/grid_lines.h"

#include <cstddef>
#include <cstdint>

#include "render/twin_line.h"

namespace kestrum {
namespace {

// The widest text that write_centred_line places: a longer one would start on the left frame.
constexpr std::size_t kCentredTextLimit = 71;

}  // namespace

// Columns beyond the eleven junctions end in `right`, so the grid needs exactly twelve columns to
// close the line once.
void draw_grid_rule(BulletinPair& bulletins, Glyph left, const JunctionPattern& junctions,
                    Glyph right) {
  TwinLine line;
  line.both(left);
  for (std::size_t i = 0; i < kColumnGrid.size(); ++i) {
    line.run(Glyph::rule, kColumnGrid[i].from_column, kColumnGrid[i].to_column);
    line.both(i < junctions.size() ? junctions[i] : right);
  }
  line.end_line();
  line.write(bulletins);
}

void write_top_frame(BulletinPair& bulletins) {
  TwinLine clear;
  clear.text_only("\x0c");
  clear.ansi(Colour::CLEAR_SCREEN);
  clear.end_line();
  clear.end_line();
  clear.write(bulletins);

  TwinLine line;
  line.ansi(Colour::BRIGHT_RED);
  line.both(Glyph::top_left);
  line.run(Glyph::double_rule, kFirstInterior, kLastColumn);
  line.both(Glyph::top_right);
  line.end_line();
  line.write(bulletins);
}

void write_bottom_border(BulletinPair& bulletins) {
  TwinLine border;
  border.both(Glyph::bottom_left);
  border.run(Glyph::double_rule, kFirstInterior, kLastColumn);
  border.ansi(Colour::RED);
  border.both(Glyph::bottom_right);
  border.end_line();
  // Set after the line end so that the reset follows everything else.
  border.ansi(Colour::RESET);
  border.write(bulletins);
}

void write_centred_line(BulletinPair& bulletins, std::string_view text, Colour opening,
                        Colour closing) {
  // At 71 characters the start is (75 - 71) / 2 = 2, the first interior column; 72 would give 1.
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
