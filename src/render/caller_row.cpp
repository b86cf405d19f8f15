#include "render/caller_row.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "render/number_format.h"
#include "render/twin_line.h"

namespace kestrum {
namespace {

// The Mail cell labels by MailStatus; status 0 leaves the cell blank.
constexpr std::array<std::string_view, 4> kMailLabels = {"", "Upl", "Dnl", "U&D"};

// The Stat cell: one position per flag, each letter in its own colour.
struct StatFlag {
  std::int16_t CallRecord::*flag;
  std::string_view letter;
  Colour colour;
};
constexpr std::array<StatFlag, 4> kStatFlags = {{
    {&CallRecord::new_user, "N", Colour::YELLOW},
    {&CallRecord::fast_login, "F", Colour::WHITE},
    {&CallRecord::paged_sysop, "P", Colour::GREEN},
    {&CallRecord::dropped_carrier, "C", Colour::BLINK_MAGENTA},
}};

// The count cells after the name, each CYAN with a RED bar after it.
struct CountCell {
  std::int16_t CallRecord::*count;
  DecimalFormat format;
};
constexpr std::array<CountCell, 6> kCountCells = {{
    {&CallRecord::minutes_online, kWidth4},
    {&CallRecord::messages, kWidth3},
    {&CallRecord::uploads, kWidth3},
    {&CallRecord::downloads, kWidth3},
    {&CallRecord::bulletins, kWidth3},
    {&CallRecord::questionnaires, kWidth3},
}};

// The name as stored, up to its NUL and never beyond its 20 characters.
std::string_view stored_name(const CallRecord& call) {
  constexpr std::size_t kNameWidth = sizeof call.caller_name - 1;
  const char* end = std::find(call.caller_name, call.caller_name + kNameWidth, '\0');
  return std::string_view(call.caller_name, static_cast<std::size_t>(end - call.caller_name));
}

// "HH:MM" in CYAN; each part as "%2.2d", so a part out of range is written whole.
void add_time(TwinLine& line, std::int16_t hour, std::int16_t minute) {
  line.ansi(Colour::CYAN);
  line.both(hour, kTwoDigits);
  line.both(":");
  line.both(minute, kTwoDigits);
}

void add_red_bar(TwinLine& line) {
  line.ansi(Colour::RED);
  line.both(Glyph::bar);
}

// A News or Mail cell: a blank and the CYAN label, or four blanks without a colour.
void add_label_cell(TwinLine& line, std::string_view label) {
  if (label.empty()) {
    line.both("    ");
    line.both(Glyph::bar);
    return;
  }
  line.both(" ");
  line.ansi(Colour::CYAN);
  line.both(label);
  add_red_bar(line);
}

}  // namespace

void write_caller_row(BulletinPair& bulletins, const CallRecord& call) {
  TwinLine line;
  // The leading bar shows in the colour left by the line before.
  line.both(Glyph::bar);
  add_time(line, call.logon_hour, call.logon_minute);
  add_red_bar(line);
  add_time(line, call.logoff_hour, call.logoff_minute);
  line.both(" ");
  add_red_bar(line);

  const std::string_view name = stored_name(call);
  line.ansi(name.find(operator_name) != std::string_view::npos ? Colour::WHITE : Colour::CYAN);
  line.both(name);
  add_red_bar(line);

  for (const CountCell& cell : kCountCells) {
    line.ansi(Colour::CYAN);
    line.both(call.*cell.count, cell.format);
    add_red_bar(line);
  }

  add_label_cell(line, call.newsletter != 0 ? std::string_view("Yes") : std::string_view());
  const bool known_mail = call.mail_status > 0 && call.mail_status < 4;
  add_label_cell(line, known_mail ? kMailLabels[static_cast<std::size_t>(call.mail_status)]
                                  : std::string_view());

  for (const StatFlag& stat : kStatFlags) {
    if (call.*stat.flag == 0) {
      line.both(" ");
    } else {
      line.ansi(stat.colour);
      line.both(stat.letter);
    }
  }

  line.ansi(Colour::BRIGHT_RED);
  line.both(Glyph::bar);
  line.end_line();
  line.write(bulletins);
}

}  // namespace kestrum
