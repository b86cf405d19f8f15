#include "scan/call_events.h"

#include <cstdint>
#include <cstring>

#include "io/fixed_text.h"
#include "scan/log_lines.h"

namespace kestrum {
namespace {

constexpr std::string_view kTimeLogged = "Time Logged:";
constexpr std::size_t kMinutesOffset = kTimeLogged.size() + 1;  // one character after the colon
constexpr std::size_t kMinutesWidth = 4;

// Whether the twelve bytes at `at` are "Time Logged:": two words that overlap, no call.
bool is_time_logged(const char* at) {
  static_assert(kTimeLogged.size() > 8 && kTimeLogged.size() <= 16);
  constexpr std::size_t kLast = kTimeLogged.size() - 8;
  std::uint64_t first, last, want_first, want_last;
  std::memcpy(&first, at, 8);
  std::memcpy(&last, at + kLast, 8);
  std::memcpy(&want_first, kTimeLogged.data(), 8);
  std::memcpy(&want_last, kTimeLogged.data() + kLast, 8);
  return ((first ^ want_first) | (last ^ want_last)) == 0;
}

// Where "Time Logged:" first stands in `line`, as line.find(kTimeLogged) gives it.
std::size_t find_time_logged(std::string_view line) {
  const std::size_t size = kTimeLogged.size();
  for (std::size_t from = 0; line.size() - from >= size;) {
    const void* first =
        std::memchr(line.data() + from, kTimeLogged[0], line.size() - from - size + 1);
    if (first == nullptr) break;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(first) - line.data());
    if (is_time_logged(line.data() + at)) return at;
    from = at + 1;
  }
  return std::string_view::npos;
}

}  // namespace

void parse_sign_off(std::string_view line, CallRecord& call, DayTotals& totals) {
  call.logoff_hour = two_char_number(line, 0);
  call.logoff_minute = two_char_number(line, 3);
  // No "Time Logged:" (or nothing after it) means no minutes to count.
  call.minutes_online = 0;
  const std::size_t at = find_time_logged(line);
  if (at != std::string_view::npos && at + kMinutesOffset < line.size()) {
    const std::string_view text = line.substr(at + kMinutesOffset, kMinutesWidth);
    std::size_t length = 0;  // up to the first blank
    while (length < text.size() && text[length] != ' ') ++length;
    call.minutes_online = leading_number(text.substr(0, length));
  }
  totals.minutes = saturating_add(totals.minutes, call.minutes_online);
}

}  // namespace kestrum
