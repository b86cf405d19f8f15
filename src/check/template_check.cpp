// The parameter-file check's report on the --template file: its sections, and the row it
// makes of the first call a run lists, in the text bulletin's form.
#include <memory>
#include <string>
#include <string_view>

#include "check/check_text.h"
#include "check/parameter_check_state.h"
#include "io/cp437.h"
#include "io/text_reader.h"
#include "io/text_writer.h"
#include "render/bulletin_template.h"
#include "scan/header_recognition.h"

namespace kestrum {
namespace {

// The bytes of a bulletin written in memory.
class TextSink : public ByteSink {
 public:
  bool write_bytes(const char* data, std::size_t size) override {
    bytes.append(data, size);
    return true;
  }
  bool close() override { return true; }
  std::string bytes;
};

// Keeps the first call the scan lists.
class FirstCall : public CallObserver {
 public:
  void progress_dot() override {}
  void call_complete(const CallRecord& call) override {
    if (!found) first = call;
    found = true;
  }
  CallRecord first;
  bool found = false;
};

// A bulletin line as a terminal of today shows it: CP437 letters and glyphs in UTF-8, control
// bytes written out as the check writes them everywhere.
std::string as_shown(std::string_view line) {
  std::string out = "\"";
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      char utf8[kCp437Utf8Longest];
      out.append(utf8, cp437_to_utf8(byte, utf8));
    } else if (byte < 0x20 || byte == 0x7f) {
      out += escaped(std::string_view(&c, 1));
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

std::size_t lines_of(const BulletinTemplate& look, const BulletinTemplate::Section& section) {
  std::size_t lines = 0;
  for (std::size_t i = section.first; i < section.end; ++i) {
    lines += look.piece(i).kind == TemplatePiece::Kind::kLineEnd;
  }
  return lines;
}

}  // namespace

void ParameterCheck::show_template() {
  if (run_settings_.look == nullptr) return;
  const BulletinTemplate& look = *run_settings_.look;
  say("");
  say("The template " + path_text(std::string(run_settings_.template_file)) +
      " (--template), read whole:");
  constexpr std::string_view kWhen[kTemplateSections] = {
      "once, at the top",
      "for each listed call",
      "after the rows, when a call is listed",
      "in place of the rows, when no call is",
      "once, at the bottom",
  };
  for (std::size_t s = 0; s < kTemplateSections; ++s) {
    const BulletinTemplate::Section& section = look.section(static_cast<TemplateSection>(s));
    std::string line = "  @@" + std::string(kTemplateSectionNames[s]);
    line.resize(12, ' ');
    if (section.line == 0) {
      line += "none: nothing is written " + std::string(kWhen[s]);
    } else {
      line += "line " + std::to_string(section.line) + ", " +
              count_of(lines_of(look, section), "line", "lines") + ", written " +
              std::string(kWhen[s]);
    }
    say(line);
  }

  // The log is read again from its start: only a stored file, as the log report reads.
  const RunOpening::Step& step = opening_.step(RunFileRole::kActivityLog);
  if (!step.opened || step.before.kind != PathFacts::Kind::kFile) return;
  std::unique_ptr<ByteSource> source =
      disk_.open_for_reading(opening_.path(RunFileRole::kActivityLog));
  if (!source) return;
  auto reader = std::make_unique<TextReader>(*source);
  const TodayDate& day = run_settings_.listed_day;
  auto call = std::make_unique<CallRecord>();
  auto totals = std::make_unique<DayTotals>();
  FirstCall first;
  scan_activity_log(*reader, day, run_settings_.filter, *call, *totals, first, nullptr,
                    options_.instruction_set);
  if (!first.found) {
    say("No call of the listed day is listed: there is no row to show.");
    return;
  }
  TextSink text_sink;
  TextSink ansi_sink;
  TextWriter text(text_sink);
  TextWriter ansi(ansi_sink);
  BulletinPair bulletins{text, ansi};
  const TemplateDay template_day{run_settings_.titles, day};
  DayTotals first_totals;
  TemplatedBulletin sample(look, bulletins, template_day, first_totals,
                           run_settings_.operator_name);
  sample.write_row(first.first);
  text.close();
  ansi.close();
  say("The row of the first listed call, as the text bulletin gets it:");
  std::string_view rows = text_sink.bytes;
  while (!rows.empty()) {
    const std::size_t end = rows.find("\r\n");
    say("  " + as_shown(rows.substr(0, end)));
    rows = end == std::string_view::npos ? std::string_view() : rows.substr(end + 2);
  }
}

}  // namespace kestrum
