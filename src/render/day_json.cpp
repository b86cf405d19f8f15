#include "render/day_json.h"

#include <array>

#include "render/day_summary.h"
#include "render/number_format.h"
#include "render/row_cells.h"

namespace kestrum {
namespace {

// Code points of the CP437 bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

constexpr char kHex[] = "0123456789abcdef";

constexpr bool is_control(unsigned char c) {
  return c < 0x20 || c == 0x7f;
}

}  // namespace

char32_t cp437_code_point(unsigned char byte) {
  return byte < 0x80 ? char32_t{byte} : char32_t{kCp437High[byte - 0x80]};
}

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
      // Every code point of the table takes two or three bytes of UTF-8.
      const char32_t point = cp437_code_point(c);
      if (point < 0x800) {
        put(static_cast<char>(0xc0 | (point >> 6)));
      } else {
        put(static_cast<char>(0xe0 | (point >> 12)));
        put(static_cast<char>(0x80 | ((point >> 6) & 0x3f)));
      }
      put(static_cast<char>(0x80 | (point & 0x3f)));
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
