// The bulletin of a period of days, in the day bulletin's frame, glyphs and colours: a row for
// each day and the period's totals, the calls by hour as a bar chart, and the regulars.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "render/bulletin_header.h"
#include "render/bulletin_pair.h"
#include "scan/period_days.h"
#include "scan/period_tally.h"

namespace kestrum {

// One column of a period grid: its heading label, exactly as wide as the column.
struct PeriodColumn {
  std::string_view label;
  std::int16_t width;
};

// The days' table: twelve columns between thirteen bars, 75 columns in all.
inline constexpr std::array<PeriodColumn, 12> kDayColumns = {{
    {"Day       ", 10},
    {"Calls", 5},
    {"New ", 4},
    {"Drop", 4},
    {"Time  ", 6},
    {"Msg  ", 5},
    {"Upl  ", 5},
    {"Dnl  ", 5},
    {"Bul  ", 5},
    {"Que ", 4},
    {"News", 4},
    {"Mail ", 5},
}};

// The regulars' table.
inline constexpr std::array<PeriodColumn, 8> kRegularColumns = {{
    {"No.", 3},
    {"Regular caller      ", 20},
    {"Calls", 5},
    {"Time  ", 6},
    {"Msg  ", 5},
    {"Upl  ", 5},
    {"Dnl  ", 5},
    {"Last seen        ", 17},
}};

// The figures of a day's row and of the totals row, in the order of kDayColumns from Calls on.
std::array<std::int32_t, 11> row_figures(const PeriodTotals& totals);

// The most a cell of `width` shows; a figure above it shows this.
constexpr std::int32_t cell_most(std::int16_t width) {
  std::int32_t most = 1;
  for (std::int16_t i = 0; i < width; ++i) most *= 10;
  return most - 1;
}

// The banner of each kind of period.
std::string_view period_banner(PeriodDays::Kind kind);

// The period in words, assembled in `work`: "December, 2026", "The week of Monday 21st to
// Sunday 27th December, 2026", "The 30 days from ... to ...".
std::string_view period_text(const PeriodDays& period, DateBuffer& work);

// A day as its row shows it: "Mon 21 Dec", 10 characters; with its year, 15.
std::string_view short_day_text(const CalendarDate& date, bool with_year, DateBuffer& work);

// The whole bulletin, once the log is read. The caller whose stored name holds
// `operator_name` shows it in WHITE among the regulars, as in the caller rows.
void write_period_bulletin(BulletinPair& bulletins, const BulletinTitles& titles,
                           const PeriodDays& period, const PeriodTally& tally,
                           std::string_view operator_name);

// The panel of a period without calls, and the credit line at its foot.
inline constexpr std::string_view kNoCallersInPeriod = "No callers in this period";
inline constexpr std::string_view kPeriodCredit = "Written by KESTRUM from the activity log";

}  // namespace kestrum
