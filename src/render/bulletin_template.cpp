/*
 * Compiles the text of a bulletin template into a flat list of pieces and then writes both
 * bulletins from that list. TemplateCompiler goes line by line, keeps plain characters in one
 * store and records the range of pieces that belongs to a section; the first fault ends the work
 * and leaves the template empty. TemplatedBulletin plays those ranges: write_top first, write_row
 * for a call, write_end last. Text and ANSI bytes gather in two buffers, while a colour change
 * waits in the pending state until something is written after it.
 */
#include "render/bulletin_template.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "io/fixed_text.h"
#include "render/day_summary.h"
#include "render/number_format.h"
#include "render/row_cells.h"

namespace kestrum {
namespace {

using namespace row_cells;

// What a field code shows.
enum class FieldKind : std::uint8_t {
  // The kinds from kTime to kFlag describe one call and must stay ahead of the others, because
  // is_per_call tells them apart by this order.
  kTime,
  kName,
  kCount,
  kLabel,
  kStat,
  kFlag,
  kLabelledTotal,
  kColumnTotal,
  kTitle1,
  kTitle2,
  kBanner,
  kDate,
  kWeekday,
  kDayNumber,
  kOrdinal,
  kMonth,
  kYear,
  kMdyDash,
  kMdySlash,
  kMdyDot,
  kDmyDash,
  kIso,
};

// One code that a template may name between two @ signs. The name is prefix and key read together,
// which keeps a total apart from a cell with the same key.
struct FieldCode {
  std::string_view prefix;  // "total_" for the day's totals
  std::string_view key;     // the JSON's name for the same value, or the code's own
  FieldKind kind;
  std::uint8_t index;  // the cell, the flag or the total
};

constexpr bool is_per_call(FieldKind kind) {
  return kind <= FieldKind::kFlag;
}

// These kinds stand at the right of their width unless told otherwise, and turn to stars where the
// width would cut them. A time is left out because it stands at the left, though it turns to stars
// as well.
constexpr bool is_number(FieldKind kind) {
  return kind == FieldKind::kCount || kind == FieldKind::kLabelledTotal ||
         kind == FieldKind::kColumnTotal || kind == FieldKind::kDayNumber ||
         kind == FieldKind::kYear;
}

// Both label contents become kLabel, since write_field picks the words of either with form_of.
constexpr FieldKind kind_of(CellContent content) {
  switch (content) {
    case CellContent::kTime:
      return FieldKind::kTime;
    case CellContent::kName:
      return FieldKind::kName;
    case CellContent::kCount:
      return FieldKind::kCount;
    case CellContent::kFlagLabel:
    case CellContent::kStatusLabel:
      return FieldKind::kLabel;
    case CellContent::kStatFlags:
      break;
  }
  return FieldKind::kStat;
}

constexpr std::array<FieldCode, 14> kDayCodes = {{
    {"", "title1", FieldKind::kTitle1, 0},
    {"", "title2", FieldKind::kTitle2, 0},
    {"", "banner", FieldKind::kBanner, 0},
    {"", "date", FieldKind::kDate, 0},
    {"", "weekday", FieldKind::kWeekday, 0},
    {"", "day", FieldKind::kDayNumber, 0},
    {"", "ordinal", FieldKind::kOrdinal, 0},
    {"", "month", FieldKind::kMonth, 0},
    {"", "year", FieldKind::kYear, 0},
    {"", "mdy_dash", FieldKind::kMdyDash, 0},
    {"", "mdy_slash", FieldKind::kMdySlash, 0},
    {"", "mdy_dot", FieldKind::kMdyDot, 0},
    {"", "dmy_dash", FieldKind::kDmyDash, 0},
    {"", "iso", FieldKind::kIso, 0},
}};

// The sum must take in each table that is copied below; with one left out the copying would run
// past the array, which a constant expression refuses.
constexpr std::size_t kFieldCount = kRowCells.size() + kStatFlags.size() + kLabelledTotals.size() +
                                    kColumnTotals.size() + kDayCodes.size();

// Every code: the row's cells and Stat flags by their JSON names, the totals by theirs after
// "total_", then the day's values. One description of the row serves the bulletin, the JSON
// and the template.
constexpr std::array<FieldCode, kFieldCount> kFieldCodes = [] {
  std::array<FieldCode, kFieldCount> codes{};
  std::size_t next = 0;
  for (std::size_t i = 0; i < kRowCells.size(); ++i) {
    codes[next++] = {"", kRowCells[i].key, kind_of(kRowCells[i].content),
                     static_cast<std::uint8_t>(i)};
  }
  for (std::size_t i = 0; i < kStatFlags.size(); ++i) {
    codes[next++] = {"", kStatFlags[i].key, FieldKind::kFlag, static_cast<std::uint8_t>(i)};
  }
  for (std::size_t i = 0; i < kLabelledTotals.size(); ++i) {
    codes[next++] = {"total_", kLabelledTotals[i].key, FieldKind::kLabelledTotal,
                     static_cast<std::uint8_t>(i)};
  }
  for (std::size_t i = 0; i < kColumnTotals.size(); ++i) {
    codes[next++] = {"total_", kColumnTotals[i].key, FieldKind::kColumnTotal,
                     static_cast<std::uint8_t>(i)};
  }
  for (const FieldCode& code : kDayCodes) codes[next++] = code;
  return codes;
}();
static_assert(kFieldCodes.size() < 256, "a piece holds its field in one byte");

// Changes the letters A to Z alone, so matching does not depend on the locale.
constexpr char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A fault's words from their pieces, appended one by one: a literal added to a temporary
// string draws a false -Wrestrict from g++ 12.
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

// "@NAME@", as the fault quotes a code.
std::string at_code(std::string_view inner) {
  return joined({"@", inner, "@"});
}

// Compares without regard to case. The sizes come first because std::equal reads as many
// characters of b as a has.
bool same_word(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

// Returns the place in kFieldCodes, which a piece stores instead of the name. The length is tested
// first, so both substr calls stay inside the name.
std::optional<std::size_t> field_named(std::string_view name) {
  for (std::size_t i = 0; i < kFieldCodes.size(); ++i) {
    const FieldCode& code = kFieldCodes[i];
    if (name.size() == code.prefix.size() + code.key.size() &&
        same_word(name.substr(0, code.prefix.size()), code.prefix) &&
        same_word(name.substr(code.prefix.size()), code.key)) {
      return i;
    }
  }
  return std::nullopt;
}

// The PC's colour order to the ANSI one.
constexpr std::array<std::uint8_t, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// The standard look's palette as pipe colours: its sequences change only the foreground, on
// the bold that its first colour turns on.
ColourChange standard_colour(Colour colour) {
  // The numbers are on the PC scale, where 8 to 15 are the bright colours. BLUE gives 9, which
  // change_colour splits into bold and 9 & 7 = 1, and that is ANSI colour 4, the blue of the
  // palette's 34.
  ColourChange change;
  switch (colour) {
    case Colour::BLUE:
      change.foreground = 9;
      break;
    // Both reds are 12: bold is part of that number, so the palette's separate step of turning it
    // on has no counterpart here.
    case Colour::RED:
    case Colour::BRIGHT_RED:
      change.foreground = 12;
      break;
    case Colour::GREEN:
      change.foreground = 10;
      break;
    case Colour::YELLOW:
      change.foreground = 14;
      break;
    case Colour::CYAN:
      change.foreground = 11;
      break;
    case Colour::MAGENTA:
      change.foreground = 13;
      break;
    case Colour::BLINK_MAGENTA:
      change.foreground = 13;
      change.blink = true;
      break;
    case Colour::WHITE:
      change.foreground = 15;
      break;
    case Colour::CLEAR_SCREEN:
    case Colour::RESET:
      change.reset = true;
      break;
  }
  return change;
}

// Two changes side by side as one: a reset drops what stood before it.
ColourChange merged(const ColourChange& first, const ColourChange& second) {
  if (second.reset) return second;
  // A reset in the first change stays in the result. change_colour carries it out ahead of the
  // colours, so |RS|12 is bright red on the default state.
  ColourChange change = first;
  if (second.foreground != ColourChange::kNone) change.foreground = second.foreground;
  if (second.background != ColourChange::kNone) change.background = second.background;
  // Blink in either change survives, so |BL|12 and |12|BL mean the same once merged. Applied as
  // two changes, the |12 after |BL would end the blinking.
  change.blink = first.blink || second.blink;
  return change;
}

}  // namespace

// Turns template text into pieces, one line at a time.
class TemplateCompiler {
 public:
  explicit TemplateCompiler(BulletinTemplate& out) : out_(out) {}

