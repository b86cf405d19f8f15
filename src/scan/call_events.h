// What the event lines of a call do to it and to the day, shared by the plain and the fast scan:
// each phrase's effect as its row of the table (scan/event_phrases.h) says, and a call's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "scan/call_observer.h"
#include "scan/call_record.h"
#include "scan/event_phrases.h"

namespace kestrum {

// Logoff time and minutes from a sign-off line (its visible text); adds the minutes to `totals`.
void parse_sign_off(std::string_view line, CallRecord& call, DayTotals& totals);

// Takes the event of table row `row` (from either search) that `line` holds; true when the
// line signs the caller off.
inline bool take_event(int row, std::string_view line, CallRecord& call, DayTotals& totals) {
  const EventPhrase& event = kEventPhrases[static_cast<std::size_t>(row)];
  if (event.field != nullptr) {
    std::int16_t& value = call.*event.field;
    value = event.effect == CallEffect::kCount ? saturating_add(value, 1) : std::int16_t{1};
  }
  if (event.total != nullptr) totals.*event.total = saturating_add(totals.*event.total, 1);
  if (event.signs_off) parse_sign_off(line, call, totals);
  return event.signs_off;
}

// Every figure back to 0, logoff time included; the logon time and name belong to the header.
inline void reset_figures(CallRecord& call) {
  CallRecord fresh;
  fresh.logon_hour = call.logon_hour;
  fresh.logon_minute = call.logon_minute;
  std::memcpy(fresh.caller_name, call.caller_name, sizeof fresh.caller_name);
  call = fresh;
}

// The call's lines are all read: it counts, and goes to `observer`.
inline void finish_call(CallRecord& call, DayTotals& totals, CallObserver& observer) {
  totals.calls = saturating_add(totals.calls, 1);
  call.mail_status = mail_status_of(call.msg_line_seen, call.packet_line_seen);
  if (call.mail_status != kNoMail) totals.mail_calls = saturating_add(totals.mail_calls, 1);
  observer.call_complete(call);
}

}  // namespace kestrum
