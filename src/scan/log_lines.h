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

// The value of the two characters at `column` and `column + 1` of the visible `line`, read
// the way a standard string-to-integer conversion reads them; positions past the text count
// as its end.
std::int16_t two_char_number(std::string_view line, std::size_t column);

// What a standard string-to-integer conversion reads from the start of `text`: leading white
// space, an optional sign, decimal digits; no digits give 0. Held to the 16-bit range.
std::int16_t leading_number(std::string_view text);

}  // namespace kestrum

namespace kestrum::log_lines {

inline constexpr std::string_view kSeparator = "----------";

}  // namespace kestrum::log_lines
