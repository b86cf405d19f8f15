// The caller row, described once as the cells of the twelve grid columns. The general row walks
// the cells over the call; the prebuilt row is the same walk over a blank call, done once, with
// holes where the figures go and every form of the label and flag cells ready to copy.
#include "render/caller_row.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "io/fixed_text.h"
#include "render/row_cells.h"
#include "render/twin_line.h"

namespace kestrum {
namespace {

using namespace row_cells;

// The row as it is laid out, for any figures.
class GeneralRow : public TwinLine {
 public:
  void mark_colour(std::size_t) {}
  void mark_figure(std::size_t) {}
  void write_cell(std::size_t, const RowCell& cell, std::size_t width, std::size_t form) {
    write_form(*this, cell, width, form);
  }
};

// One bulletin's prebuilt row: the bytes up to the bar after the last figure with zeros and
// blanks in the holes, where each hole and colour starts, and every form of the other cells.
struct PrebuiltRow {
  std::string prefix;
  std::array<std::size_t, kRowCells.size()> colour_at{};
  std::array<std::size_t, kRowCells.size()> figure_at{};
  std::array<std::vector<std::string>, kRowCells.size()> forms;
  std::string_view operator_colour;  // what stands at colour_at for the operator's name
  std::size_t longest = 0;           // the prefix and the longest form of every cell
};

struct PrebuiltRows {
  PrebuiltRow text;
  PrebuiltRow ansi;
  // Only a colour of the same length as CYAN can take its place, and only a row that fits the
  // line buffer is built in one.
  bool usable = false;
};

// Walks the row over a blank call once, marking the holes and keeping every form.
class PrebuiltRowBuilder : public TwinLine {
 public:
  explicit PrebuiltRowBuilder(PrebuiltRows& rows) : rows_(rows) {}
  void mark_colour(std::size_t column) {
    rows_.text.colour_at[column] = text_bytes().size();
    rows_.ansi.colour_at[column] = ansi_bytes().size();
  }
  void mark_figure(std::size_t column) {
    rows_.text.figure_at[column] = text_bytes().size();
    rows_.ansi.figure_at[column] = ansi_bytes().size();
  }
  void write_cell(std::size_t column, const RowCell& cell, std::size_t width, std::size_t) {
    std::size_t longest_text = 0;
    std::size_t longest_ansi = 0;
    for (std::size_t form = 0; form < form_count(cell); ++form) {
      TwinLine piece;
      write_form(piece, cell, width, form);
      rows_.text.forms[column].emplace_back(piece.text_bytes());
      rows_.ansi.forms[column].emplace_back(piece.ansi_bytes());
      longest_text = std::max(longest_text, piece.text_bytes().size());
      longest_ansi = std::max(longest_ansi, piece.ansi_bytes().size());
    }
    rows_.text.longest += longest_text;
    rows_.ansi.longest += longest_ansi;
  }

