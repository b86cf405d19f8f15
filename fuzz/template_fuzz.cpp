// The template compiler on any bytes, and a compiled template's walk over calls of every kind:
// a fault names a place inside the text, and a good template writes the same characters to
// both bulletins, the colour sequences and the clear apart.
//
// Input: the template.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "io/text_writer.h"
#include "render/bulletin_template.h"
#include "render/caller_row.h"
#include "support/memory_file.h"

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "template: %s\n", what);
  std::abort();
}

// The ANSI bulletin less its SGR sequences, its clears as form feeds.
std::string without_sequences(const std::string& ansi) {
  std::string plain;
  for (std::size_t i = 0; i < ansi.size(); ++i) {
    if (ansi[i] != '\x1b') {
      plain += ansi[i];
      continue;
    }
    const std::size_t end = ansi.find_first_of("mJ", i);
    if (end == std::string::npos) fail("an escape without its end");
    if (ansi[end] == 'J') plain += '\x0c';
    i = end;
  }
  return plain;
}

kestrum::CallRecord call_of(const char* name, std::int16_t figure) {
  kestrum::CallRecord call;
  std::memset(call.caller_name, ' ', 20);
  std::memcpy(call.caller_name, name, std::strlen(name));
  call.logon_hour = figure;
  call.logon_minute = static_cast<std::int16_t>(figure / 7);
  call.minutes_online = figure;
  call.downloads = static_cast<std::int16_t>(-figure);
  call.newsletter = figure & 1;
  call.mail_status = static_cast<std::int16_t>(figure & 3);
  call.new_user = figure & 2;
  call.dropped_carrier = figure & 4;
  return call;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static kestrum::BulletinTemplate compiled;
  const std::optional<kestrum::TemplateFault> fault = compiled.compile(text);
  if (fault) {
    if (fault->line == 0 || fault->column == 0 || fault->what.empty()) fail("a fault nowhere");
    return 0;
  }
  kestrum::MemorySink text_sink;
  kestrum::MemorySink ansi_sink;
  {
    kestrum::TextWriter text_writer(text_sink);
    kestrum::TextWriter ansi_writer(ansi_sink);
    kestrum::BulletinPair bulletins{text_writer, ansi_writer};
    const kestrum::TemplateDay day{{"Title one", ""}, kestrum::compute_today({2026, 12, 22, 2})};
    kestrum::DayTotals totals;
    kestrum::TemplatedBulletin bulletin(compiled, bulletins, day, totals,
                                        kestrum::kDefaultOperatorName);
    bulletin.write_top();
    for (const int value : {0, 7, 99, 12345, -32768}) {
      const auto figure = static_cast<std::int16_t>(value);
      bulletin.write_row(call_of(figure == 7 ? "TAVO MERK" : "ANNA LEE", figure));
      totals.calls = static_cast<std::int16_t>(totals.calls + 1);
      totals.minutes = figure;
    }
    bulletin.write_end();
    text_writer.close();
    ansi_writer.close();
  }
  // Bytes of the template itself may be escapes or form feeds: then the two cannot be told
  // apart from what the codes wrote.
  if (text.find_first_of("\x1b\x0c") == std::string_view::npos &&
      without_sequences(ansi_sink.bytes()) != text_sink.bytes()) {
    fail("the ANSI bulletin holds other characters than the text bulletin");
  }
  return 0;
}
