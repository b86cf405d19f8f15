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
#include <utility>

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

// The prebuilt bytes are copied in whole strides of their room, straight into the writer's
// block: a fixed count of moves that the compiler writes out, and no count of bytes.
constexpr std::size_t kStride = 16;
// The ANSI row's bytes up to the bar after the last figure take 154.
constexpr std::size_t kPrefixRoom = 10 * kStride;
// The longest form, the ANSI Stat cell with every flag set, takes 38.
constexpr std::size_t kFormRoom = 3 * kStride;
constexpr std::size_t kMostForms = std::size_t{1} << kStatFlags.size();

template <std::size_t kRoom>
struct PrebuiltPiece {
  std::array<char, kRoom> bytes{};
  std::size_t size = 0;
};

// The room of `kRoom` bytes at `at` gets all of `piece`'s room; what lies past its size is
// written over by what follows, or is past the row's end.
template <std::size_t kRoom>
char* copy_piece(char* at, const PrebuiltPiece<kRoom>& piece) {
  for (std::size_t done = 0; done < kRoom; done += kStride) {
    std::memcpy(at + done, piece.bytes.data() + done, kStride);
  }
  return at + piece.size;
}

constexpr std::size_t cells_copied_whole() {
  std::size_t count = 0;
  for (const RowCell& cell : kRowCells) count += is_figure(cell.content) ? 0 : 1;
  return count;
}

// What a prebuilt row may take of the block, its strides past its end included.
constexpr std::size_t kRowRoom = kPrefixRoom + cells_copied_whole() * kFormRoom;
static_assert(kRowRoom <= kWriteBlockSize / 2);

// One bulletin's prebuilt row: the bytes up to the bar after the last figure with zeros and
// blanks in the holes, where each hole and colour starts, and every form of the other cells;
// the last cell's forms without the row's line end, which the writer stores.
struct PrebuiltRow {
  PrebuiltPiece<kPrefixRoom> prefix;
  std::array<std::size_t, kRowCells.size()> colour_at{};
  std::array<std::size_t, kRowCells.size()> figure_at{};
  std::array<std::array<PrebuiltPiece<kFormRoom>, kMostForms>, kRowCells.size()> forms{};
  std::string_view operator_colour;  // what stands at colour_at for the operator's name
  bool fits = true;                  // every piece fits its room
};

template <std::size_t kRoom>
bool keep(PrebuiltPiece<kRoom>& piece, std::string_view bytes) {
  if (bytes.size() > kRoom) return false;
  std::copy(bytes.begin(), bytes.end(), piece.bytes.begin());
  piece.size = bytes.size();
  return true;
}

struct PrebuiltRows {
  PrebuiltRow text;
  PrebuiltRow ansi;
  // Only a colour of the same length as CYAN can take its place, and only rows whose pieces
  // fit their rooms are built from them.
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
    for (std::size_t form = 0; form < form_count(cell); ++form) {
      TwinLine piece;
      write_form(piece, cell, width, form);
      keep_form(rows_.text, column, form, piece.text_bytes());
      keep_form(rows_.ansi, column, form, piece.ansi_bytes());
    }
  }

 private:
  // Only the last cell's forms end the row, and each with the line end.
  static void keep_form(PrebuiltRow& row, std::size_t column, std::size_t form,
                        std::string_view bytes) {
    const bool last = column + 1 == kRowCells.size();
    const bool ends_line = !bytes.empty() && bytes.back() == '\n';
    if (last && ends_line) bytes.remove_suffix(1);
    row.fits = row.fits && last == ends_line && form < kMostForms &&
               bytes.find('\n') == std::string_view::npos && keep(row.forms[column][form], bytes);
  }

  PrebuiltRows& rows_;
};

