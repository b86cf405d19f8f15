#include "render/day_json.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "io/cp437.h"
#include "io/fixed_text.h"
#include "render/day_summary.h"
#include "render/number_format.h"
#include "render/row_cells.h"

namespace kestrum {
namespace {

using namespace row_cells;

constexpr char kHex[] = "0123456789abcdef";

// JSON demands escapes only below 0x20; 0x7f is escaped as well.
constexpr bool is_control(unsigned char c) {
  return c < 0x20 || c == 0x7f;
}

// A byte that the JSON holds as it is: printable ASCII other than a quote or a backslash.
constexpr bool stands_for_itself(unsigned char c) {
  return c < 0x80 && !is_control(c) && c != '"' && c != '\\';
}

// Writes straight into the block, into room made for it beforehand: a call's object is many
// short pieces, stored without a check of the room for each. The same pieces make the call's
// prebuilt object while compiling.
struct Piece {
  char* at;
  constexpr void add(char c) { *at++ = c; }
  constexpr void add(std::string_view bytes) { at = std::copy(bytes.begin(), bytes.end(), at); }
  constexpr void add_key(bool first, std::string_view key) {
    add(first ? std::string_view("\"") : std::string_view(", \""));
    add(key);
    add("\": ");
  }
  constexpr void add_bool(bool value) {
    add(value ? std::string_view("true") : std::string_view("false"));
  }
  void add_number(std::int32_t value) { add(Decimal(value, DecimalFormat{0, 1}).view()); }
  // `text` in CP437, as a JSON string in UTF-8: control bytes, quotes and backslashes escaped;
  // at most kEscapedMost bytes a byte, and two more.
  constexpr void add_string(std::string_view text) {
    add('"');
    add_escaped(text);
    add('"');
  }
  // The string's bytes between its quotes.
  constexpr void add_escaped(std::string_view text) {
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
  }
};

// Bytes one CP437 byte may take in a JSON string: "\u00XX".
constexpr std::size_t kEscapedMost = 6;
static_assert(kCp437Utf8Longest <= kEscapedMost);

// The call's object from prebuilt pieces, as the caller row is built: the bytes before each
// figure (its key and what the figure before it left open), and every form of the label and
// flag cells with its key, ready to copy. A piece is copied in whole strides of its room, so
// a short one costs a move or two and no count of its bytes.
constexpr std::size_t kStride = 32;
constexpr std::size_t kPieceRoom = 3 * kStride;
constexpr std::size_t kMostForms = std::size_t{1} << kStatFlags.size();

struct PrebuiltPiece {
  std::array<char, kPieceRoom> bytes{};
  std::size_t size = 0;
};

struct PrebuiltObject {
  std::array<PrebuiltPiece, kRowCells.size()> before_figure{};
  std::array<std::array<PrebuiltPiece, kMostForms>, kRowCells.size()> forms{};
  // The operator flag, last, with the object's closing brace.
  std::array<PrebuiltPiece, 2> operator_forms{};
  // The most one object's pieces and figures can take, with its opening.
  std::size_t longest = 0;
};

// What a call object starts with: the first call's has no comma.
constexpr std::string_view kObjectOpening = ",\n    {";

// The most a figure may take: "-32768:-32768", or the name with every byte escaped.
constexpr std::size_t figure_most(CellContent content) {
  constexpr std::size_t kNumberMost = 6;
  switch (content) {
    case CellContent::kTime:
      return 2 * kNumberMost + 1;
    case CellContent::kName:
      return kNameWidth * kEscapedMost;
    default:
      return kNumberMost;
  }
}

constexpr PrebuiltObject build_object() {
  PrebuiltObject object;
  std::string_view open;  // what the last figure left open: its closing quote
  bool first = true;
  // One piece: what is left open, then what `write` adds.
  auto make = [&](PrebuiltPiece& made, auto write) {
    Piece piece{made.bytes.data()};
    piece.add(open);
    write(piece);
    made.size = static_cast<std::size_t>(piece.at - made.bytes.data());
  };
  object.longest = kObjectOpening.size();
  for (std::size_t column = 0; column < kRowCells.size(); ++column) {
    const RowCell& cell = kRowCells[column];
    if (is_figure(cell.content)) {
      const bool quoted = cell.content != CellContent::kCount;
      make(object.before_figure[column], [&](Piece& piece) {
        piece.add_key(first, cell.key);
        if (quoted) piece.add('"');
      });
      object.longest += object.before_figure[column].size + figure_most(cell.content);
      open = quoted ? "\"" : "";
    } else {
      std::size_t longest = 0;
      for (std::size_t form = 0; form < form_count(cell); ++form) {
        make(object.forms[column][form], [&](Piece& piece) {
          switch (cell.content) {
            case CellContent::kFlagLabel:
              piece.add_key(first, cell.key);
              piece.add_bool(form != 0);
              break;
            case CellContent::kStatusLabel:
              piece.add_key(first, cell.key);
              piece.add_string(cell.words[form]);
              break;
            default:
              for (std::size_t i = 0; i < kStatFlags.size(); ++i) {
                piece.add_key(first && i == 0, kStatFlags[i].key);
                piece.add_bool((form >> i & 1u) != 0);
              }
              break;
          }
        });
        longest = std::max(longest, object.forms[column][form].size);
      }
      object.longest += longest;
      open = "";
    }
    first = false;
  }
  for (std::size_t form = 0; form < object.operator_forms.size(); ++form) {
    make(object.operator_forms[form], [&](Piece& piece) {
      piece.add_key(false, "operator");
      piece.add_bool(form != 0);
      piece.add('}');
    });
  }
  object.longest += std::max(object.operator_forms[0].size, object.operator_forms[1].size);
  return object;
}

constexpr PrebuiltObject kObject = build_object();

// Every piece fits its room, and the whole object, with the last stride copied past it, the
// `room` made for a call.
constexpr bool object_fits(std::size_t room) {
  auto fits = [](const PrebuiltPiece& piece) { return piece.size <= kPieceRoom; };
  bool all = std::all_of(kObject.before_figure.begin(), kObject.before_figure.end(), fits) &&
             std::all_of(kObject.operator_forms.begin(), kObject.operator_forms.end(), fits);
  for (const auto& forms : kObject.forms)
    all = all && std::all_of(forms.begin(), forms.end(), fits);
  for (const RowCell& cell : kRowCells) all = all && form_count(cell) <= kMostForms;
  return all && kObject.longest + kStride <= room;
}

// The most any of `pieces` takes.
template <std::size_t kCount>
constexpr std::size_t longest_of(const std::array<PrebuiltPiece, kCount>& pieces) {
  std::size_t longest = 0;
  for (const PrebuiltPiece& piece : pieces) longest = std::max(longest, piece.size);
  return longest;
}

// The piece's bytes at `at`, in the whole strides that the longest piece of its kind
// (`kLongest`, known while compiling) takes; what lies past its size is written over by what
// follows.
template <std::size_t kLongest>
char* copy_piece(char* at, const PrebuiltPiece& piece) {
  for (std::size_t done = 0; done < kLongest; done += kStride) {
    std::memcpy(at + done, piece.bytes.data() + done, kStride);
  }
  return at + piece.size;
}

// "0" to "999", the digits first and their count last.
constexpr auto kShortNumbers = [] {
  std::array<std::array<char, 4>, 1000> table{};
  for (std::size_t value = 0; value < table.size(); ++value) {
    const std::size_t places = value >= 100 ? 3 : value >= 10 ? 2 : 1;
    std::size_t rest = value;
    for (std::size_t i = places; i-- > 0;) {
      table[value][i] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    }
    table[value][3] = static_cast<char>(places);
  }
  return table;
}();

// A count as "%d": a figure below 1000 from the table, any other in full.
char* add_count(char* at, std::int32_t value) {
  if (value >= 0 && value < 1000) {
    const std::array<char, 4>& entry = kShortNumbers[static_cast<std::size_t>(value)];
    std::memcpy(at, entry.data(), entry.size());
    return at + entry[3];
  }
  Piece piece{at};
  piece.add_number(value);
  return piece.at;
}

// "00" to "99".
constexpr auto kTwoPlaces = [] {
  std::array<std::array<char, 2>, 100> table{};
  for (std::size_t value = 0; value < table.size(); ++value) {
    table[value] = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
  }
  return table;
}();

// A time as "%2.2d:%2.2d".
inline char* add_time(char* at, std::int32_t hour, std::int32_t minute) {
  if (hour >= 0 && hour <= 99 && minute >= 0 && minute <= 99) {
    std::memcpy(at, kTwoPlaces[static_cast<std::size_t>(hour)].data(), 2);
    at[2] = ':';
    std::memcpy(at + kMinuteOffset, kTwoPlaces[static_cast<std::size_t>(minute)].data(), 2);
    return at + kTimeWidth;
  }
  Piece piece{at};
  piece.add(Decimal(hour, kTwoDigits).view());
  piece.add(':');
  piece.add(Decimal(minute, kTwoDigits).view());
  return piece.at;
}

// Eight bytes as a word, the first in the lowest place on any machine.
std::uint64_t word_at(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = kEachByte * 0x80;

// The high bit of every byte of `word` that stands for itself in a JSON string: printable
// ASCII other than a quote or a backslash. Each test adds to a byte's seven low bits only,
// so no sum carries into the next byte.
constexpr std::uint64_t plain_bytes(std::uint64_t word) {
  const std::uint64_t low = word & ~kHighBits;
  const std::uint64_t from_blank = low + kEachByte * (0x80 - 0x20);  // 0x20 and above
  const std::uint64_t rubout = low + kEachByte;                      // 0x7f
  const std::uint64_t no_quote = (low ^ (kEachByte * '"')) + ~kHighBits;
  const std::uint64_t no_backslash = (low ^ (kEachByte * '\\')) + ~kHighBits;
  return from_blank & ~rubout & ~word & no_quote & no_backslash & kHighBits;
}

// The high bit of every byte of `word`, all of them ASCII, that is not a blank.
constexpr std::uint64_t non_blank_bytes(std::uint64_t word) {
  return ((word ^ (kEachByte * ' ')) + ~kHighBits) & kHighBits;
}

// The stored name without its padding, when every byte of its 20 stands for itself (no NUL
// cuts it short either): tested in three words (the last overlapping the second), copied
// whole, its length found from the last non-blank byte. False, with nothing written, for any
// other name.
bool add_plain_name(char*& at, const CallRecord& call) {
  constexpr std::size_t kLastWord = kNameWidth - 8;
  const std::uint64_t first = word_at(call.caller_name);
  const std::uint64_t second = word_at(call.caller_name + 8);
  const std::uint64_t last = word_at(call.caller_name + kLastWord);
  if ((plain_bytes(first) & plain_bytes(second) & plain_bytes(last)) != kHighBits) return false;
  std::memcpy(at, call.caller_name, kNameWidth);
  auto end_in = [](std::uint64_t marks) {
    return static_cast<std::size_t>(std::bit_width(marks)) / 8;
  };
  if (const std::uint64_t marks = non_blank_bytes(last); marks != 0) {
    at += kLastWord + end_in(marks);
  } else if (const std::uint64_t marks_second = non_blank_bytes(second); marks_second != 0) {
    at += 8 + end_in(marks_second);
  } else {
    at += end_in(non_blank_bytes(first));
  }
  return true;
}

}  // namespace

// The block starts uninitialised, since store() sends only its first used_ bytes. The sink is held
// by reference and must outlive this object.
DayJson::DayJson(ByteSink& sink) : sink_(sink), block_(new char[kBlockSize]) {}

// After a failed write later blocks are dropped, but used_ still returns to 0, so put() has room
// again and callers need no checks in between.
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

// Keys are not escaped, so they must be plain ASCII without quotes, backslashes or control bytes.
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
  static_assert(object_fits(kCallMost));
  char* at = room(kCallMost);
  const std::string_view opening = calls_++ == 0 ? kObjectOpening.substr(1) : kObjectOpening;
  std::memcpy(at, opening.data(), opening.size());
  at += opening.size();
  bool operator_call = false;
  for_each_cell([&](auto index) {
    constexpr std::size_t kColumn = decltype(index)::value;
    constexpr RowCell kCell = kRowCells[kColumn];
    if constexpr (is_figure(kCell.content)) {
      constexpr const PrebuiltPiece& kBefore = kObject.before_figure[kColumn];
      at = copy_piece<kBefore.size>(at, kBefore);
    }
    if constexpr (kCell.content == CellContent::kTime) {
      at = add_time(at, call.*kCell.field, call.*kCell.minute);
    } else if constexpr (kCell.content == CellContent::kName) {
      if (add_plain_name(at, call)) {
        operator_call = holds(std::string_view(call.caller_name, kNameWidth), operator_name);
      } else {
        operator_call = is_operator_call(call, operator_name);
        // The column's padding is the bulletin's, not the caller's.
        std::string_view name = stored_name(call);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        Piece piece{at};
        piece.add_escaped(name);
        at = piece.at;
      }
    } else if constexpr (kCell.content == CellContent::kCount) {
      at = add_count(at, call.*kCell.field);
    } else {
      constexpr std::size_t kLongest = longest_of(kObject.forms[kColumn]);
      at = copy_piece<kLongest>(at, kObject.forms[kColumn][form_of(kCell, call)]);
    }
  });
  constexpr std::size_t kOperatorLongest = longest_of(kObject.operator_forms);
  at = copy_piece<kOperatorLongest>(at, kObject.operator_forms[operator_call ? 1 : 0]);
  used_ = static_cast<std::size_t>(at - block_.get());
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

// The last, partly filled block reaches the sink only here; destroying the object does not store
// it. The sink's close() has a statement of its own so that an earlier failed write cannot skip
// it.
bool DayJson::close() {
  store();
  const bool closed = sink_.close();
  return !failed_ && closed;
}

}  // namespace kestrum
