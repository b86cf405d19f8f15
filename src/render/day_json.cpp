#include "render/day_json.h"

#include <array>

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

void DayJson::put(std::string_view bytes) {
  for (char c : bytes) put(c);
}

void DayJson::put_string(std::string_view text) {
  put('"');
  for (char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (c == '"' || c == '\\') {
      put('\\');
      put(byte);
    } else if (is_control(c)) {
      put("\\u00");
      put(kHex[c >> 4]);
      put(kHex[c & 0x0f]);
    } else if (c < 0x80) {
      put(byte);
    } else {
      char utf8[kCp437Utf8Longest];
      put(std::string_view(utf8, cp437_to_utf8(c, utf8)));
    }
  }
  put('"');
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

void DayJson::begin(const BulletinTitles& titles, const TodayDate& day) {
  put("{\n  ");
  put_key("version");
  put_number(kDayJsonVersion);
  put(",\n  ");
  put_key("date");
  put('"');
  put(Decimal(day.year, DecimalFormat{4, 4}).view());
  put('-');
  put(Decimal(day.month, kTwoDigits).view());
  put('-');
  put(Decimal(day.day, kTwoDigits).view());
  put("\",\n  ");
  put_key("titles");
  put('[');
  put_string(titles.first);
  put(", ");
  put_string(titles.second);
  put("],\n  ");
  put_key("calls");
  put('[');
}

void DayJson::add_call(const CallRecord& call, std::string_view operator_name) {
  using namespace row_cells;
  put(calls_++ == 0 ? "\n    {" : ",\n    {");
  bool first = true;
  auto key = [&](std::string_view name) {
    if (!first) put(", ");
    first = false;
    put_key(name);
  };
  for (const RowCell& cell : kRowCells) {
    switch (cell.content) {
      case CellContent::kTime:
        key(cell.key);
        put('"');
        put(Decimal(call.*cell.field, kTwoDigits).view());
        put(':');
        put(Decimal(call.*cell.minute, kTwoDigits).view());
        put('"');
        break;
      case CellContent::kName: {
        // The column's padding is the bulletin's, not the caller's.
        std::string_view name = stored_name(call);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        key(cell.key);
        put_string(name);
        break;
      }
      case CellContent::kCount:
        key(cell.key);
        put_number(call.*cell.field);
        break;
      case CellContent::kFlagLabel:
        key(cell.key);
        put_bool(form_of(cell, call) != 0);
        break;
      case CellContent::kStatusLabel:
        key(cell.key);
        put_string(cell.words[form_of(cell, call)]);
        break;
      case CellContent::kStatFlags: {
        const std::size_t flags = form_of(cell, call);
        for (std::size_t i = 0; i < kStatFlags.size(); ++i) {
          key(kStatFlags[i].key);
          put_bool((flags >> i & 1u) != 0);
        }
        break;
      }
    }
  }
  key("operator");
  put_bool(is_operator_call(call, operator_name));
  put('}');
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
