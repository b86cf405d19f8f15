/*
 * Reads one call piece by piece: each visible line goes to the observer, then through the phrase
 * table, and the row found goes to take_event, whose true result ends the loop. The call is
 * finished the same way when the log runs out first.
 */
#include "scan/call_accumulation.h"

#include "io/fixed_text.h"
#include "scan/log_lines.h"

namespace kestrum {
namespace {

constexpr std::string_view kTimeLogged = "Time Logged:";
constexpr std::size_t kMinutesOffset = kTimeLogged.size() + 1;  // one character after the colon
constexpr std::size_t kMinutesWidth = 4;

}  // namespace

int first_event_phrase_plain(std::string_view line) {
  for (std::size_t row = 0; row < kEventPhrases.size(); ++row) {
    if (holds(line, kEventPhrases[row].text)) return static_cast<int>(row);
  }
  return -1;
}

void parse_sign_off(std::string_view line, CallRecord& call, DayTotals& totals) {
  call.logoff_hour = two_char_number(line, 0);
  call.logoff_minute = two_char_number(line, 3);
  // No "Time Logged:" (or nothing after it) means no minutes to count.
  call.minutes_online = 0;
  const std::size_t at = line.find(kTimeLogged);
  // The strict bound keeps substr within the line and leaves zero minutes when nothing follows the
  // skipped character.
  if (at != std::string_view::npos && at + kMinutesOffset < line.size()) {
    std::string_view text = line.substr(at + kMinutesOffset, kMinutesWidth);
    // "9 Ti" becomes "9"; a second blank after the colon leaves empty text, which counts as 0.
    text = text.substr(0, text.find(' '));
    call.minutes_online = leading_number(text);
  }
  totals.minutes = saturating_add(totals.minutes, call.minutes_online);
}

void accumulate_call_plain(TextReader& log, CallRecord& call, DayTotals& totals,
                           CallObserver& observer) {
  // The record is reused, so figures of the previous call must go before the first line is read.
  reset_figures(call);
  char line[kLogLineBuffer];
  while (read_log_line(log, line)) {
    const std::string_view visible = visible_text(line);
    observer.call_line(visible);
    const int row = first_event_phrase_plain(visible);
    if (row >= 0 && take_event(row, visible, call, totals)) break;
  }
  finish_call(call, totals, observer);
}

}  // namespace kestrum
