// How read_line would take a line that lies in the reader's block, once its first LF and its
// first NUL are found: the step every instruction set's line measure ends with.
#pragma once

#include <algorithm>
#include <cstddef>

namespace kestrum {

// Every measure sets all of it.
struct LineMeasure {
  std::size_t taken;     // the characters read_line takes
  std::size_t consumed;  // the bytes they occupy
  std::size_t nul;       // where the first NUL stands; at or past `taken` when there is none
  bool crlf;             // the last character taken is a CR that stands for a CR LF
  bool ended;            // the last character taken is the line end
};

// One character more than the limit shows whether a CR at the limit pairs with an LF.
inline std::size_t line_window(std::size_t available, std::size_t limit) {
  return std::min(available, limit + 1);
}

// The line at `start`, with `available` bytes of text from there, once its first LF and NUL
// are found: `lf` is below `window` (the limit and one byte more, or what is available) when
// the window holds one. False when the block cannot tell where the line ends.
[[gnu::always_inline]] inline bool measure_from(const char* start, std::size_t available,
                                                std::size_t limit, std::size_t window,
                                                std::size_t lf, std::size_t nul,
                                                LineMeasure& line) {
  line.taken = line.consumed = limit;
  line.crlf = line.ended = false;
  line.nul = nul;
  if (lf < window) {
    // Before the first LF every CR is a lone one and stays; a CR right before it goes.
    const bool crlf = lf > 0 && start[lf - 1] == '\r';
    const std::size_t body = crlf ? lf - 1 : lf;
    if (body < limit) {
      line.taken = body + 1;
      line.consumed = lf + 1;
      line.crlf = crlf;
      line.ended = true;
    }
    return true;
  }
  // Without an LF in reach the line is `limit` characters, if the block holds them and one more.
  return available > limit;
}

}  // namespace kestrum
