#include "scan/call_events.h"

#include "io/fixed_text.h"
#include "scan/log_lines.h"

namespace kestrum {
namespace {

constexpr std::string_view kTimeLogged = "Time Logged:";
constexpr std::size_t kMinutesOffset = kTimeLogged.size() + 1;  // one character after the colon
constexpr std::size_t kMinutesWidth = 4;

}  // namespace

void parse_sign_off(std::string_view line, CallRecord& call, DayTotals& totals) {
  call.logoff_hour = two_char_number(line, 0);
  call.logoff_minute = two_char_number(line, 3);
  // No "Time Logged:" (or nothing after it) means no minutes to count.
  call.minutes_online = 0;
  const std::size_t at = line.find(kTimeLogged);
  if (at != std::string_view::npos && at + kMinutesOffset < line.size()) {
    std::string_view text = line.substr(at + kMinutesOffset, kMinutesWidth);
    text = text.substr(0, text.find(' '));
    call.minutes_online = leading_number(text);
  }
  totals.minutes = saturating_add(totals.minutes, call.minutes_online);
}

}  // namespace kestrum
