// The event phrases of a call, described once: what each does to the call and to the day, and
// the byte the one-pass search anchors it on. The plain search, the fast search and the tests
// take the phrases from this table; the log generator and the fuzz dictionary hold each phrase
// by its text, and tests hold them to this table. What a phrase does to a call is
// scan/call_events.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "scan/call_record.h"
#include "scan/phrase_set.h"

namespace kestrum {

enum class CallEffect : std::uint8_t { kSetFlag, kCount };

// What one event phrase does to the call and to the day when a line holds it.
struct EventPhrase {
  std::string_view text;
  // The byte of `text` the one-pass search looks for first, rare in event lines ("*" for the
  // starred ones); any anchor gives the same answers, a rare one fewer comparisons.
  std::size_t anchor;
  CallEffect effect;
  std::int16_t CallRecord::*field;  // null when the call keeps nothing of it
  std::int16_t DayTotals::*total;   // null when the day keeps nothing of it
  bool signs_off;                   // the call's last line: logoff time and minutes
};

namespace event_phrase_rows {
constexpr CallEffect kSet = CallEffect::kSetFlag;
constexpr CallEffect kCount = CallEffect::kCount;
using Call = CallRecord;
using Day = DayTotals;

// Tested in this order against every event line; the first phrase that occurs is the line's
// only event. The leading blanks of the starred lines are part of their phrase.
inline constexpr EventPhrase kRows[] = {
    {"      * New user added", 6, kSet, &Call::new_user, &Day::new_users, false},
    {"* Fast Login access allowed", 0, kSet, &Call::fast_login, nullptr, false},
    {"* Paged sysop at", 0, kSet, &Call::paged_sysop, nullptr, false},
    {"      * Bulletin", 6, kCount, &Call::bulletins, &Day::bulletins, false},
    {"      * QUES", 6, kCount, &Call::questionnaires, &Day::questionnaires, false},
    {"      * Newsletter", 6, kSet, &Call::newsletter, &Day::newsletters, false},
    {"UPLOADED", 4, kCount, &Call::uploads, &Day::uploads, false},
    {"downloaded from", 14, kCount, &Call::downloads, &Day::downloads, false},
    {"message left", 0, kCount, &Call::messages, &Day::messages, false},
    {"comment to sysop left", 2, kCount, &Call::messages, &Day::messages, false},
    {"* Packet download successful", 0, kSet, &Call::packet_line_seen, nullptr, false},
    {"*   Msg #", 0, kSet, &Call::msg_line_seen, nullptr, false},
    {"Signed off NORMALLY", 15, kSet, nullptr, nullptr, true},
    {"Auto logoff", 0, kSet, nullptr, nullptr, true},
    {"Off by DROPPING CARRIER", 17, kSet, &Call::dropped_carrier, &Day::carrier_drops, true},
    {"FORCED OFF", 0, kSet, nullptr, nullptr, true},
    {"EXCEEDED their time", 17, kSet, nullptr, nullptr, true},
};
}  // namespace event_phrase_rows

inline constexpr std::span<const EventPhrase> kEventPhrases = event_phrase_rows::kRows;

// The table's phrases for the one-pass search, made while compiling: a bad anchor stops the
// build.
consteval PhraseSet event_phrase_set() {
  PhraseSet set;
  for (const EventPhrase& phrase : event_phrase_rows::kRows) set.add(phrase.text, phrase.anchor);
  return set;
}
inline constexpr PhraseSet kEventPhraseSet = event_phrase_set();

}  // namespace kestrum