PrebuiltRows build_prebuilt_rows() {
  PrebuiltRows rows;
  CallRecord blank;
  std::memset(blank.caller_name, ' ', kNameWidth);
  PrebuiltRowBuilder builder(rows);
  lay_out_row(builder, blank, false);
  for (auto [row, bytes] :
       {std::pair{&rows.text, builder.text_bytes()}, std::pair{&rows.ansi, builder.ansi_bytes()}}) {
    row->fits = row->fits && bytes.find('\n') == std::string_view::npos && keep(row->prefix, bytes);
  }
  rows.ansi.operator_colour = palette_sequence(Colour::WHITE);
  rows.usable = palette_sequence(Colour::WHITE).size() == palette_sequence(Colour::CYAN).size() &&
                rows.text.fits && rows.ansi.fits;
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

// Whether `value` is one of 0 to `largest`, in one compare.
constexpr bool at_most(std::int16_t value, std::int32_t largest) {
  return static_cast<std::uint16_t>(value) <= static_cast<std::uint32_t>(largest);
}

// Whether the name's 20 bytes hold no NUL: three words, the last overlapping the second, each
// tested for a zero byte at once.
bool name_is_full(const CallRecord& call) {
  constexpr std::uint64_t kEachByte = 0x0101010101010101;
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  static_assert(kNameWidth > 2 * kWord && kNameWidth <= 3 * kWord);
  std::uint64_t zeros = 0;
  for (std::size_t at : {std::size_t{0}, kWord, kNameWidth - kWord}) {
    std::uint64_t word;
    std::memcpy(&word, call.caller_name + at, kWord);
    zeros |= (word - kEachByte) & ~word & (kEachByte * 0x80);
  }
  return zeros == 0;
}

// Every figure fits its hole without a sign, and the name is its full 20 characters; the
// figures are tested all together, without a branch for each.
bool fits_the_prebuilt_row(const CallRecord& call) {
  bool fits = true;
  for_each_cell([&](auto index) {
    constexpr std::size_t kColumn = decltype(index)::value;
    constexpr RowCell kCell = kRowCells[kColumn];
    if constexpr (kCell.content == CellContent::kTime) {
      fits &= at_most(call.*kCell.field, 99);
      fits &= at_most(call.*kCell.minute, 99);
    } else if constexpr (kCell.content == CellContent::kCount) {
      fits &= at_most(call.*kCell.field,
                      largest_in(static_cast<std::size_t>(kColumnGrid[kColumn].width)));
    }
  });
  return fits && name_is_full(call);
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

// "00" to "99", a time's hour or minute.
constexpr auto kTwoPlaces = [] {
  std::array<std::array<char, 2>, 100> table{};
  for (std::size_t value = 0; value < table.size(); ++value) {
    table[value] = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
  }
  return table;
}();

// A figure that fits its hole of `kWidth` places, right-aligned in the blanks already there;
// the hole's last place is always written. Any figure that fits three places is in the table.
template <std::size_t kWidth>
void right_aligned(char* at, std::size_t value) {
  if constexpr (kWidth >= 3) {
    if (kWidth == 3 || value < 1000) {
      std::memcpy(at + kWidth - 3, kLastThree[value].data(), 3);
      return;
    }
  }
  std::size_t i = kWidth;
  do {
    at[--i] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 && i > 0);
}

// Both rows at once, straight into the two writers' blocks: each figure is looked up once and
// each form picked once for both.
void write_prebuilt(BulletinPair& bulletins, const PrebuiltRows& rows, const CallRecord& call,
                    bool operator_call) {
  char* const text = bulletins.text_bulletin.line_room(kRowRoom);
  char* const ansi = bulletins.ansi_bulletin.line_room(kRowRoom);
  char* text_end = copy_piece(text, rows.text.prefix);
  char* ansi_end = copy_piece(ansi, rows.ansi.prefix);
  for_each_cell([&](auto index) {
    constexpr std::size_t kColumn = decltype(index)::value;
    constexpr RowCell kCell = kRowCells[kColumn];
    char* const text_at = text + rows.text.figure_at[kColumn];
    char* const ansi_at = ansi + rows.ansi.figure_at[kColumn];
    // The row fits, so every figure here is one of its hole's unsigned values.
    auto figure = [&](std::int16_t CallRecord::*field) {
      return static_cast<std::size_t>(call.*field);
    };
    if constexpr (kCell.content == CellContent::kTime) {
      const char* const hour = kTwoPlaces[figure(kCell.field)].data();
      const char* const minute = kTwoPlaces[figure(kCell.minute)].data();
      for (char* at : {text_at, ansi_at}) {
        std::memcpy(at, hour, 2);
        std::memcpy(at + kMinuteOffset, minute, 2);
      }
    } else if constexpr (kCell.content == CellContent::kName) {
      for (auto [bytes, row] : {std::pair{text, &rows.text}, std::pair{ansi, &rows.ansi}}) {
        if (operator_call && !row->operator_colour.empty()) {
          std::memcpy(bytes + row->colour_at[kColumn], row->operator_colour.data(),
                      row->operator_colour.size());
        }
      }
      std::memcpy(text_at, call.caller_name, kNameWidth);
      std::memcpy(ansi_at, call.caller_name, kNameWidth);
    } else if constexpr (kCell.content == CellContent::kCount) {
      constexpr auto kWidth = static_cast<std::size_t>(kColumnGrid[kColumn].width);
      const std::size_t value = figure(kCell.field);
      right_aligned<kWidth>(text_at, value);
      right_aligned<kWidth>(ansi_at, value);
    } else {
      const std::size_t form = form_of(kCell, call);
      text_end = copy_piece(text_end, rows.text.forms[kColumn][form]);
      ansi_end = copy_piece(ansi_end, rows.ansi.forms[kColumn][form]);
    }
  });
  bulletins.text_bulletin.end_line_at(text_end);
  bulletins.ansi_bulletin.end_line_at(ansi_end);
}

}  // namespace

void write_caller_row(BulletinPair& bulletins, const CallRecord& call,
                      std::string_view operator_name) {
  const PrebuiltRows& rows = prebuilt_rows();
  // The two rows are built in place at once, so they take two writers.
  if (!rows.usable || !fits_the_prebuilt_row(call) ||
      &bulletins.text_bulletin == &bulletins.ansi_bulletin) {
    write_general_caller_row(bulletins, call, operator_name);
    return;
  }
  // The name is its full 20 characters.
  const std::string_view name(call.caller_name, kNameWidth);
  write_prebuilt(bulletins, rows, call, holds(name, operator_name));
}

void write_general_caller_row(BulletinPair& bulletins, const CallRecord& call,
                              std::string_view operator_name) {
  GeneralRow line;
  lay_out_row(line, call, is_operator_call(call, operator_name));
  line.write(bulletins);
}

}  // namespace kestrum
