// CP437, the code page of every byte the bulletins hold, as Unicode: the one table that both
// the day's JSON and the UTF-8 bulletins are written through.
#pragma once

#include <cstddef>

namespace kestrum {

// The Unicode code point that a CP437 byte shows as; bytes below 128 are ASCII, control bytes
// (the escape of a colour sequence, CR and LF) included, so they pass through unchanged.
char32_t cp437_code_point(unsigned char byte);

// The longest UTF-8 form of a CP437 byte: every code point of the table is below U+10000.
inline constexpr std::size_t kCp437Utf8Longest = 3;

// Writes the UTF-8 form of `byte` at `out` (room for kCp437Utf8Longest bytes); returns how
// many bytes it took, 1 to 3.
std::size_t cp437_to_utf8(unsigned char byte, char* out);

}  // namespace kestrum
