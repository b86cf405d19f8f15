// The figures of the call being scanned and the running totals of the listed calls.
#pragma once

#include <cstdint>

namespace kestrum {

// The mail column of a call, from its two mail flags.
enum MailStatus : std::int16_t {
  kNoMail = 0,
  kMailUploaded = 1,
  kMailDownloaded = 2,
  kMailBoth = 3,
};

// One record reused for every call; numbers are 16-bit signed, flags 0 or 1.
struct CallRecord {
  std::int16_t logon_hour = 0;
  std::int16_t logon_minute = 0;
  std::int16_t new_user = 0;
  std::int16_t bulletins = 0;
  std::int16_t questionnaires = 0;
  std::int16_t newsletter = 0;
  std::int16_t uploads = 0;
  std::int16_t downloads = 0;
  std::int16_t mail_status = kNoMail;
  std::int16_t msg_line_seen = 0;
  std::int16_t packet_line_seen = 0;
  std::int16_t messages = 0;
  std::int16_t dropped_carrier = 0;
  std::int16_t minutes_online = 0;
  std::int16_t logoff_hour = 0;
  std::int16_t logoff_minute = 0;
  std::int16_t fast_login = 0;
  std::int16_t paged_sysop = 0;
  char caller_name[21] = {};  // exactly 20 characters, blank-padded, once a call is kept
};

// Totals of every listed call; they only grow during the scan.
struct DayTotals {
  std::int16_t calls = 0;
  std::int16_t minutes = 0;
  std::int16_t new_users = 0;
  std::int16_t bulletins = 0;
  std::int16_t questionnaires = 0;
  std::int16_t newsletters = 0;
  std::int16_t uploads = 0;
  std::int16_t downloads = 0;
  std::int16_t mail_calls = 0;
  std::int16_t messages = 0;
  std::int16_t carrier_drops = 0;
};

// Adds without wrapping into the wrong sign: the sum stops at 32767 or -32768. Inline: every
// event line of a listed call adds.
inline std::int16_t saturating_add(std::int16_t value, std::int16_t increment) {
  // The sum of two 16-bit values always fits an int, so only the result needs holding.
  const int sum = int{value} + int{increment};
  if (sum > INT16_MAX) return INT16_MAX;
  if (sum < INT16_MIN) return INT16_MIN;
  return static_cast<std::int16_t>(sum);
}

// The mail column value of two mail flags.
inline MailStatus mail_status_of(std::int16_t msg_line_seen, std::int16_t packet_line_seen) {
  if (msg_line_seen != 0) return packet_line_seen != 0 ? kMailBoth : kMailUploaded;
  return packet_line_seen != 0 ? kMailDownloaded : kNoMail;
}

}  // namespace kestrum
