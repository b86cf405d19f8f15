#include "render/day_summary.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "render/grid_lines.h"
#include "render/number_format.h"
#include "render/twin_line.h"

namespace kestrum {
namespace {

static_assert(kNoCallersText.size() == 36);
// The credit fields are 49 and 48 wide, so both equals signs land in column 70.
static_assert(kLegendText1.size() == 69 && kLegendText1.substr(49) == "New user/Fast login=");
static_assert(kLegendText2.size() == 71 && kLegendText2.substr(48) == "Page sysop/Drop.carr=  ");

// The rules around the totals: the first two boundaries end above the merged label cell.
constexpr JunctionPattern kAboveTotals = {
    Glyph::up_tee, Glyph::up_tee, Glyph::cross, Glyph::cross, Glyph::cross, Glyph::cross,
    Glyph::cross,  Glyph::cross,  Glyph::cross, Glyph::cross, Glyph::cross,
};
constexpr JunctionPattern kBelowTotals = {
    Glyph::rule,   Glyph::rule,   Glyph::up_tee, Glyph::up_tee, Glyph::up_tee, Glyph::up_tee,
    Glyph::up_tee, Glyph::up_tee, Glyph::up_tee, Glyph::up_tee, Glyph::up_tee,
};

// The two legend lines: the text in BLUE, then the Stat letters it explains in the colours of
// the caller rows, but "C" in MAGENTA.
struct LegendLetters {
  Colour colour;
  std::string_view text;
};
struct LegendLine {
  std::string_view text;
  std::array<LegendLetters, 2> letters;
};
constexpr std::array<LegendLine, 2> kLegendLines = {{
    {kLegendText1, {{{Colour::YELLOW, "N"}, {Colour::WHITE, "F  "}}}},
    {kLegendText2, {{{Colour::GREEN, "P"}, {Colour::MAGENTA, "C"}}}},
}};

}  // namespace

void write_day_summary(BulletinPair& bulletins, const DayTotals& totals) {
  if (totals.calls > 0) {
    write_totals_row(bulletins, totals);
  } else {
    write_no_callers_panel(bulletins);
  }
}

void write_no_callers_panel(BulletinPair& bulletins) {
  draw_grid_rule(bulletins, Glyph::left_tee, uniform_junctions(Glyph::up_tee), Glyph::right_tee);
  write_centred_line(bulletins, kNoCallersText, Colour::BLINK_MAGENTA, Colour::BRIGHT_RED);
  draw_grid_rule(bulletins, Glyph::left_tee, uniform_junctions(Glyph::rule), Glyph::right_tee);
}

void write_totals_row(BulletinPair& bulletins, const DayTotals& totals) {
  draw_grid_rule(bulletins, Glyph::left_tee, kAboveTotals, Glyph::right_tee);

  TwinLine line;
  line.both(Glyph::bar);
  for (std::size_t i = 0; i < kLabelledTotals.size(); ++i) {
    if (i > 0) line.both(" ");
    line.ansi(Colour::CYAN);
    line.both(kLabelledTotals[i].label);
    line.ansi(Colour::GREEN);
    line.both(totals.*kLabelledTotals[i].count, kWidth3);
  }
  line.ansi(Colour::RED);
  line.both("    ");
  line.both(Glyph::bar);
  for (const ColumnTotal& column : kColumnTotals) {
    line.ansi(Colour::GREEN);
    line.both(totals.*column.count, column.format);
    line.ansi(Colour::RED);
    line.both(Glyph::bar);
  }
  // The Stat cell has nothing to total; its blanks stay in the RED of the bar before.
  line.both("    ");
  line.both(Glyph::bar);
  line.end_line();
  line.write(bulletins);

  draw_grid_rule(bulletins, Glyph::left_tee, kBelowTotals, Glyph::right_tee);
}

void write_legend_footer(BulletinPair& bulletins) {
  for (const LegendLine& legend : kLegendLines) {
    TwinLine line;
    line.both(Glyph::bar);
    line.ansi(Colour::BLUE);
    line.both(legend.text);
    for (const LegendLetters& letters : legend.letters) {
      line.ansi(letters.colour);
      line.both(letters.text);
    }
    line.ansi(Colour::RED);
    line.both(Glyph::bar);
    line.end_line();
    line.write(bulletins);
  }

  write_bottom_border(bulletins);
}

}  // namespace kestrum