 private:
  PrebuiltRows& rows_;
};

PrebuiltRows build_prebuilt_rows() {
  PrebuiltRows rows;
  CallRecord blank;
  std::memset(blank.caller_name, ' ', kNameWidth);
  PrebuiltRowBuilder builder(rows);
  lay_out_row(builder, blank, false);
  rows.text.prefix = builder.text_bytes();
  rows.ansi.prefix = builder.ansi_bytes();
  rows.text.longest += rows.text.prefix.size();
  rows.ansi.longest += rows.ansi.prefix.size();
  rows.ansi.operator_colour = palette_sequence(Colour::WHITE);
  rows.usable = palette_sequence(Colour::WHITE).size() == palette_sequence(Colour::CYAN).size() &&
                std::max(rows.text.longest, rows.ansi.longest) <= LineBuffer::kCapacity;
  return rows;
}

const PrebuiltRows& prebuilt_rows() {
  static const PrebuiltRows kRows = build_prebuilt_rows();
  return kRows;
}

constexpr std::int32_t largest_in(std::size_t width) {
  std::int32_t largest = 0;
  for (std::size_t i = 0; i < width; ++i) largest = largest * 10 + 9;
  return largest;
}

bool in_two_digits(std::int16_t value) {
  return value >= 0 && value <= 99;
}

// Every figure fits its hole without a sign, and the name is its full 20 characters.
bool fits_the_prebuilt_row(const CallRecord& call) {
  bool fits = true;
  for_each_cell([&](auto index) {
    constexpr std::size_t kColumn = decltype(index)::value;
    constexpr RowCell kCell = kRowCells[kColumn];
    if constexpr (kCell.content == CellContent::kTime) {
      fits = fits && in_two_digits(call.*kCell.field) && in_two_digits(call.*kCell.minute);
    } else if constexpr (kCell.content == CellContent::kCount) {
      constexpr std::int32_t kLargest =
          largest_in(static_cast<std::size_t>(kColumnGrid[kColumn].width));
      fits = fits && call.*kCell.field >= 0 && call.*kCell.field <= kLargest;
    } else if constexpr (kCell.content == CellContent::kName) {
      fits = fits && std::memchr(call.caller_name, '\0', kNameWidth) == nullptr;
    }
  });
  return fits;
}

// "  0" to "999": the last three places of a right-aligned figure below 1000.
constexpr auto kLastThree = [] {
  std::array<std::array<char, 3>, 1000> table{};
  for (std::size_t value = 0; value < table.size(); ++value) {
    std::size_t rest = value;
    for (std::size_t i = 3; i-- > 0;) {
      table[value][i] = i == 2 || rest != 0 ? static_cast<char>('0' + rest % 10) : ' ';
      rest /= 10;
    }
  }
  return table;
}();

// Right-aligned in the blanks already there; the hole's last place is always written.
void right_aligned(char* at, std::size_t width, std::int16_t value) {
  if (width >= 3 && value >= 0 && value < 1000) {
    std::memcpy(at + width - 3, kLastThree[static_cast<std::size_t>(value)].data(), 3);
    return;
  }
  int rest = value;
  std::size_t i = width;
  do {
    at[--i] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0 && i > 0);
}

void write_prebuilt(TextWriter& out, const PrebuiltRow& row, const CallRecord& call,
                    bool operator_call) {
  char bytes[LineBuffer::kCapacity];
  std::memcpy(bytes, row.prefix.data(), row.prefix.size());
  std::size_t size = row.prefix.size();
  for_each_cell([&](auto index) {
    constexpr std::size_t kColumn = decltype(index)::value;
    constexpr RowCell kCell = kRowCells[kColumn];
    char* at = bytes + row.figure_at[kColumn];
    if constexpr (kCell.content == CellContent::kTime) {
      write_two_digits(at, call.*kCell.field);
      write_two_digits(at + kMinuteOffset, call.*kCell.minute);
    } else if constexpr (kCell.content == CellContent::kName) {
      if (operator_call && !row.operator_colour.empty()) {
        std::memcpy(bytes + row.colour_at[kColumn], row.operator_colour.data(),
                    row.operator_colour.size());
      }
      std::memcpy(at, call.caller_name, kNameWidth);
    } else if constexpr (kCell.content == CellContent::kCount) {
      right_aligned(at, static_cast<std::size_t>(kColumnGrid[kColumn].width), call.*kCell.field);
    } else {
      const std::string& form = row.forms[kColumn][form_of(kCell, call)];
      std::memcpy(bytes + size, form.data(), form.size());
      size += form.size();
    }
  });
  out.write(std::string_view(bytes, size));
}

}  // namespace

void write_caller_row(BulletinPair& bulletins, const CallRecord& call,
                      std::string_view operator_name) {
  const PrebuiltRows& rows = prebuilt_rows();
  if (!rows.usable || !fits_the_prebuilt_row(call)) {
    write_general_caller_row(bulletins, call, operator_name);
    return;
  }
  const bool operator_call = is_operator_call(call, operator_name);
  write_prebuilt(bulletins.text_bulletin, rows.text, call, operator_call);
  write_prebuilt(bulletins.ansi_bulletin, rows.ansi, call, operator_call);
}

void write_general_caller_row(BulletinPair& bulletins, const CallRecord& call,
                              std::string_view operator_name) {
  GeneralRow line;
  lay_out_row(line, call, is_operator_call(call, operator_name));
  line.write(bulletins);
}

}  // namespace kestrum
