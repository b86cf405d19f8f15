// The end of both bulletins: totals row or no-callers panel, legend and bottom border.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "render/bulletin_pair.h"
#include "render/number_format.h"
#include "scan/call_record.h"

namespace kestrum {

// The totals row described once: what it shows, in its order, and the name of each total in
// the day's JSON.

// The labelled counts of the merged first cell, each label CYAN and its number GREEN.
struct LabelledTotal {
  std::string_view key;
  std::string_view label;
  std::int16_t DayTotals::*count;
};
inline constexpr std::array<LabelledTotal, 3> kLabelledTotals = {{
    {"calls", "Calls:", &DayTotals::calls},
    {"new_users", "New:", &DayTotals::new_users},
    {"carrier_drops", "Carrier:", &DayTotals::carrier_drops},
}};

// The totals under the grid columns from Time to Mail, each GREEN with a RED bar after it.
struct ColumnTotal {
  std::string_view key;
  std::int16_t DayTotals::*count;
  DecimalFormat format;
};
inline constexpr std::array<ColumnTotal, 8> kColumnTotals = {{
    {"minutes", &DayTotals::minutes, kWidth4},
    {"messages", &DayTotals::messages, kWidth3},
    {"uploads", &DayTotals::uploads, kWidth3},
    {"downloads", &DayTotals::downloads, kWidth3},
    {"bulletins", &DayTotals::bulletins, kWidth3},
    {"questionnaires", &DayTotals::questionnaires, kWidth3},
    {"newsletters", &DayTotals::newsletters, kWidth4},
    {"mail_calls", &DayTotals::mail_calls, kWidth4},
}};

// The totals row when calls were listed, else the no-callers panel.
void write_day_summary(BulletinPair& bulletins, const DayTotals& totals);
void write_totals_row(BulletinPair& bulletins, const DayTotals& totals);
void write_no_callers_panel(BulletinPair& bulletins);

// The two legend lines, the bottom border and, in the ANSI bulletin, the final reset.
void write_legend_footer(BulletinPair& bulletins);

// The centred text of the no-callers panel: 9 blanks, the words, 11 blanks.
inline constexpr std::string_view kNoCallersText = "         No callers today           ";

// The legend texts: a credit field of 49 (48) characters, then the words that end at the
// equals sign in column 70 and lead into the Stat letters.
inline constexpr std::string_view kLegendText1 =
    "KESTRUM 1.0 caller activity bulletin"
    "             "
    "New user/Fast login=";
inline constexpr std::string_view kLegendText2 =
    "Written by KESTRUM from the activity log"
    "        "
    "Page sysop/Drop.carr=  ";

}  // namespace kestrum
