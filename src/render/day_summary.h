// The end of both bulletins: totals row or no-callers panel, legend and bottom border.
#pragma once

#include <string_view>

#include "render/bulletin_pair.h"
#include "scan/call_record.h"

namespace kestrum {

// The totals row when calls were listed, else the no-callers panel.
void write_day_summary(BulletinPair& bulletins, const DayTotals& totals);
void write_totals_row(BulletinPair& bulletins, const DayTotals& totals);
void write_no_callers_panel(BulletinPair& bulletins);

// The two legend lines, the bottom border and, in the ANSI bulletin, the final reset.
void write_legend_footer(BulletinPair& bulletins);

// The centred text of the no-callers panel: 9 blanks, the words, 11 blanks.
inline constexpr std::string_view no_callers_text = "         No callers today           ";

// The legend texts: a credit field of 49 (48) characters, then the words that end at the
// equals sign in column 70 and lead into the Stat letters.
inline constexpr std::string_view legend_text_1 =
    "KESTRUM 1.0 caller activity bulletin"
    "             "
    "New user/Fast login=";
inline constexpr std::string_view legend_text_2 =
    "Written by KESTRUM from the activity log"
    "        "
    "Page sysop/Drop.carr=  ";

}  // namespace kestrum
