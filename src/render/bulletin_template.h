// The sysop's own look: a template of CP437 text with codes for the figures, the titles, the
// day and the colours, compiled once at the start into a fixed list of pieces, then walked to
// write both bulletins: the ANSI bulletin with the colours as escape sequences, the text
// bulletin with the same text and none of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "render/bulletin_header.h"
#include "render/bulletin_pair.h"
#include "scan/call_record.h"
#include "scan/today_date.h"

namespace kestrum {

// The parts of a template, in the order a run writes them: the top once, the row for each
// listed call, then the totals when a call was listed or the no-callers text when none was,
// then the bottom.
enum class TemplateSection : std::uint8_t { kTop, kRow, kTotals, kNone, kBottom };
inline constexpr std::size_t kTemplateSections = 5;
inline constexpr std::array<std::string_view, kTemplateSections> kTemplateSectionNames = {
    "top", "row", "totals", "none", "bottom"};

// A template is a screen or two of text: anything longer is the wrong file, and the bound
// also ends the read of an endless one.
inline constexpr std::size_t kTemplateLimit = 65536;
// The pieces a template compiles into: more than its text could sensibly need.
inline constexpr std::size_t kTemplatePieceLimit = 8192;
inline constexpr std::size_t kTemplateWidestField = 255;

// Where a template goes wrong: 1-based line and column of the template file, and what is
// wrong there.
struct TemplateFault {
  std::size_t line = 0;
  std::size_t column = 0;
  std::string what;
};

// A colour change: codes that stand side by side make one. A pipe colour is 0 to 15 in the
// PC's order (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 grey, 8 to 15
// their bright forms); a background 0 to 7 in the same order.
struct ColourChange {
  static constexpr std::int8_t kNone = -1;
  // The name's colour, chosen by the call: bright white for the operator's, else bright cyan.
  static constexpr std::int8_t kOperatorColour = 16;

  std::int8_t foreground = kNone;
  std::int8_t background = kNone;
  bool blink = false;  // the foreground blinks; a foreground without it does not
  bool reset = false;  // every attribute back to the terminal's own first

  bool empty() const { return foreground == kNone && background == kNone && !blink && !reset; }
};

enum class FieldAlign : std::uint8_t { kNatural, kLeft, kRight, kCentre };

struct TemplatePiece {
  enum class Kind : std::uint8_t { kText, kLineEnd, kColour, kClear, kField };
  Kind kind = Kind::kText;
  std::uint8_t field = 0;  // kField: which value, an index of the template's code table
  FieldAlign align = FieldAlign::kNatural;
  bool at_least = false;     // a longer value is written whole instead of cut
  std::uint16_t width = 0;   // 0: the value as it is
  std::uint32_t offset = 0;  // kText: where its bytes stand in the template's text store
  std::uint32_t size = 0;
  ColourChange colour;  // kColour; kField: the value's own colour, when it has one
};

// A template compiled: its pieces, section by section, and the text they copy.
class BulletinTemplate {
 public:
  BulletinTemplate();
  BulletinTemplate(const BulletinTemplate&) = delete;
  BulletinTemplate& operator=(const BulletinTemplate&) = delete;

  // Compiles `text` (CP437, LF or CR LF line ends) in place of anything compiled before;
  // nothing when it is good, else where and what the first fault is.
  std::optional<TemplateFault> compile(std::string_view text);

  struct Section {
    std::size_t first = 0;  // pieces [first, end)
    std::size_t end = 0;
    std::size_t line = 0;  // the line of its head, 0 when the template has none
  };
  const Section& section(TemplateSection which) const {
    return sections_[static_cast<std::size_t>(which)];
  }
  const TemplatePiece& piece(std::size_t index) const { return pieces_[index]; }
  std::string_view text(const TemplatePiece& piece) const {
    return std::string_view(store_.get() + piece.offset, piece.size);
  }

 private:
  friend class TemplateCompiler;
  std::unique_ptr<TemplatePiece[]> pieces_;
  std::unique_ptr<char[]> store_;
  std::size_t piece_count_ = 0;
  std::size_t store_size_ = 0;
  std::array<Section, kTemplateSections> sections_{};
};

// The name a field code is written with, as the template's guide lists them, by the index a
// piece holds; empty past the last.
std::string template_field_name(std::size_t field);

// The day's fixed values that a template's codes show.
struct TemplateDay {
  BulletinTitles titles;
  TodayDate today;
};

// Writes both bulletins from a compiled template: the top at once, a row per call, the rest
// at the end. It keeps the ANSI bulletin's colour in force from section to section, so that
// each colour code writes the shortest sequence that reaches its colour. No allocation after
// it is made.
class TemplatedBulletin {
 public:
  TemplatedBulletin(const BulletinTemplate& compiled, BulletinPair& bulletins,
                    const TemplateDay& day, const DayTotals& totals,
                    std::string_view operator_name);

  void write_top();
  void write_row(const CallRecord& call);
  // The totals or the no-callers text, then the bottom and any colour change left.
  void write_end();

 private:
  void write_section(TemplateSection which, const CallRecord* call);
  void write_field(const TemplatePiece& piece, const CallRecord* call);
  void write_stat(const CallRecord& call, std::size_t positions);
  // Bytes both bulletins get; the colour change waiting goes to the ANSI bulletin first.
  void both(std::string_view bytes);
  void both_run(char c, std::size_t count);
  void line_end();
  void change_colour(const ColourChange& change, const CallRecord* call);
  void write_pending_colour();
  void flush();

  struct AnsiState {
    bool known = false;  // nothing written yet: the terminal's colour is not ours to assume
    bool bold = false;
    bool blink = false;
    std::uint8_t foreground = 7;  // ANSI order: 0 black, 1 red, ... 7 white
    std::uint8_t background = 0;
  };

  const BulletinTemplate& compiled_;
  BulletinPair& bulletins_;
  const TemplateDay& day_;
  const DayTotals& totals_;
  std::string_view operator_name_;
  DateBuffer date_work_;
  std::string_view date_text_;

  AnsiState state_;
  AnsiState pending_state_;
  bool pending_ = false;
  bool pending_reset_ = false;
  bool pending_foreground_ = false;
  bool pending_background_ = false;

  static constexpr std::size_t kBuffer = 2048;
  char text_[kBuffer];
  char ansi_[kBuffer];
  std::size_t text_used_ = 0;
  std::size_t ansi_used_ = 0;
};

}  // namespace kestrum
