/*
 * Reads the log in bounded pieces and turns the start of a text into a 16-bit number, holding
 * values beyond the range at its ends.
 */
#include "scan/log_lines.h"

#include <algorithm>

namespace kestrum {
namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool read_log_line(TextReader& log, char (&line)[kLogLineBuffer]) {
  // As with fgets, a read that fails part-way gives no line: the log ends there.
  return log.read_line(line, kLogLineLimit) != 0 && !log.failed();
}

std::int16_t log_lines::leading_number_of(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int magnitude = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    // Clamping to 32768 at each digit keeps the next step within int however long the text:
    // "-40000" gives -32768, "40000" gives 32767.
    magnitude = std::min(magnitude * 10 + (text[i] - '0'), -int{INT16_MIN});
  }
  return static_cast<std::int16_t>(negative ? -magnitude : std::min(magnitude, int{INT16_MAX}));
}

}  // namespace kestrum
