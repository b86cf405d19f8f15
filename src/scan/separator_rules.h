// Where a separator line stands in the reader's block: the rules every instruction set's
// search shares, and the separator line the scan remembers. The separator is a run of ten
// hyphens in the visible text of one piece of a line: a line is cut into pieces of the read
// limit, and a NUL hides the rest of its piece.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "io/line_measure.h"
#include "scan/log_lines.h"

namespace kestrum {

inline constexpr char kSeparatorByte = '-';
inline constexpr std::size_t kSeparatorRun = log_lines::kSeparator.size();

// A separator line and the line after it, both seen in the reader's block; places count from
// the reader's unread text.
struct SeparatorAndHeader {
  std::string_view next_line;  // its visible text, without its line end
  std::size_t next = 0;        // where the next line starts
  std::size_t after = 0;       // where the next line ends
};

// The last separator line found in a block, when it ended with an LF: separator lines are
// mostly alike, and one that is the same, line end and all, ends where that one did. Owned by
// the scan, which passes it to every search.
struct SeparatorCache {
  static constexpr std::size_t kLineMax = 128;
  char line[kLineMax] = {};
  std::size_t size = 0;
  std::size_t limit = 0;
};

namespace separator_rules {

// Whether the run at `start` counts: it lies in one piece of its line, which starts at
// `line_start` and is cut every `limit` bytes, and no NUL in that piece comes before it.
// `piece` is where the piece starts.
inline bool piece_holds_run(const char* block, std::size_t line_start, std::size_t start,
                            std::size_t limit, std::size_t& piece) {
  const std::size_t into_line = start - line_start;
  piece = line_start + (into_line < limit ? 0 : into_line / limit * limit);
  return start + kSeparatorRun <= piece + limit &&
         (start == piece || std::memchr(block + piece, '\0', start - piece) == nullptr);
}

// Moves `line_start` to just after the last LF in [known, to) if there is one; then `to` is
// known. Up to the next LF every byte is one character, so a line's pieces start every `limit`
// bytes from line_start; each byte is looked at once at most to find it.
inline void advance_line_start(const char* block, std::size_t to, std::size_t& known,
                               std::size_t& line_start) {
  for (std::size_t k = to; k > known; --k) {
    if (block[k - 1] == '\n') {
      line_start = k;
      break;
    }
  }
  known = to;
}

// How many hyphens stand in a row from `at`, before `to`, counting up to the run's length.
inline std::size_t stretch(const char* block, std::size_t at, std::size_t to) {
  std::size_t n = 0;
  // Eight at a time as one word while they are all hyphens.
  std::uint64_t all_hyphens;
  std::memset(&all_hyphens, kSeparatorByte, sizeof all_hyphens);
  for (std::uint64_t word; n + 8 <= kSeparatorRun && to - at - n >= 8; n += 8) {
    std::memcpy(&word, block + at + n, sizeof word);
    if (word != all_hyphens) break;
  }
  while (n < kSeparatorRun && at + n < to && block[at + n] == kSeparatorByte) ++n;
  return n;
}

// The first i in [from, to - run] where the run starts, else `to`; memchr passes the text
// without hyphens.
inline std::size_t find_run_start(const char* block, std::size_t from, std::size_t to) {
  std::size_t i = from;
  while (i <= to && to - i >= kSeparatorRun) {
    const void* hit = std::memchr(block + i, kSeparatorByte, to - i - kSeparatorRun + 1);
    if (hit == nullptr) break;
    i = static_cast<std::size_t>(static_cast<const char*>(hit) - block);
    const std::size_t n = stretch(block, i, to);
    if (n == kSeparatorRun) return i;
    i += n + 1;
  }
  return to;
}

// The start of the first piece in [from, end) whose visible text holds the run, else `end`,
// with every LF before `known` already looked at and `line_start` standing after the last of
// them. `line_start` becomes the start of that piece's line, or of the last line before `end`.
inline std::size_t first_run_piece_from(const char* block, std::size_t from, std::size_t known,
                                        std::size_t end, std::size_t limit,
                                        std::size_t& line_start) {
  for (;;) {
    const std::size_t start = find_run_start(block, from, end);
    if (start == end) {
      advance_line_start(block, end, known, line_start);
      return end;
    }
    advance_line_start(block, start, known, line_start);
    std::size_t piece;
    if (piece_holds_run(block, line_start, start, limit, piece)) return piece;
    from = start + 1;
  }
}

// How many set bits stand in a row from bit `at` (below 64) of the 128 bits (high:low),
// counting up to 64.
inline std::size_t ones_from(std::uint64_t low, std::uint64_t high, std::size_t at) {
  const std::uint64_t window = at == 0 ? low : (low >> at) | (high << (64 - at));
  return static_cast<std::size_t>(std::countr_one(window));
}

// Whether the visible text of `line` holds the run.
inline bool holds_run(const char* line) {
  std::size_t run = 0;
  for (; *line != '\0'; ++line) {
    run = *line == kSeparatorByte ? run + 1 : 0;
    if (run == kSeparatorRun) return true;
  }
  return false;
}

// Fills `found` with the line at `next`, measured as `line`.
inline bool next_line_found(const char* block, std::size_t next, const LineMeasure& line,
                            SeparatorAndHeader& found) {
  found.next_line =
      std::string_view(block + next, std::min(line.nul, line.taken - (line.ended ? 1 : 0)));
  found.next = next;
  found.after = next + line.consumed;
  return true;
}

}  // namespace separator_rules
}  // namespace kestrum
