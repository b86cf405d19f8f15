// The caller row as a few copies of prebuilt bytes, for the usual row whose figures all fit
// their cells. The prebuilt bytes come from the same glyphs, colours and cell order as
// write_caller_row; a differential test holds the two to the same output.
#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "render/caller_row.h"

namespace kestrum {
namespace {

constexpr std::size_t kNameWidth = sizeof(CallRecord::caller_name) - 1;
constexpr std::size_t kCounts = 6;
constexpr std::array<std::size_t, kCounts> kCountWidths = {4, 3, 3, 3, 3, 3};
constexpr std::array<int, kCounts> kCountLimits = {9999, 999, 999, 999, 999, 999};
constexpr std::array<std::int16_t CallRecord::*, kCounts> kCountFields = {
    &CallRecord::minutes_online, &CallRecord::messages,  &CallRecord::uploads,
    &CallRecord::downloads,      &CallRecord::bulletins, &CallRecord::questionnaires};
constexpr std::array<std::int16_t CallRecord::*, 4> kStatFields = {
    &CallRecord::new_user, &CallRecord::fast_login, &CallRecord::paged_sysop,
    &CallRecord::dropped_carrier};
constexpr std::array<char, 4> kStatLetters = {'N', 'F', 'P', 'C'};
constexpr std::array<Colour, 4> kStatColours = {Colour::YELLOW, Colour::WHITE, Colour::GREEN,
                                                Colour::BLINK_MAGENTA};
constexpr std::array<std::string_view, 4> kMailLabels = {"", "Upl", "Dnl", "U&D"};

// One bulletin's row: fixed bytes up to the bar after the Que cell with holes for the
// figures, then a choice of ready cells for News, Mail and Stat (with the closing bar).
struct RowShape {
  std::string prefix;
  std::size_t logon = 0;
  std::size_t logoff = 0;
  std::size_t name_colour = 0;  // where the name's colour sequence starts (ANSI only)
  std::size_t name = 0;
  std::array<std::size_t, kCounts> counts{};
  std::array<std::string, 2> news;
  std::array<std::string, 4> mail;
  std::array<std::string, 16> stat;
};

RowShape build_shape(bool ansi) {
  RowShape shape;
  std::string& s = shape.prefix;
  const char bar = glyph_byte(Glyph::bar);
  auto colour = [ansi](std::string& out, Colour c) {
    if (ansi) out += palette_sequence(c);
  };
  s += bar;
  colour(s, Colour::CYAN);
  shape.logon = s.size();
  s += "00:00";
  colour(s, Colour::RED);
  s += bar;
  colour(s, Colour::CYAN);
  shape.logoff = s.size();
  s += "00:00 ";
  colour(s, Colour::RED);
  s += bar;
  shape.name_colour = s.size();
  colour(s, Colour::CYAN);
  shape.name = s.size();
  s.append(kNameWidth, ' ');
  colour(s, Colour::RED);
  s += bar;
  for (std::size_t i = 0; i < kCounts; ++i) {
    colour(s, Colour::CYAN);
    shape.counts[i] = s.size();
    s.append(kCountWidths[i], ' ');
    colour(s, Colour::RED);
    s += bar;
  }
  auto label_cell = [&](std::string& out, std::string_view label) {
    if (label.empty()) {
      out += "    ";
    } else {
      out += ' ';
      colour(out, Colour::CYAN);
      out += label;
      colour(out, Colour::RED);
    }
    out += bar;
  };
  label_cell(shape.news[0], "");
  label_cell(shape.news[1], "Yes");
  for (std::size_t status = 0; status < kMailLabels.size(); ++status) {
    label_cell(shape.mail[status], kMailLabels[status]);
  }
  for (std::size_t flags = 0; flags < shape.stat.size(); ++flags) {
    std::string& out = shape.stat[flags];
    for (std::size_t i = 0; i < kStatLetters.size(); ++i) {
      if ((flags >> i & 1u) == 0) {
        out += ' ';
      } else {
        colour(out, kStatColours[i]);
        out += kStatLetters[i];
      }
    }
    colour(out, Colour::BRIGHT_RED);
    out += bar;
    out += '\n';
  }
  return shape;
}

const RowShape& text_shape() {
  static const RowShape shape = build_shape(false);
  return shape;
}

const RowShape& ansi_shape() {
  static const RowShape shape = build_shape(true);
  return shape;
}

void two_digits(char* at, std::int16_t value) {
  at[0] = static_cast<char>('0' + value / 10);
  at[1] = static_cast<char>('0' + value % 10);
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

// Right-aligned in the blanks already there.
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

bool in_two_digits(std::int16_t value) {
  return value >= 0 && value <= 99;
}

// Every figure fits its cell without a sign, and the name is its full 20 characters.
bool fits_the_shape(const CallRecord& call) {
  if (!in_two_digits(call.logon_hour) || !in_two_digits(call.logon_minute) ||
      !in_two_digits(call.logoff_hour) || !in_two_digits(call.logoff_minute)) {
    return false;
  }
  for (std::size_t i = 0; i < kCounts; ++i) {
    const std::int16_t value = call.*kCountFields[i];
    if (value < 0 || value > kCountLimits[i]) return false;
  }
  return std::memchr(call.caller_name, '\0', kNameWidth) == nullptr;
}

void write_shaped(TextWriter& out, const RowShape& shape, const CallRecord& call,
                  bool operator_call) {
  char row[320];
  const std::string& prefix = shape.prefix;
  std::memcpy(row, prefix.data(), prefix.size());
  two_digits(row + shape.logon, call.logon_hour);
  two_digits(row + shape.logon + 3, call.logon_minute);
  two_digits(row + shape.logoff, call.logoff_hour);
  two_digits(row + shape.logoff + 3, call.logoff_minute);
  if (operator_call && shape.name != shape.name_colour) {
    const std::string_view white = palette_sequence(Colour::WHITE);
    std::memcpy(row + shape.name_colour, white.data(), white.size());
  }
  std::memcpy(row + shape.name, call.caller_name, kNameWidth);
  for (std::size_t i = 0; i < kCounts; ++i) {
    right_aligned(row + shape.counts[i], kCountWidths[i], call.*kCountFields[i]);
  }
  std::size_t size = prefix.size();
  auto append = [&](const std::string& cell) {
    std::memcpy(row + size, cell.data(), cell.size());
    size += cell.size();
  };
  append(shape.news[call.newsletter != 0 ? 1 : 0]);
  const bool known_mail = call.mail_status > 0 && call.mail_status < 4;
  append(shape.mail[known_mail ? static_cast<std::size_t>(call.mail_status) : 0]);
  std::size_t flags = 0;
  for (std::size_t i = 0; i < kStatFields.size(); ++i) {
    if (call.*kStatFields[i] != 0) flags |= std::size_t{1} << i;
  }
  append(shape.stat[flags]);
  out.write(std::string_view(row, size));
}

}  // namespace

void write_caller_row_fast(BulletinPair& bulletins, const CallRecord& call) {
  const RowShape& ansi = ansi_shape();
  // Only a colour of the same length as CYAN can take its place in the prebuilt bytes.
  const bool same_length_colours =
      palette_sequence(Colour::WHITE).size() == palette_sequence(Colour::CYAN).size();
  if (!fits_the_shape(call) || !same_length_colours) {
    write_caller_row(bulletins, call);
    return;
  }
  const std::string_view name(call.caller_name, kNameWidth);
  const bool operator_call = name.find(operator_name) != std::string_view::npos;
  write_shaped(bulletins.text_bulletin, text_shape(), call, operator_call);
  write_shaped(bulletins.ansi_bulletin, ansi, call, operator_call);
}

}  // namespace kestrum
