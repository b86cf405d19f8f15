#include "scan/call_accumulation.h"

#include <array>
#include <bit>
#include <cstring>
#include <iterator>

#include "scan/log_lines.h"
#include "scan/phrase_set.h"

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

// The same phrases for the one-pass search, each anchored on a byte that is rare in event
// lines ("*" for the starred ones); any anchor would give the same answers.
constexpr std::size_t kEventAnchors[] = {6, 0, 0, 6, 9, 6, 0, 14, 0, 2, 0, 0, 15, 0, 17, 0, 17};
static_assert(std::size(kEventAnchors) == std::size(kEventPhrases));

// Made while compiling, so that a bad anchor stops the build.
consteval PhraseSet event_phrase_set() {
  PhraseSet set;
  for (std::size_t i = 0; i < std::size(kEventPhrases); ++i) {
    set.add(kEventPhrases[i].text, kEventAnchors[i]);
  }
  return set;
}
constexpr PhraseSet kEventPhraseSet = event_phrase_set();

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
template <ScanStrategy kStrategy>
bool take_line(std::string_view line, CallRecord& call, DayTotals& totals) {
  const int row = first_event_phrase(line, kStrategy);
  if (row < 0) return false;
  const EventPhrase& event = kEventPhrases[row];
  take_event(event, line, call, totals);
  return event.signs_off;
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

int first_event_phrase(std::string_view line, ScanStrategy strategy) {
  if (strategy == ScanStrategy::kFast) {
    return kEventPhraseSet.first(line);
  }
  for (std::size_t row = 0; row < std::size(kEventPhrases); ++row) {
    if (line.find(kEventPhrases[row].text) != std::string_view::npos) return static_cast<int>(row);
  }
  return -1;
}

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
  std::string_view visible;
  while (log_lines::next<kStrategy>(log, line, visible)) {
    observer.call_line(visible);
    if (take_line<kStrategy>(visible, call, totals)) break;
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