  std::optional<TemplateFault> compile(std::string_view text);

 private:
  std::optional<TemplateFault> compile_line(std::string_view line);
  // The pipe code at `line[at]` ('|' and two characters) into `change`; false for a clear.
  std::optional<TemplateFault> pipe_code(std::string_view line, std::size_t at,
                                         ColourChange& change, bool& clear);
  std::optional<TemplateFault> field_code(std::string_view line, std::size_t at, std::size_t close);
  std::optional<TemplateFault> add(const TemplatePiece& piece, std::size_t at);
  std::optional<TemplateFault> add_text(char c, std::size_t at);
  // Takes a place counted from 0 and reports it as a column counted from 1.
  TemplateFault fault(std::size_t at, std::string what) const {
    return TemplateFault{line_number_, at + 1, std::move(what)};
  }

  BulletinTemplate& out_;
  std::size_t line_number_ = 0;
  // The section that the lines now belong to, or -1 before the first head.
  int section_ = -1;
  // True while the piece added last is a colour change, into which compile_line merges a code that
  // follows at once.
  bool last_was_colour_ = false;
};

// Appends a piece, or reports a fault when the array's kTemplatePieceLimit places are used up.
std::optional<TemplateFault> TemplateCompiler::add(const TemplatePiece& piece, std::size_t at) {
  if (out_.piece_count_ == kTemplatePieceLimit) {
    return fault(at, joined({"the template makes more than ", std::to_string(kTemplatePieceLimit),
                             " pieces of text and codes"}));
  }
  out_.pieces_[out_.piece_count_++] = piece;
  last_was_colour_ = piece.kind == TemplatePiece::Kind::kColour;
  return std::nullopt;
}

std::optional<TemplateFault> TemplateCompiler::add_text(char c, std::size_t at) {
  TemplatePiece* last = out_.piece_count_ > 0 ? &out_.pieces_[out_.piece_count_ - 1] : nullptr;
  // Stored before it is known which piece takes it. There is room, because compile turns away text
  // longer than the store and a stored character uses up at least one byte of the template.
  out_.store_[out_.store_size_] = c;
  // A run of plain characters grows a single piece: for "Hi", H makes a piece of size 1 and i
  // raises it to 2. A line end is a piece of its own, so text does not run on across lines or
  // sections.
  if (last != nullptr && last->kind == TemplatePiece::Kind::kText &&
      last->offset + last->size == out_.store_size_) {
    ++last->size;
    ++out_.store_size_;
    return std::nullopt;
  }
  TemplatePiece piece;
  piece.kind = TemplatePiece::Kind::kText;
  piece.offset = static_cast<std::uint32_t>(out_.store_size_++);
  piece.size = 1;
  return add(piece, at);
}

// Reads the two characters after the bar; the callers step over the three themselves. A fault's
// column counts from the start of the text passed in, which for field_code is the inside of a
// code.
std::optional<TemplateFault> TemplateCompiler::pipe_code(std::string_view line, std::size_t at,
                                                         ColourChange& change, bool& clear) {
  clear = false;
  // Both characters must be there: |1 at the end of a line has just one and is refused.
  if (at + 2 >= line.size()) {
    return fault(at, "unclosed code: '|' takes two characters ('||' for a bar of its own)");
  }
  const char a = line[at + 1];
  const char b = line[at + 2];
  if (a >= '0' && a <= '9' && b >= '0' && b <= '9') {
    // |14 gives 14, a text colour, and |20 gives the background 20 - 16 = 4.
    const int number = (a - '0') * 10 + (b - '0');
    if (number <= 15) {
      change.foreground = static_cast<std::int8_t>(number);
    } else if (number <= 23) {
      change.background = static_cast<std::int8_t>(number - 16);
    } else {
      return fault(at, joined({"colour code |", line.substr(at + 1, 2),
                               " out of range: |00 to |15 colour the text, |16 to |23 its "
                               "background"}));
    }
    return std::nullopt;
  }
  const std::string_view name = line.substr(at + 1, 2);
  if (same_word(name, "bl")) {
    change.blink = true;
  } else if (same_word(name, "rs")) {
    change.reset = true;
  } else if (same_word(name, "op")) {
    // This colour depends on the call, so a marker stays in the piece until change_colour settles
    // it.
    change.foreground = ColourChange::kOperatorColour;
  } else if (same_word(name, "cl")) {
    clear = true;
  } else {
    return fault(at, joined({"unknown code |", name, " ('||' for a bar of its own)"}));
  }
  return std::nullopt;
}

// Reads the inside of a code as a name, then a colon with alignment, width and plus sign, then
// colours. @DAY:>4+|14@ is the day of the month at the right of at least 4 columns, in colour 14.
// The order is fixed: a colon after the colours is refused as unexpected.
std::optional<TemplateFault> TemplateCompiler::field_code(std::string_view line, std::size_t at,
                                                          std::size_t close) {
  const std::string_view inner = line.substr(at + 1, close - at - 1);
  // find returns npos, the largest value, for a mark that is missing, so the minimum is the first
  // mark present, or npos when the name fills the whole code.
  const std::size_t name_end = std::min(inner.find(':'), inner.find('|'));
  const std::string_view name = inner.substr(0, name_end);
  const std::optional<std::size_t> field = field_named(name);
  if (!field) return fault(at, joined({"unknown code ", at_code(inner)}));
  const FieldCode& code = kFieldCodes[*field];
  // write_field follows its call pointer for these kinds, and that pointer is null outside the row
  // section, so they must be turned away here.
  if (is_per_call(code.kind) && section_ != static_cast<int>(TemplateSection::kRow)) {
    return fault(at, joined({at_code(name), " is a figure of one call: it belongs in @@row"}));
  }
  TemplatePiece piece;
  piece.kind = TemplatePiece::Kind::kField;
  piece.field = static_cast<std::uint8_t>(*field);
  std::size_t next = name_end == std::string_view::npos ? inner.size() : name_end;
  if (next < inner.size() && inner[next] == ':') {
    ++next;
    if (next < inner.size()) {
      const char align = inner[next];
      if (align == '<' || align == '>' || align == '^') {
        piece.align = align == '<'   ? FieldAlign::kLeft
                      : align == '>' ? FieldAlign::kRight
                                     : FieldAlign::kCentre;
        ++next;
      }
    }
    const std::size_t digits = next;
    std::size_t width = 0;
    while (next < inner.size() && inner[next] >= '0' && inner[next] <= '9') {
      // Held at 100000 so that a long row of digits cannot overflow and wrap back into the
      // permitted range; the fault quotes the digits as typed.
      width =
          std::min<std::size_t>(width * 10 + static_cast<std::size_t>(inner[next] - '0'), 100000);
      ++next;
    }
    if (next == digits) {
      return fault(at + 1 + digits, joined({"a width after ':' in ", at_code(inner)}));
    }
    if (width < 1 || width > kTemplateWidestField) {
      return fault(at + 1 + digits,
                   joined({"width ", inner.substr(digits, next - digits),
                           " out of range: give 1 to ", std::to_string(kTemplateWidestField)}));
    }
    piece.width = static_cast<std::uint16_t>(width);
    if (next < inner.size() && inner[next] == '+') {
      piece.at_least = true;
      ++next;
    }
  }
  while (next < inner.size() && inner[next] == '|') {
    if (code.kind == FieldKind::kStat) {
      return fault(at + 1 + next,
                   joined({at_code(name), " takes no colour: each of its letters has its own"}));
    }
    ColourChange change;
    bool clear = false;
    if (std::optional<TemplateFault> bad = pipe_code(inner, next, change, clear)) {
      // pipe_code counted within inner, which begins at + 1 characters into the line.
      bad->column += at + 1;
      return bad;
    }
    if (clear) return fault(at + 1 + next, "|CL clears the screen: it cannot colour a value");
    piece.colour = merged(piece.colour, change);
    // pipe_code has made sure that two characters follow the bar, so next does not pass the end of
    // inner.
    next += 3;
  }
  if (next < inner.size()) {
    return fault(at + 1 + next,
                 joined({"unexpected '", inner.substr(next, 1), "' in ", at_code(inner)}));
  }
  return add(piece, at);
}

std::optional<TemplateFault> TemplateCompiler::compile_line(std::string_view line) {
  // A head: "@@" and a section's name.
  if (line.size() > 2 && line.substr(0, 2) == "@@") {
    std::string_view name = line.substr(2);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    // A name that matches no section is not a fault. The line goes on as ordinary text, where its
    // @@ stands for one @, or is skipped if no section has begun.
    for (std::size_t s = 0; s < kTemplateSections; ++s) {
      if (!same_word(name, kTemplateSectionNames[s])) continue;
      BulletinTemplate::Section& section = out_.sections_[s];
      if (section.line != 0) {
        return fault(0, joined({"a second @@", kTemplateSectionNames[s],
                                " section: the first is on line ", std::to_string(section.line)}));
      }
      // Pieces lie in the order of the template, so the section before ends where this one begins.
      // The ranges are half-open, and an empty section has first equal to end.
      if (section_ >= 0) out_.sections_[static_cast<std::size_t>(section_)].end = out_.piece_count_;
      section.line = line_number_;
      section.first = section.end = out_.piece_count_;
      section_ = static_cast<int>(s);
      last_was_colour_ = false;
      return std::nullopt;
    }
  }
  // Lines before the first head say what the template is for; they are not written.
  if (section_ < 0) return std::nullopt;

  for (std::size_t at = 0; at < line.size();) {
    const char c = line[at];
    // The doubled sign must be tried before the single one, or || would be read as a pipe code.
    // |||14 is thus a bar followed by colour 14.
    if ((c == '@' || c == '|') && at + 1 < line.size() && line[at + 1] == c) {
      if (auto bad = add_text(c, at)) return bad;
      at += 2;
      continue;
    }
    if (c == '@') {
      const std::size_t close = line.find('@', at + 1);
      if (close == std::string_view::npos) {
        return fault(at,
                     "unclosed code: no '@' ends the code begun here ('@@' for an @ of its "
                     "own)");
      }
      if (auto bad = field_code(line, at, close)) return bad;
      at = close + 1;
      continue;
    }
    if (c == '|') {
      ColourChange change;
      bool clear = false;
      if (auto bad = pipe_code(line, at, change, clear)) return bad;
      TemplatePiece piece;
      if (clear) {
        // A clear is a piece of its own, which keeps the colours before it from merging with those
        // after it.
        piece.kind = TemplatePiece::Kind::kClear;
        if (auto bad = add(piece, at)) return bad;
      } else if (last_was_colour_) {
        // last_was_colour_ also guarantees that there is a piece, so the index cannot fall below
        // zero.
        TemplatePiece& last = out_.pieces_[out_.piece_count_ - 1];
        last.colour = merged(last.colour, change);
      } else {
        piece.kind = TemplatePiece::Kind::kColour;
        piece.colour = change;
        if (auto bad = add(piece, at)) return bad;
      }
      at += 3;
      continue;
    }
    if (auto bad = add_text(c, at)) return bad;
    ++at;
  }
  TemplatePiece end;
  end.kind = TemplatePiece::Kind::kLineEnd;
  // A line end keeps the colour codes on either side of it apart.
  return add(end, line.size());
}

std::optional<TemplateFault> TemplateCompiler::compile(std::string_view text) {
  out_.piece_count_ = 0;
  out_.store_size_ = 0;
  out_.sections_ = {};
  // Checked before any line is read, because add_text relies on this limit. Bytes after a Ctrl-Z
  // count as well.
  if (text.size() > kTemplateLimit) {
    // Where the limit falls, so the sysop sees how far the file runs past it.
    const std::string_view kept = text.substr(0, kTemplateLimit);
    const std::size_t lines = static_cast<std::size_t>(std::count(kept.begin(), kept.end(), '\n'));
    // The column names the first byte past the limit: with a limit of 150 and the last line end at
    // index 99, the line starts at 100 and the column is 51.
    const std::size_t line_start =
        kept.rfind('\n') == std::string_view::npos ? 0 : kept.rfind('\n') + 1;
    return TemplateFault{
        lines + 1, kTemplateLimit - line_start + 1,
        joined({"the template is over ", std::to_string(kTemplateLimit), " bytes"})};
  }
  text = text.substr(0, text.find('\x1a'));  // a Ctrl-Z ends a DOS text file
  // A last line without a line end is compiled like the others, and a line end that closes the
  // text adds no empty line after it.
  while (!text.empty()) {
    ++line_number_;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Takes off the CR of a CR LF line end, which would otherwise be stored as text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (auto bad = compile_line(line)) return bad;
  }
  // No further head closes the last section, so its end is set here.
  if (section_ >= 0) out_.sections_[static_cast<std::size_t>(section_)].end = out_.piece_count_;
  if (out_.sections_[static_cast<std::size_t>(TemplateSection::kRow)].line == 0) {
    return TemplateFault{std::max<std::size_t>(line_number_, 1), 1,
                         "no @@row section: the template needs one for the calls"};
  }
  return std::nullopt;
}

// Reserves both arrays at their full limits, so compiling does not have to grow them.
BulletinTemplate::BulletinTemplate()
    : pieces_(std::make_unique<TemplatePiece[]>(kTemplatePieceLimit)),
      store_(std::make_unique<char[]>(kTemplateLimit)) {}

std::optional<TemplateFault> BulletinTemplate::compile(std::string_view text) {
  TemplateCompiler compiler(*this);
  std::optional<TemplateFault> bad = compiler.compile(text);
  // A failed compile leaves nothing of the pieces made before the fault, so half a template cannot
  // be written.
  if (bad) {
    piece_count_ = 0;
    sections_ = {};
  }
  return bad;
}

// Gives the name in capitals, and an empty string past the last field, so a caller can count up
// from 0 until nothing comes back.
std::string template_field_name(std::size_t field) {
  if (field >= kFieldCodes.size()) return {};
  std::string name(kFieldCodes[field].prefix);
  name += kFieldCodes[field].key;
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return name;
}

// The date is spelled out once, in the object's own date_work_, and serves each @DATE@ in the
// template.
TemplatedBulletin::TemplatedBulletin(const BulletinTemplate& compiled, BulletinPair& bulletins,
                                     const TemplateDay& day, const DayTotals& totals,
                                     std::string_view operator_name)
    : compiled_(compiled),
      bulletins_(bulletins),
      day_(day),
      totals_(totals),
      operator_name_(operator_name),
      date_text_(date_text(day.today, date_work_)) {}

void TemplatedBulletin::write_top() {
  write_section(TemplateSection::kTop, nullptr);
}

void TemplatedBulletin::write_row(const CallRecord& call) {
  write_section(TemplateSection::kRow, &call);
}

void TemplatedBulletin::write_end() {
  // Totals are for a day with at least one call; otherwise the kNone section takes their place.
  write_section(totals_.calls > 0 ? TemplateSection::kTotals : TemplateSection::kNone, nullptr);
  write_section(TemplateSection::kBottom, nullptr);
  // A change at the very end has no character after it to bring it out, so a closing |RS would be
  // lost without this. write_section has flushed already, hence the second flush.
  if (pending_) write_pending_colour();
  flush();
}

void TemplatedBulletin::write_section(TemplateSection which, const CallRecord* call) {
  const BulletinTemplate::Section& section = compiled_.section(which);
  for (std::size_t i = section.first; i < section.end; ++i) {
    const TemplatePiece& piece = compiled_.piece(i);
    switch (piece.kind) {
      case TemplatePiece::Kind::kText:
        both(compiled_.text(piece));
        break;
      case TemplatePiece::Kind::kLineEnd:
        line_end();
        break;
      case TemplatePiece::Kind::kColour:
        change_colour(piece.colour, call);
        break;
      case TemplatePiece::Kind::kClear:
        // A waiting colour goes out before the clear, so the sequences keep the template's order.
        if (pending_) write_pending_colour();
        if (text_used_ + 1 > kBuffer || ansi_used_ + 4 > kBuffer) flush();
        text_[text_used_++] = '\x0c';
        std::memcpy(ansi_ + ansi_used_, "\x1b[2J", 4);
        ansi_used_ += 4;
        break;
      case TemplatePiece::Kind::kField:
        write_field(piece, call);
        break;
    }
  }
  flush();
}

// Sends the same characters to both bulletins, after any waiting colour for the ANSI one. Empty
// text returns first, so it does not bring a colour out.
void TemplatedBulletin::both(std::string_view bytes) {
  if (bytes.empty()) return;
  if (pending_) write_pending_colour();
  if (text_used_ + bytes.size() > kBuffer || ansi_used_ + bytes.size() > kBuffer) flush();
  // For such a size the line above has just emptied the buffers, so writing directly keeps the
  // order of the output.
  if (bytes.size() > kBuffer) {
    bulletins_.text_bulletin.write(bytes);
    bulletins_.ansi_bulletin.write(bytes);
    return;
  }
  std::memcpy(text_ + text_used_, bytes.data(), bytes.size());
  std::memcpy(ansi_ + ansi_used_, bytes.data(), bytes.size());
  text_used_ += bytes.size();
  ansi_used_ += bytes.size();
}

// Does for a repeated character what both does for text; a count of 0 leaves a waiting colour
// alone.
void TemplatedBulletin::both_run(char c, std::size_t count) {
  if (count == 0) return;
  if (pending_) write_pending_colour();
  if (text_used_ + count > kBuffer || ansi_used_ + count > kBuffer) flush();
  // A field is at most 255 wide, well inside an empty buffer.
  std::memset(text_ + text_used_, c, count);
  std::memset(ansi_ + ansi_used_, c, count);
  text_used_ += count;
  ansi_used_ += count;
}

void TemplatedBulletin::line_end() {
  // Not a character: a colour change waiting stays for the next line's first one.
  if (text_used_ + 1 > kBuffer || ansi_used_ + 1 > kBuffer) flush();
  text_[text_used_++] = '\n';
  ansi_[ansi_used_++] = '\n';
}

void TemplatedBulletin::flush() {
  if (text_used_ > 0) bulletins_.text_bulletin.write(std::string_view(text_, text_used_));
  if (ansi_used_ > 0) bulletins_.ansi_bulletin.write(std::string_view(ansi_, ansi_used_));
  text_used_ = 0;
  ansi_used_ = 0;
}

void TemplatedBulletin::change_colour(const ColourChange& change, const CallRecord* call) {
  // The first change starts from the state last written, and further ones before the next
  // character build on it, so several codes end in one sequence.
  if (!pending_) {
    pending_state_ = state_;
    pending_reset_ = false;
    pending_foreground_ = false;
    pending_background_ = false;
    pending_ = true;
  }
  AnsiState& target = pending_state_;
  // The reset comes before the colours of the same change so that it does not undo them. The two
  // flags go back to false because the colours they stood for are gone.
  if (change.reset) {
    target = AnsiState{};
    pending_reset_ = true;
    pending_foreground_ = false;
    pending_background_ = false;
  }
  std::int8_t foreground = change.foreground;
  if (foreground == ColourChange::kOperatorColour) {
    // Outside a row there is no call, and the colour is 11 as for other callers.
    foreground = call != nullptr && is_operator_call(*call, operator_name_) ? 15 : 11;
  }
  if (foreground != ColourChange::kNone) {
    // 12 gives bold and 12 & 7 = 4, which the table turns into ANSI 1, red. A text colour also
    // settles blink: without |BL in the same change it ends the blinking.
    target.bold = foreground >= 8;
    target.foreground = kPcToAnsi[static_cast<std::size_t>(foreground & 7)];
    target.blink = change.blink;
    pending_foreground_ = true;
  } else if (change.blink) {
    target.blink = true;
  }
  if (change.background != ColourChange::kNone) {
    target.background = kPcToAnsi[static_cast<std::uint8_t>(change.background) & 7u];
    pending_background_ = true;
  }
}

// Turns the difference between the written state and the pending one into a single sequence. From
// 12 to 14 bold stays on and the parameter 33 is enough; from 12 to 07 bold has to go, and the
// parameters are 0;37.
void TemplatedBulletin::write_pending_colour() {
  const AnsiState& from = state_;
  const AnsiState& to = pending_state_;
  // The longest sequence, with reset, bold, blink and both colours, takes 14 of these bytes.
  char sequence[24] = "\x1b[";
  std::size_t size = 2;
  auto param = [&](char a, char b) {
    if (size > 2) sequence[size++] = ';';
    sequence[size++] = a;
    if (b != '\0') sequence[size++] = b;
  };
  // Turning an attribute off takes a reset, then everything that is to stay on.
  const bool full = !from.known || pending_reset_ || (from.bold && !to.bold) ||
                    (from.blink && !to.blink) || (from.background != 0 && to.background == 0);
  if (full) {
    param('0', '\0');
    if (to.bold) param('1', '\0');
    if (to.blink) param('5', '\0');
    // 7 is the colour a reset leaves, so it is spelled out just when a code asked for a text
    // colour.
    if (pending_foreground_ || to.foreground != 7) {
      param('3', static_cast<char>('0' + to.foreground));
    }
    if (to.background != 0) param('4', static_cast<char>('0' + to.background));
  } else {
    if (to.bold && !from.bold) param('1', '\0');
    if (to.blink && !from.blink) param('5', '\0');
    if (pending_foreground_) param('3', static_cast<char>('0' + to.foreground));
    if (pending_background_) param('4', static_cast<char>('0' + to.background));
    // Every colour code writes a sequence, even one that changes nothing.
    if (size == 2) param('3', static_cast<char>('0' + to.foreground));
  }
  sequence[size++] = 'm';
  pending_ = false;
  // from refers to state_ itself, so state_ may change only after the parameters are chosen.
  state_ = to;
  state_.known = true;
  if (ansi_used_ + size > kBuffer) flush();
  std::memcpy(ansi_ + ansi_used_, sequence, size);
  ansi_used_ += size;
}

// Writes one column for a flag, up to the width allowed: its letter in its own colour, or a blank
// in whatever colour is in force when the flag is off.
void TemplatedBulletin::write_stat(const CallRecord& call, std::size_t positions) {
  for (std::size_t i = 0; i < positions && i < kStatFlags.size(); ++i) {
    if (call.*kStatFlags[i].flag == 0) {
      both(" ");
    } else {
      change_colour(standard_colour(kStatFlags[i].colour), &call);
      both(kStatFlags[i].letter);
    }
  }
}

// The switch first makes the value a view; the rest fits it to the width and colours it. call may
// be null for the codes of the day, since the cases that follow it belong to one call.
void TemplatedBulletin::write_field(const TemplatePiece& piece, const CallRecord* call) {
  const FieldCode& code = kFieldCodes[piece.field];
  char work[24];
  std::string_view value;
  auto decimal = [&](std::int32_t number) {
    const Decimal text(number, DecimalFormat{0, 1});
    // The Decimal ends with the lambda, so its characters are copied to work, which lasts as long
    // as the value. A 32-bit number takes at most 11 of them.
    std::memcpy(work, text.view().data(), text.view().size());
    value = std::string_view(work, text.view().size());
  };
  auto stored = [&](const char(&field)[9]) { value = stored_text(field); };
  switch (code.kind) {
    case FieldKind::kTime: {
      const RowCell& cell = kRowCells[code.index];
      const Decimal hour(call->*cell.field, kTwoDigits);
      const Decimal minute(call->*cell.minute, kTwoDigits);
      std::memcpy(work, hour.view().data(), hour.view().size());
      work[hour.view().size()] = ':';
      std::memcpy(work + hour.view().size() + 1, minute.view().data(), minute.view().size());
      value = std::string_view(work, hour.view().size() + 1 + minute.view().size());
      break;
    }
    case FieldKind::kName:
      // The column's padding is the bulletin's, not the caller's, as in the JSON.
      value = stored_name(*call);
      while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
      break;
    case FieldKind::kCount:
      decimal(call->*kRowCells[code.index].field);
      break;
    case FieldKind::kLabel: {
      const RowCell& cell = kRowCells[code.index];
      value = cell.labels[form_of(cell, *call)];
      break;
    }
    case FieldKind::kStat:
      // Blanks stand in for the letters so that the width is worked out as for other values;
      // write_stat writes the real ones below.
      value = kBlanks.substr(0, kStatFlags.size());
      break;
    case FieldKind::kFlag:
      value = call->*kStatFlags[code.index].flag != 0 ? kStatFlags[code.index].letter : "";
      break;
    case FieldKind::kLabelledTotal:
      decimal(totals_.*kLabelledTotals[code.index].count);
      break;
    case FieldKind::kColumnTotal:
      decimal(totals_.*kColumnTotals[code.index].count);
      break;
    case FieldKind::kTitle1:
      value = day_.titles.first;
      break;
    case FieldKind::kTitle2:
      value = day_.titles.second;
      break;
    case FieldKind::kBanner:
      value = kBanner;
      break;
    case FieldKind::kDate:
      value = date_text_;
      break;
    case FieldKind::kWeekday:
      value = table_word(kWeekdayNames[std::min<std::size_t>(day_.today.weekday, 6)]);
      break;
    case FieldKind::kDayNumber:
      decimal(day_.today.day);
      break;
    case FieldKind::kOrdinal:
      value = table_word(kDayOrdinals[std::clamp<std::size_t>(day_.today.day, 1, 31) - 1]);
      break;
    case FieldKind::kMonth:
      value = table_word(kMonthNames[std::clamp<std::size_t>(day_.today.month, 1, 12) - 1]);
      // The table's months carry a comma for the long date: "December," becomes "December".
      if (!value.empty() && value.back() == ',') value.remove_suffix(1);
      break;
    case FieldKind::kYear:
      decimal(day_.today.year);
      break;
    case FieldKind::kMdyDash:
      stored(day_.today.mdy_dash);
      break;
    case FieldKind::kMdySlash:
      stored(day_.today.mdy_slash);
      break;
    case FieldKind::kMdyDot:
      stored(day_.today.mdy_dot);
      break;
    case FieldKind::kDmyDash:
      stored(day_.today.dmy_dash);
      break;
    case FieldKind::kIso: {
      const Decimal year(day_.today.year, DecimalFormat{4, 4});
      const Decimal month(day_.today.month, kTwoDigits);
      const Decimal day(day_.today.day, kTwoDigits);
      std::size_t size = 0;
      for (std::string_view part :
           {year.view(), std::string_view("-"), month.view(), std::string_view("-"), day.view()}) {
        std::memcpy(work + size, part.data(), part.size());
        size += part.size();
      }
      value = std::string_view(work, size);
      break;
    }
  }

  std::size_t shown = value.size();
  std::size_t before = 0;
  std::size_t after = 0;
  bool stars = false;
  // The compiler refuses a width of 0, so here 0 means that none was given and the value is shown
  // whole.
  if (piece.width != 0) {
    if (value.size() > piece.width && !piece.at_least) {
      shown = piece.width;
      // A number or a time cut would tell a wrong figure: it shows as stars instead.
      stars = is_number(code.kind) || code.kind == FieldKind::kTime;
    } else if (value.size() < piece.width) {
      const std::size_t pad = piece.width - value.size();
      FieldAlign align = piece.align;
      if (align == FieldAlign::kNatural) {
        align = is_number(code.kind) ? FieldAlign::kRight : FieldAlign::kLeft;
      }
      // A three-letter word in a width of 6 leaves 3 blanks: centred, 1 goes before it and 2
      // after.
      before = align == FieldAlign::kRight ? pad : align == FieldAlign::kCentre ? pad / 2 : 0;
      after = pad - before;
    }
  }
  both_run(' ', before);
  // With nothing to show, the change would go on waiting and fall on the text after the field.
  const bool coloured = !piece.colour.empty() && shown > 0;
  AnsiState in_force = pending_ ? pending_state_ : state_;
  if (coloured) change_colour(piece.colour, call);
  if (code.kind == FieldKind::kStat) {
    // A width below the number of flags cuts them from the right.
    write_stat(*call, shown);
  } else if (stars) {
    both_run('*', shown);
  } else {
    both(value.substr(0, shown));
  }
  if (coloured) {
    // Back to the colour in force before the value.
    ColourChange back;
    if (!in_force.known) {
      back.reset = true;
      change_colour(back, call);
    } else {
      // The empty change opens a new pending one, whose target is then replaced whole, so bold,
      // blink and background go back together with the text colour.
      change_colour(back, call);
      pending_state_ = in_force;
      pending_state_.known = true;
      pending_foreground_ = true;
      pending_background_ = in_force.background != state_.background;
    }
  }
  // Written after the way back, so the padding does not take the value's colour.
  both_run(' ', after);
}

}  // namespace kestrum
