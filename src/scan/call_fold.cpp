/*
 * Merges finished calls into rows held in a ring and passes them on in the order of their first
 * logon. Each call joins its caller's open row or begins a new one, then closed rows leave from
 * the front, up to the first row still open. The rows held after the last call go out through
 * finish.
 */
#include "scan/call_fold.h"

#include <algorithm>

namespace kestrum {
namespace {

int minute_of_day(std::int16_t hour, std::int16_t minute) {
  return hour * 60 + minute;
}

std::int16_t either(std::int16_t a, std::int16_t b) {
  return (a != 0 || b != 0) ? std::int16_t{1} : std::int16_t{0};
}

}  // namespace

void FoldedCalls::join(CallRecord& held, const CallRecord& call) {
  held.logoff_hour = call.logoff_hour;
  held.logoff_minute = call.logoff_minute;
  held.minutes_online = saturating_add(held.minutes_online, call.minutes_online);
  held.messages = saturating_add(held.messages, call.messages);
  held.uploads = saturating_add(held.uploads, call.uploads);
  held.downloads = saturating_add(held.downloads, call.downloads);
  held.bulletins = saturating_add(held.bulletins, call.bulletins);
  held.questionnaires = saturating_add(held.questionnaires, call.questionnaires);
  held.new_user = either(held.new_user, call.new_user);
  held.newsletter = either(held.newsletter, call.newsletter);
  held.dropped_carrier = either(held.dropped_carrier, call.dropped_carrier);
  held.fast_login = either(held.fast_login, call.fast_login);
  held.paged_sysop = either(held.paged_sysop, call.paged_sysop);
  held.msg_line_seen = either(held.msg_line_seen, call.msg_line_seen);
  held.packet_line_seen = either(held.packet_line_seen, call.packet_line_seen);
  // Worked out from the joined flags: uploaded (1) and downloaded (2) give both (3), while 1 and 1
  // stay 1.
  held.mail_status = mail_status_of(held.msg_line_seen, held.packet_line_seen);
}

void FoldedCalls::call_complete(const CallRecord& call) {
  const int logon = minute_of_day(call.logon_hour, call.logon_minute);
  const FoldedName name = fold_caller_name(call.caller_name);
  Held* own = nullptr;
  // At most one open row has this name and group, since its caller's next call joins or closes it.
  // With 5 minutes, a sign-off at 10:20 takes logons from 10:20 to 10:25.
  for (std::size_t i = 0; i < count_; ++i) {
    Held& held = at(i);
    const int gap = logon - minute_of_day(held.row.logoff_hour, held.row.logoff_minute);
    if (held.closed) continue;
    if (held.name == name && held.group == group) {
      // A call before its caller's last sign-off, or too long after it, begins a new row.
      if (gap >= 0 && gap <= minutes_) {
        own = &held;
      } else {
        held.closed = true;
      }
    } else if (gap > minutes_) {
      held.closed = true;
    }
  }
  if (own != nullptr) {
    join(own->row, call);
  } else {
    // In a full ring the next place is the oldest row's own, so that row must leave first.
    if (count_ == kHeld) send_first();
    Held& fresh = at(count_++);
    fresh.row = call;
    fresh.name = name;
    fresh.group = group;
    fresh.closed = false;
  }
  send_closed_rows();
}

void FoldedCalls::finish() {
  while (count_ > 0) send_first();
}

void FoldedCalls::send_closed_rows() {
  while (count_ > 0 && at(0).closed) send_first();
}

void FoldedCalls::send_first() {
  const CallRecord& row = at(0).row;
  sent_group = at(0).group;
  rows_out_ = saturating_add(rows_out_, 1);
  if (row.mail_status != kNoMail) mail_rows_out_ = saturating_add(mail_rows_out_, 1);
  // `row` refers into the ring, so its place is given up after the observer returns.
  rows_.call_complete(row);
  first_ = (first_ + 1) % kHeld;
  --count_;
}

}  // namespace kestrum
