#include "render/day_json.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "io/cp437.h"
#include "render/day_summary.h"
#include "render/number_format.h"
#include "render/row_cells.h"

namespace kestrum {
namespace {

constexpr char kHex[] = "0123456789abcdef";

constexpr bool is_control(unsigned char c) {
  return c < 0x20 || c == 0x7f;
}

// A byte that the JSON holds as it is: printable ASCII other than a quote or a backslash.
constexpr bool stands_for_itself(unsigned char c) {
  return c < 0x80 && !is_control(c) && c != '"' && c != '\\';
}

// Writes straight into the block, into room made for it beforehand: a call's object is many
// short pieces, stored without a check of the room for each.
struct Piece {
  char* at;
  void add(char c) { *at++ = c; }
  void add(std::string_view bytes) {
    std::memcpy(at, bytes.data(), bytes.size());
    at += bytes.size();
  }
  void add_key(bool first, std::string_view key) {
    add(first ? std::string_view("\"") : std::string_view(", \""));
    add(key);
    add("\": ");
  }
  void add_bool(bool value) { add(value ? std::string_view("true") : std::string_view("false")); }
  void add_number(std::int32_t value) { add(Decimal(value, DecimalFormat{0, 1}).view()); }
  // `text` in CP437, as a JSON string in UTF-8: control bytes, quotes and backslashes escaped;
  // at most kEscapedMost bytes a byte, and two more.
  void add_string(std::string_view text) {
    add('"');
    for (char byte : text) {
      const auto c = static_cast<unsigned char>(byte);
      if (stands_for_itself(c)) {
        add(byte);
      } else if (c == '"' || c == '\\') {
        add('\\');
        add(byte);
      } else if (is_control(c)) {
        add("\\u00");
        add(kHex[c >> 4]);
        add(kHex[c & 0x0f]);
      } else {
        at += cp437_to_utf8(c, at);
      }
    }
    add('"');
  }
};

// Bytes one CP437 byte may take in a JSON string: "\u00XX".
constexpr std::size_t kEscapedMost = 6;
static_assert(kCp437Utf8Longest <= kEscapedMost);

}  // namespace

DayJson::DayJson(ByteSink& sink) : sink_(sink), block_(new char[kBlockSize]) {}

void DayJson::store() {
  if (used_ > 0 && !failed_ && !sink_.write_bytes(block_.get(), used_)) failed_ = true;
  used_ = 0;
}

void DayJson::put(char c) {
  if (used_ == kBlockSize) store();
  block_[used_++] = c;
}

// Whole pieces at a time: a call's keys and values are many short pieces.
void DayJson::put(std::string_view bytes) {
  while (!bytes.empty()) {
    if (used_ == kBlockSize) store();
    const std::size_t count = std::min(bytes.size(), kBlockSize - used_);
    std::memcpy(block_.get() + used_, bytes.data(), count);
    used_ += count;
    bytes.remove_prefix(count);
  }
}

void DayJson::put_string(std::string_view text) {
  Piece piece{room(text.size() * kEscapedMost + 2)};
  piece.add_string(text);
  used_ = static_cast<std::size_t>(piece.at - block_.get());
}

char* DayJson::room(std::size_t most) {
  if (kBlockSize - used_ < most) store();
  return block_.get() + used_;
}

void DayJson::put_number(std::int32_t value) {
  put(Decimal(value, DecimalFormat{0, 1}).view());
}

void DayJson::put_key(std::string_view key) {
  put('"');
  put(key);
  put("\": ");
}

void DayJson::put_bool(bool value) {
  put(value ? "true" : "false");
}

void DayJson::put_date(const CalendarDate& date) {
  put('"');
  put(Decimal(date.year, DecimalFormat{4, 4}).view());
  put('-');
  put(Decimal(date.month, kTwoDigits).view());
  put('-');
  put(Decimal(date.day, kTwoDigits).view());
  put('"');
}

void DayJson::put_titles(const BulletinTitles& titles) {
  put_key("titles");
  put('[');
  put_string(titles.first);
  put(", ");
  put_string(titles.second);
  put("],\n  ");
}

void DayJson::begin(const BulletinTitles& titles, const TodayDate& day) {
  put("{\n  ");
  put_key("version");
  put_number(kDayJsonVersion);
  put(",\n  ");
  put_key("date");
  put_date(CalendarDate{day.year, day.month, day.day, day.weekday});
  put(",\n  ");
  put_titles(titles);
  put_key("calls");
  put('[');
}

void DayJson::add_call(const CallRecord& call, std::string_view operator_name) {
  using namespace row_cells;
  Piece piece{room(kCallMost)};
  piece.add(calls_++ == 0 ? "\n    {" : ",\n    {");
  bool first = true;
  auto key = [&](std::string_view name) {
    piece.add_key(first, name);
    first = false;
  };
  for (const RowCell& cell : kRowCells) {
    switch (cell.content) {
      case CellContent::kTime:
        key(cell.key);
        piece.add('"');
        piece.add(Decimal(call.*cell.field, kTwoDigits).view());
        piece.add(':');
        piece.add(Decimal(call.*cell.minute, kTwoDigits).view());
        piece.add('"');
        break;
      case CellContent::kName: {
        // The column's padding is the bulletin's, not the caller's.
        std::string_view name = stored_name(call);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        key(cell.key);
        piece.add_string(name);
        break;
      }
      case CellContent::kCount:
        key(cell.key);
        piece.add_number(call.*cell.field);
        break;
      case CellContent::kFlagLabel:
        key(cell.key);
        piece.add_bool(form_of(cell, call) != 0);
        break;
      case CellContent::kStatusLabel:
        key(cell.key);
        piece.add_string(cell.words[form_of(cell, call)]);
        break;
      case CellContent::kStatFlags: {
        const std::size_t flags = form_of(cell, call);
        for (std::size_t i = 0; i < kStatFlags.size(); ++i) {
          key(kStatFlags[i].key);
          piece.add_bool((flags >> i & 1u) != 0);
        }
        break;
      }
    }
  }
  key("operator");
  piece.add_bool(is_operator_call(call, operator_name));
  piece.add('}');
  used_ = static_cast<std::size_t>(piece.at - block_.get());
}

void DayJson::finish(const DayTotals& totals) {
  put(calls_ == 0 ? "],\n  " : "\n  ],\n  ");
  put_key("totals");
  put('{');
  bool first = true;
  auto total = [&](std::string_view name, std::int16_t value) {
    if (!first) put(", ");
    first = false;
    put_key(name);
    put_number(value);
  };
  for (const LabelledTotal& labelled : kLabelledTotals) total(labelled.key, totals.*labelled.count);
  for (const ColumnTotal& column : kColumnTotals) total(column.key, totals.*column.count);
  put("}\n}\n");
}

bool DayJson::close() {
  store();
  const bool closed = sink_.close();
  return !failed_ && closed;
}

}  // namespace kestrum
