#include "scan/call_accumulation.h"

#include <array>
#include <cstring>
#include <iterator>

#include "scan/header_recognition.h"
#include "scan/log_lines.h"

namespace kestrum {
namespace {

enum class CallEffect : std::uint8_t { kSetFlag, kCount };

// What one event phrase does to the call and to the day when a line holds it.
struct EventPhrase {
  std::string_view text;
  CallEffect effect;
  std::int16_t CallRecord::*field;  // null when the call keeps nothing of it
  std::int16_t DayTotals::*total;   // null when the day keeps nothing of it
  bool signs_off;                   // the call's last line: logoff time and minutes
};

constexpr CallEffect kSet = CallEffect::kSetFlag;
constexpr CallEffect kCount = CallEffect::kCount;

// Tested in this order against every event line; the first phrase that occurs is the line's
// only event. The leading blanks of the starred lines are part of their phrase.
constexpr EventPhrase kEventPhrases[] = {
    {"      * New user added", kSet, &CallRecord::new_user, &DayTotals::new_users, false},
    {"* Fast Login access allowed", kSet, &CallRecord::fast_login, nullptr, false},
    {"* Paged sysop at", kSet, &CallRecord::paged_sysop, nullptr, false},
    {"      * Bulletin", kCount, &CallRecord::bulletins, &DayTotals::bulletins, false},
    {"      * QUES", kCount, &CallRecord::questionnaires, &DayTotals::questionnaires, false},
    {"      * Newsletter", kSet, &CallRecord::newsletter, &DayTotals::newsletters, false},
    {"UPLOADED", kCount, &CallRecord::uploads, &DayTotals::uploads, false},
    {"downloaded from", kCount, &CallRecord::downloads, &DayTotals::downloads, false},
    {"message left", kCount, &CallRecord::messages, &DayTotals::messages, false},
    {"comment to sysop left", kCount, &CallRecord::messages, &DayTotals::messages, false},
    {"* Packet download successful", kSet, &CallRecord::packet_line_seen, nullptr, false},
    {"*   Msg #", kSet, &CallRecord::msg_line_seen, nullptr, false},
    {"Signed off NORMALLY", kSet, nullptr, nullptr, true},
    {"Auto logoff", kSet, nullptr, nullptr, true},
    {"Off by DROPPING CARRIER", kSet, &CallRecord::dropped_carrier, &DayTotals::carrier_drops,
     true},
    {"FORCED OFF", kSet, nullptr, nullptr, true},
    {"EXCEEDED their time", kSet, nullptr, nullptr, true},
};

// The byte values that occur in a text. A phrase can only occur in a line that holds every
// one of its bytes, which rules out most phrases for most lines before any substring search.
struct ByteSet {
  std::uint64_t words[4] = {};

  constexpr void add(char c) {
    const auto byte = static_cast<unsigned char>(c);
    words[byte >> 6] |= std::uint64_t{1} << (byte & 63u);
  }
  constexpr bool covers(const ByteSet& other) const {
    for (std::size_t i = 0; i < std::size(words); ++i) {
      if ((other.words[i] & ~words[i]) != 0) return false;
    }
    return true;
  }
};

constexpr ByteSet bytes_of(std::string_view text) {
  ByteSet set;
  for (char c : text) set.add(c);
  return set;
}

constexpr auto kPhraseBytes = [] {
  std::array<ByteSet, std::size(kEventPhrases)> sets{};
  for (std::size_t i = 0; i < sets.size(); ++i) sets[i] = bytes_of(kEventPhrases[i].text);
  return sets;
}();

constexpr std::string_view kTimeLogged = "Time Logged:";
constexpr std::size_t kMinutesOffset = kTimeLogged.size() + 1;  // one character after the colon
constexpr std::size_t kMinutesWidth = 4;

void take_event(const EventPhrase& event, std::string_view line, CallRecord& call,
                DayTotals& totals) {
  if (event.field != nullptr) {
    std::int16_t& value = call.*event.field;
    value = event.effect == CallEffect::kCount ? saturating_add(value, 1) : std::int16_t{1};
  }
  if (event.total != nullptr) totals.*event.total = saturating_add(totals.*event.total, 1);
  if (event.signs_off) parse_sign_off(line, call, totals);
}

// Takes the first event phrase that `line` holds; true when the line signs the caller off.
bool take_line(std::string_view line, CallRecord& call, DayTotals& totals) {
  const ByteSet line_bytes = bytes_of(line);
  for (std::size_t i = 0; i < std::size(kEventPhrases); ++i) {
    if (!line_bytes.covers(kPhraseBytes[i])) continue;
    const EventPhrase& event = kEventPhrases[i];
    if (line.find(event.text) == std::string_view::npos) continue;
    take_event(event, line, call, totals);
    return event.signs_off;
  }
  return false;
}

// Every figure back to 0, logoff time included; the logon time and name belong to the header.
void reset_figures(CallRecord& call) {
  CallRecord fresh;
  fresh.logon_hour = call.logon_hour;
  fresh.logon_minute = call.logon_minute;
  std::memcpy(fresh.caller_name, call.caller_name, sizeof fresh.caller_name);
  call = fresh;
}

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

namespace {

template <ScanStrategy kStrategy>
void accumulate_with(TextReader& log, CallRecord& call, DayTotals& totals, CallObserver& observer) {
  reset_figures(call);
  char line[kLogLineBuffer];
  while (log_lines::next<kStrategy>(log, line)) {
    if (take_line(visible_text(line), call, totals)) break;
  }
  totals.calls = saturating_add(totals.calls, 1);
  call.mail_status = mail_status_of(call.msg_line_seen, call.packet_line_seen);
  if (call.mail_status != kNoMail) totals.mail_calls = saturating_add(totals.mail_calls, 1);
  observer.call_complete(call);
}

}  // namespace

void accumulate_call(TextReader& log, CallRecord& call, DayTotals& totals, CallObserver& observer,
                     ScanStrategy strategy) {
  if (strategy == ScanStrategy::kFast) {
    accumulate_with<ScanStrategy::kFast>(log, call, totals, observer);
  } else {
    accumulate_with<ScanStrategy::kPlain>(log, call, totals, observer);
  }
}

}  // namespace kestrum
