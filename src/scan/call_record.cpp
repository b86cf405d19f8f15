#include "scan/call_record.h"

namespace kestrum {

std::int16_t saturating_add(std::int16_t value, std::int16_t increment) {
  // The sum of two 16-bit values always fits an int, so only the result needs holding.
  int sum = int{value} + int{increment};
  if (sum > INT16_MAX) return INT16_MAX;
  if (sum < INT16_MIN) return INT16_MIN;
  return static_cast<std::int16_t>(sum);
}

MailStatus mail_status_of(std::int16_t msg_line_seen, std::int16_t packet_line_seen) {
  if (msg_line_seen != 0) return packet_line_seen != 0 ? kMailBoth : kMailUploaded;
  return packet_line_seen != 0 ? kMailDownloaded : kNoMail;
}

}  // namespace kestrum
