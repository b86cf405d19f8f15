// The caller row described once, cell by cell: what both bulletins lay out in each grid
// column and what the day's JSON calls it, from the same fields of the CallRecord.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "render/bulletin_pair.h"
#include "scan/call_record.h"

namespace kestrum {

// What one grid column of the row holds.
enum class CellContent : std::uint8_t {
  kTime,         // "%2.2d:%2.2d", then blanks to the column's width
  kName,         // caller_name, WHITE for the operator's calls, CYAN for the others
  kCount,        // "%3d" or "%4d": right-aligned in the column's width
  kFlagLabel,    // a blank and the CYAN label when the flag is set, else blanks
  kStatusLabel,  // a blank and the CYAN label of the status, or blanks for one without
  kStatFlags,    // each set flag's letter in its colour, a blank for each clear one
};

struct RowCell {
  std::string_view key;  // the cell's name in the day's JSON; the Stat cell's flags have theirs
  CellContent content;
  std::int16_t CallRecord::*field = nullptr;   // the count, the hour, the flag or the status
  std::int16_t CallRecord::*minute = nullptr;  // a time's minute
  std::span<const std::string_view> labels{};  // a label cell's labels; the first is blank
  std::span<const std::string_view> words{};   // a status cell's value in words, by status
};

inline constexpr std::array<std::string_view, 2> kNewsLabels = {"", "Yes"};
// By MailStatus; kNoMail leaves the cell blank.
inline constexpr std::array<std::string_view, 4> kMailLabels = {"", "Upl", "Dnl", "U&D"};
inline constexpr std::array<std::string_view, 4> kMailWords = {"none", "uploaded", "downloaded",
                                                               "both"};
static_assert(kMailLabels.size() == kMailBoth + 1 && kMailWords.size() == kMailLabels.size());

// The Stat cell: one position per flag, each letter in its own colour.
struct StatFlag {
  std::string_view key;
  std::int16_t CallRecord::*flag;
  std::string_view letter;
  Colour colour;
};
inline constexpr std::array<StatFlag, 4> kStatFlags = {{
    {"new_user", &CallRecord::new_user, "N", Colour::YELLOW},
    {"fast_login", &CallRecord::fast_login, "F", Colour::WHITE},
    {"paged_sysop", &CallRecord::paged_sysop, "P", Colour::GREEN},
    {"dropped_carrier", &CallRecord::dropped_carrier, "C", Colour::BLINK_MAGENTA},
}};

// The row, one cell a column of ColumnGrid, in its order.
inline constexpr std::array<RowCell, 12> kRowCells = {{
    {"logon", CellContent::kTime, &CallRecord::logon_hour, &CallRecord::logon_minute},
    {"logoff", CellContent::kTime, &CallRecord::logoff_hour, &CallRecord::logoff_minute},
    {"name", CellContent::kName},
    {"minutes", CellContent::kCount, &CallRecord::minutes_online},
    {"messages", CellContent::kCount, &CallRecord::messages},
    {"uploads", CellContent::kCount, &CallRecord::uploads},
    {"downloads", CellContent::kCount, &CallRecord::downloads},
    {"bulletins", CellContent::kCount, &CallRecord::bulletins},
    {"questionnaires", CellContent::kCount, &CallRecord::questionnaires},
    {"newsletter", CellContent::kFlagLabel, &CallRecord::newsletter, nullptr, kNewsLabels},
    {"mail", CellContent::kStatusLabel, &CallRecord::mail_status, nullptr, kMailLabels, kMailWords},
    {"stat", CellContent::kStatFlags},
}};

}  // namespace kestrum
