// The framing lines of both bulletins, each assembled once for the two of them: the grid's
// rules and the centred lines of the header.
#pragma once

#include <array>
#include <string_view>

#include "render/bulletin_pair.h"
#include "render/twin_line.h"

namespace kestrum {

// Junction glyphs for the eleven inner boundary columns 7, 14, 35, ... 70, in that order.
using JunctionPattern = std::array<Glyph, 11>;

// The same junction at all eleven boundaries.
constexpr JunctionPattern uniform_junctions(Glyph junction) {
  JunctionPattern pattern{};
  pattern.fill(junction);
  return pattern;
}

// One whole rule line, the same bytes in both bulletins, in the colour in force.
void draw_grid_rule(BulletinPair& bulletins, Glyph left, const JunctionPattern& junctions,
                    Glyph right);

// One framed line with `text` (at most 71 characters, no line end) centred.
void write_centred_line(BulletinPair& bulletins, std::string_view text, Colour opening,
                        Colour closing);

// The first two lines: a form feed (text) or the screen's clear (ANSI), then an empty line;
// then the top of the double frame, whose BRIGHT_RED turns bold on for the whole ANSI bulletin.
void write_top_frame(BulletinPair& bulletins);

// The row of column labels, each GREEN between RED bars; `columns` hold `label`s.
template <typename Columns>
void write_heading_row(BulletinPair& bulletins, const Columns& columns) {
  TwinLine line;
  line.both(Glyph::bar);
  for (const auto& column : columns) {
    line.ansi(Colour::GREEN);
    line.both(column.label);
    line.ansi(Colour::RED);
    line.both(Glyph::bar);
  }
  line.end_line();
  line.write(bulletins);
}

// The bottom border, then the only reset of the ANSI bulletin, its last four bytes.
void write_bottom_border(BulletinPair& bulletins);

}  // namespace kestrum
