// The two ways through the activity log. Both give the same calls, dots and totals.
#pragma once

#include <cstdint>

namespace kestrum {

enum class ScanStrategy : std::uint8_t {
  // Every line through read_line, every test a plain substring search: the reference.
  kPlain,
  // Separators searched in the reader's block, lines copied whole, phrases tested in one
  // pass: what the program uses.
  kFast,
};

}  // namespace kestrum
