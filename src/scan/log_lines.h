// What every part of the scan reads a log line with: the bounded read, the separator, and the
// number fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "io/text_reader.h"

namespace kestrum {

// Every log read takes at most this many characters; a longer line arrives in pieces.
inline constexpr std::size_t kLogLineLimit = 89;
// One read and its terminating NUL.
inline constexpr std::size_t kLogLineBuffer = kLogLineLimit + 1;

// One bounded read of the log into `line`; false at the end of the log or on a failed read.
bool read_log_line(TextReader& log, char (&line)[kLogLineBuffer]);

namespace log_lines {
// The value of a decimal digit, 10 or more for any other byte.
constexpr unsigned digit_value(char c) {
  return static_cast<unsigned>(c - '0');
}
// leading_number for any text.
std::int16_t leading_number_of(std::string_view text);
}  // namespace log_lines

// What a standard string-to-integer conversion reads from the start of `text`: leading white
// space, an optional sign, decimal digits; no digits give 0. Held to the 16-bit range. The
// usual text, up to four characters that start with a digit, is read inline: its digits cannot
// leave the range.
inline std::int16_t leading_number(std::string_view text) {
  using log_lines::digit_value;
  if (text.empty() || text.size() > 4 || digit_value(text[0]) > 9) {
    return log_lines::leading_number_of(text);
  }
  unsigned value = digit_value(text[0]);
  for (std::size_t i = 1; i < text.size() && digit_value(text[i]) <= 9; ++i) {
    value = value * 10 + digit_value(text[i]);
  }
  return static_cast<std::int16_t>(value);
}

// The value of the two characters at `column` and `column + 1` of the visible `line`, read
// the way a standard string-to-integer conversion reads them; positions past the text count
// as its end.
inline std::int16_t two_char_number(std::string_view line, std::size_t column) {
  using log_lines::digit_value;
  if (column >= line.size()) return 0;
  // The usual two digits, read as leading_number reads them.
  if (line.size() - column >= 2 && digit_value(line[column]) <= 9 &&
      digit_value(line[column + 1]) <= 9) {
    return static_cast<std::int16_t>(digit_value(line[column]) * 10 +
                                     digit_value(line[column + 1]));
  }
  return log_lines::leading_number_of(line.substr(column, 2));
}

}  // namespace kestrum

namespace kestrum::log_lines {

inline constexpr std::string_view kSeparator = "----------";

}  // namespace kestrum::log_lines
