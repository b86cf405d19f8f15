// The caller row, described once as the cells of the twelve grid columns, and the walk that
// lays a row out from them: the general row walks the cells over the call, the prebuilt row
// (render/caller_row.cpp) walks them once over a blank call, and the day's JSON
// (render/day_json.cpp) names each cell by its key.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "io/fixed_text.h"
#include "render/number_format.h"
#include "render/twin_line.h"
#include "scan/call_record.h"

namespace kestrum::row_cells {

// What one grid column of the row holds.
enum class CellContent : std::uint8_t {
  kTime,         // "%2.2d:%2.2d", then blanks to the column's width
  kName,         // caller_name, WHITE for the operator's calls, CYAN for the others
  kCount,        // "%3d" or "%4d": right-aligned in the column's width
  kFlagLabel,    // a blank and the CYAN label when the flag is set, else blanks
  kStatusLabel,  // a blank and the CYAN label of the status, or blanks for one without
  kStatFlags,    // each set flag's letter in its colour, a blank for each clear one
};

// Time, name and count cells are figures: the prebuilt row keeps a hole for each.
constexpr bool is_figure(CellContent content) {
  return content == CellContent::kTime || content == CellContent::kName ||
         content == CellContent::kCount;
}

struct RowCell {
  std::string_view key;  // the cell's name in the day's JSON; the Stat cell's flags have theirs
  CellContent content;
  std::int16_t CallRecord::*field = nullptr;   // the count, the hour, the flag or the status
  std::int16_t CallRecord::*minute = nullptr;  // a time's minute
  std::span<const std::string_view> labels{};  // a label cell's labels; the first is blank
  std::span<const std::string_view> words{};   // a status cell's value in words, by status
};

constexpr std::array<std::string_view, 2> kNewsLabels = {"", "Yes"};
// By MailStatus; kNoMail leaves the cell blank.
constexpr std::array<std::string_view, 4> kMailLabels = {"", "Upl", "Dnl", "U&D"};
constexpr std::array<std::string_view, 4> kMailWords = {"none", "uploaded", "downloaded", "both"};
static_assert(kMailLabels.size() == kMailBoth + 1 && kMailWords.size() == kMailLabels.size());

// The Stat cell: one position per flag, each letter in its own colour.
struct StatFlag {
  std::string_view key;
  std::int16_t CallRecord::*flag;
  std::string_view letter;
  Colour colour;
};
constexpr std::array<StatFlag, 4> kStatFlags = {{
    {"new_user", &CallRecord::new_user, "N", Colour::YELLOW},
    {"fast_login", &CallRecord::fast_login, "F", Colour::WHITE},
    {"paged_sysop", &CallRecord::paged_sysop, "P", Colour::GREEN},
    {"dropped_carrier", &CallRecord::dropped_carrier, "C", Colour::BLINK_MAGENTA},
}};

// The row, one cell a column of kColumnGrid, in its order.
constexpr std::array<RowCell, 12> kRowCells = {{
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

constexpr std::size_t kNameWidth = sizeof(CallRecord::caller_name) - 1;
// "HH:MM": two digits, the colon, two digits.
constexpr std::size_t kMinuteOffset = kTwoDigits.width + 1;
constexpr std::size_t kTimeWidth = kMinuteOffset + kTwoDigits.width;
constexpr std::string_view kBlanks = "    ";

// Every cell fills its grid column when its figures fit, and the prebuilt row's holes all
// stand before the cells it copies whole.
constexpr bool cells_fill_the_grid() {
  if (kRowCells.size() != kColumnGrid.size()) return false;
  bool past_figures = false;
  for (std::size_t i = 0; i < kRowCells.size(); ++i) {
    const RowCell& cell = kRowCells[i];
    const auto width = static_cast<std::size_t>(kColumnGrid[i].width);
    if (is_figure(cell.content) && past_figures) return false;
    if (!is_figure(cell.content)) past_figures = true;
    switch (cell.content) {
      case CellContent::kTime:
        if (width < kTimeWidth || width - kTimeWidth > kBlanks.size()) return false;
        break;
      case CellContent::kName:
        if (width != kNameWidth) return false;
        break;
      case CellContent::kCount:
        // Up to four places, so the largest figure that fits is a 16-bit number.
        if (width < 1 || width > 4) return false;
        break;
      case CellContent::kFlagLabel:
      case CellContent::kStatusLabel:
        if (cell.labels.empty() || !cell.labels[0].empty() || width != kBlanks.size()) {
          return false;
        }
        for (std::string_view label : cell.labels.subspan(1)) {
          if (label.size() + 1 != width) return false;
        }
        break;
      case CellContent::kStatFlags:
        if (width != kStatFlags.size()) return false;
        break;
    }
  }
  return past_figures;
}
static_assert(cells_fill_the_grid());

template <typename Visit, std::size_t... kColumn>
void visit_cells(Visit& visit, std::index_sequence<kColumn...>) {
  (visit(std::integral_constant<std::size_t, kColumn>{}), ...);
}

// Calls `visit` with each column's index as a constant, so every cell's content is known when
// its code is compiled.
template <typename Visit>
void for_each_cell(Visit&& visit) {
  visit_cells(visit, std::make_index_sequence<kRowCells.size()>{});
}

// The name as stored, up to its NUL and never beyond its 20 characters.
inline std::string_view stored_name(const CallRecord& call) {
  return bounded_text(call.caller_name, kNameWidth);
}

// A call whose stored name holds `operator_name` is the operator's.
inline bool is_operator_call(const CallRecord& call, std::string_view operator_name) {
  return holds(stored_name(call), operator_name);
}

// How many forms a label or flag cell takes, and which of them the call's figures pick.
constexpr std::size_t form_count(const RowCell& cell) {
  return cell.content == CellContent::kStatFlags ? std::size_t{1} << kStatFlags.size()
                                                 : cell.labels.size();
}

inline std::size_t form_of(const RowCell& cell, const CallRecord& call) {
  switch (cell.content) {
    case CellContent::kFlagLabel:
      return call.*cell.field != 0 ? 1 : 0;
    case CellContent::kStatusLabel: {
      const std::int16_t status = call.*cell.field;
      return status > 0 && static_cast<std::size_t>(status) < cell.labels.size()
                 ? static_cast<std::size_t>(status)
                 : 0;
    }
    case CellContent::kStatFlags: {
      std::size_t flags = 0;
      for (std::size_t i = 0; i < kStatFlags.size(); ++i) {
        if (call.*kStatFlags[i].flag != 0) flags |= std::size_t{1} << i;
      }
      return flags;
    }
    default:
      return 0;
  }
}

// The Stat cell's form for the flags set in `form`, and the row's closing bar.
template <typename Pen>
void write_stat_flags(Pen& pen, std::size_t form) {
  for (std::size_t i = 0; i < kStatFlags.size(); ++i) {
    if ((form >> i & 1u) == 0) {
      pen.both(" ");
    } else {
      pen.ansi(kStatFlags[i].colour);
      pen.both(kStatFlags[i].letter);
    }
  }
  // The closing bar leaves BRIGHT_RED for the next row's leading bar.
  pen.ansi(Colour::BRIGHT_RED);
  pen.both(Glyph::bar);
  pen.end_line();
}

// A label cell's form: a blank and the CYAN label, or blanks that carry no colour of their own.
template <typename Pen>
void write_label(Pen& pen, std::string_view label, std::size_t width) {
  if (label.empty()) {
    pen.both(kBlanks.substr(0, width));
  } else {
    pen.both(" ");
    pen.ansi(Colour::CYAN);
    pen.both(label);
    pen.ansi(Colour::RED);
  }
  pen.both(Glyph::bar);
}

// One form of a label or flag cell with the bar after it.
template <typename Pen>
void write_form(Pen& pen, const RowCell& cell, std::size_t width, std::size_t form) {
  if (cell.content == CellContent::kStatFlags) {
    write_stat_flags(pen, form);
  } else {
    write_label(pen, cell.labels[form], width);
  }
}

// The row of `call` through `pen`: its bytes, with the pen told where each figure's colour and
// bytes start and handed each label and flag cell to write in the form the call picks.
template <typename Pen>
void lay_out_row(Pen& pen, const CallRecord& call, bool operator_call) {
  // The leading bar shows in the colour left by the line before.
  pen.both(Glyph::bar);
  for_each_cell([&](auto index) {
    constexpr std::size_t kColumn = decltype(index)::value;
    constexpr RowCell kCell = kRowCells[kColumn];
    constexpr auto kWidth = static_cast<std::size_t>(kColumnGrid[kColumn].width);
    if constexpr (is_figure(kCell.content)) {
      pen.mark_colour(kColumn);
      const bool operator_name_cell = kCell.content == CellContent::kName && operator_call;
      pen.ansi(operator_name_cell ? Colour::WHITE : Colour::CYAN);
      pen.mark_figure(kColumn);
      if constexpr (kCell.content == CellContent::kTime) {
        pen.both(call.*kCell.field, kTwoDigits);
        pen.both(":");
        pen.both(call.*kCell.minute, kTwoDigits);
        pen.both(kBlanks.substr(0, kWidth - kTimeWidth));
      } else if constexpr (kCell.content == CellContent::kName) {
        pen.both(stored_name(call));
      } else {
        pen.both(call.*kCell.field, DecimalFormat{static_cast<std::uint8_t>(kWidth), 1});
      }
      pen.ansi(Colour::RED);
      pen.both(Glyph::bar);
    } else {
      pen.write_cell(kColumn, kCell, kWidth, form_of(kCell, call));
    }
  });
}

}  // namespace kestrum::row_cells
