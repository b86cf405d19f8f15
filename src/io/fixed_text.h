// Texts kept in fixed arrays and lines as C strings: where their visible text ends.
#pragma once

#include <cstddef>
#include <string_view>

namespace kestrum {

// The text of the first `size` bytes at `field`, up to the first NUL among them.
inline std::string_view bounded_text(const char* field, std::size_t size) {
  std::size_t length = 0;
  while (length < size && field[length] != '\0') ++length;
  return std::string_view(field, length);
}

// A text kept in a fixed array: up to its first NUL, never past the array.
template <std::size_t kSize>
std::string_view stored_text(const char (&field)[kSize]) {
  return bounded_text(field, kSize);
}

// Whether `text` holds `part` anywhere: the one substring test.
inline bool holds(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Two decimal digits of `value` (0 to 99) at `out`.
inline void write_two_digits(char* out, int value) {
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
}

// The visible text of a line: its bytes up to the first NUL.
inline std::string_view visible_text(const char* line) {
  return std::string_view(line);
}

}  // namespace kestrum
