// The end of both bulletins: totals row or no-callers panel, legend and bottom border.
#pragma once

#include "render/bulletin_pair.h"
#include "scan/call_record.h"

namespace kestrum {

// The totals row when calls were listed, else the no-callers panel.
void write_day_summary(BulletinPair& bulletins, const DayTotals& totals);
void write_totals_row(BulletinPair& bulletins, const DayTotals& totals);
void write_no_callers_panel(BulletinPair& bulletins);

// The two legend lines, the bottom border and, in the ANSI bulletin, the final reset.
void write_legend_footer(BulletinPair& bulletins);

}  // namespace kestrum
