// The framing lines of both bulletins, each assembled once for the two of them: the grid's
// rules and the centred lines of the header.
#pragma once

#include <array>
#include <string_view>

#include "render/bulletin_pair.h"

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

}  // namespace kestrum
