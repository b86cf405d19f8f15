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

std::int16_t leading_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int magnitude = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    magnitude = std::min(magnitude * 10 + (text[i] - '0'), -int{INT16_MIN});
  }
  return static_cast<std::int16_t>(negative ? -magnitude : std::min(magnitude, int{INT16_MAX}));
}

std::int16_t two_char_number(std::string_view line, std::size_t column) {
  if (column >= line.size()) return 0;
  // The usual two digits, read as leading_number reads them.
  if (line.size() - column >= 2 && is_digit(line[column]) && is_digit(line[column + 1])) {
    return static_cast<std::int16_t>((line[column] - '0') * 10 + (line[column + 1] - '0'));
  }
  return leading_number(line.substr(column, 2));
}

}  // namespace kestrum
