// The separator search in the reader's block, written once over an instruction set `Set`.
// Templates only, included by the per-set files inside their target region; it includes
// nothing, since what it uses comes in with scan/fast_scan_base.h before that region opens.
#pragma once

namespace kestrum {

// The start of the first piece in `block` (`end` bytes of text) whose visible text holds the
// run, else `end`; `line_start` becomes the start of that piece's line, or of the last line
// before `end`. A set with marks of 64 bytes passes 64 bytes at a time while they hold no
// hyphen, and measures each stretch of hyphens once from the marks of those 64 bytes and the
// 64 after them; the last bytes go the C library's way, which is the whole search elsewhere.
template <class Set>
[[gnu::always_inline]] inline std::size_t first_run_piece(const char* block, std::size_t end,
                                                          std::size_t limit,
                                                          std::size_t& line_start) {
  using namespace separator_rules;
  line_start = 0;
  std::size_t known = 0;
  std::size_t i = 0;
  if constexpr (requires { Set::marks_64(block, kSeparatorByte); }) {
    for (; end - i >= 128; i += 64) {
      const std::uint64_t here = Set::marks_64(block + i, kSeparatorByte);
      if (here == 0) continue;
      const std::uint64_t after = Set::marks_64(block + i + 64, kSeparatorByte);
      for (std::uint64_t marks = here; marks != 0;) {
        const auto at = static_cast<std::size_t>(std::countr_zero(marks));
        const std::size_t n = ones_from(here, after, at);
        if (n < kSeparatorRun) {
          // No run starts anywhere in this stretch, nor at the byte that ends it.
          const std::size_t past = at + n + 1;
          marks = past >= 64 ? 0 : marks & (~std::uint64_t{0} << past);
          continue;
        }
        advance_line_start(block, i + at, known, line_start);
        std::size_t piece;
        if (piece_holds_run(block, line_start, i + at, limit, piece)) return piece;
        marks &= marks - 1;
      }
    }
  }
  return first_run_piece_from(block, i, known, end, limit, line_start);
}

// The same as calling read_line into `scratch` (limit + 1 bytes) until a line's visible text
// (up to its first NUL) holds the run: that line and the ones before it are passed, and what
// the last read_line returns is returned (0 at the end of the file). Searches the block in
// place, so `scratch` holds that line only when the block could not tell.
template <class Set>
std::size_t pass_line_holding_run(TextReader& reader, char* scratch, std::size_t limit) {
  for (;;) {
    if (!reader.fill()) return reader.read_line(scratch, limit);
    const char* block = reader.unread();
    const std::size_t end = reader.unread_size();
    std::size_t line_start;
    const std::size_t piece = first_run_piece<Set>(block, end, limit, line_start);
    if (piece != end) {
      reader.skip(piece);
      LineMeasure line;
      if (!measure_line<Set>(reader.unread(), reader.unread_size(), limit, line)) {
        return reader.read_line(scratch, limit);
      }
      reader.skip(line.consumed);
      return line.taken;
    }
    // No run in the text: pass every piece whose end the block already shows. The last piece
    // of an unended line may go on, or end in a CR LF, in the next block: leave it to read_line.
    const std::size_t whole = end > line_start ? (end - line_start - 1) / limit : 0;
    reader.skip(line_start + whole * limit);
    const std::size_t taken = reader.read_line(scratch, limit);
    if (taken == 0 || separator_rules::holds_run(scratch)) return taken;
  }
}

// The line after a separator measured; with kNulsLater, up to its LF alone, as if it held no
// NUL (the verdict's looks find one: scan/header_pairs.h, pair_verdict_of_line).
template <class Set, bool kNulsLater>
[[gnu::always_inline]] inline bool measure_next_line(const char* start, std::size_t available,
                                                     std::size_t limit, LineMeasure& line) {
  if constexpr (kNulsLater) {
    return Set::find_line_feed(start, available, limit, line);
  } else {
    return measure_line<Set>(start, available, limit, line);
  }
}

// The separator line found at `piece` and the line after it, measured in the block; the
// separator is remembered in `cache` when it is new.
template <class Set, bool kNulsLater = false>
bool separator_and_next_line(const char* block, std::size_t piece, std::size_t end,
                             std::size_t limit, SeparatorCache& cache, SeparatorAndHeader& found) {
  LineMeasure line;
  std::size_t consumed;
  if (cache.size > 0 && cache.limit == limit && end - piece >= cache.size &&
      Set::same_bytes(block + piece, cache.line, cache.size)) {
    consumed = cache.size;
  } else {
    if (!measure_line<Set>(block + piece, end - piece, limit, line)) return false;
    consumed = line.consumed;
    cache.size = 0;
    if (consumed <= sizeof cache.line && block[piece + consumed - 1] == '\n') {
      std::memcpy(cache.line, block + piece, consumed);
      cache.size = consumed;
      cache.limit = limit;
    }
  }
  const std::size_t next = piece + consumed;
  if (next >= end || !measure_next_line<Set, kNulsLater>(block + next, end - next, limit, line)) {
    return false;
  }
  return separator_rules::next_line_found(block, next, line, found);
}

// Where the first hyphen in the `end` bytes at `block` stands, else `end`: 64 bytes at a time
// with a set that marks them, the C library's way for the rest.
template <class Set>
[[gnu::always_inline]] inline std::size_t first_hyphen(const char* block, std::size_t end) {
  std::size_t i = 0;
  if constexpr (requires { Set::marks_64(block, kSeparatorByte); }) {
    for (; end - i >= 64; i += 64) {
      const std::uint64_t marks = Set::marks_64(block + i, kSeparatorByte);
      if (marks != 0) return i + static_cast<std::size_t>(std::countr_zero(marks));
    }
  }
  const void* hit = std::memchr(block + i, kSeparatorByte, end - i);
  return hit == nullptr ? end : static_cast<std::size_t>(static_cast<const char*>(hit) - block);
}

// What find_separator_and_header finds, in the `end` bytes of text at `block` (places in
// `found` count from `block`). The usual call first: its first hyphen starts a line that is
// the last separator again. Then no piece before holds the run, and the first piece of that
// line holds it as the remembered one did: the same bytes from a piece's start. With
// kNulsLater, the next line's NULs are left to its verdict (measure_next_line).
template <class Set, bool kNulsLater = false>
[[gnu::always_inline]] inline bool find_separator_in(const char* block, std::size_t end,
                                                     SeparatorCache& cache, std::size_t limit,
                                                     SeparatorAndHeader& found) {
  LineMeasure line;
  if (cache.size > 0 && cache.limit == limit) {
    const std::size_t start = first_hyphen<Set>(block, end);
    // Where the block starts, the byte looked at is the hyphen itself, and start == 0 decides.
    const bool at_line_start = (start == 0) | (block[start - (start != 0)] == '\n');
    if (end - start > cache.size && at_line_start &&
        Set::same_bytes(block + start, cache.line, cache.size)) {
      const std::size_t next = start + cache.size;
      if (!measure_next_line<Set, kNulsLater>(block + next, end - next, limit, line)) return false;
      return separator_rules::next_line_found(block, next, line, found);
    }
  }
  std::size_t line_start;
  const std::size_t piece = first_run_piece<Set>(block, end, limit, line_start);
  if (piece == end) return false;
  if (cache.size == 0 || cache.limit != limit || end - piece <= cache.size ||
      !Set::same_bytes(block + piece, cache.line, cache.size)) {
    return separator_and_next_line<Set, kNulsLater>(block, piece, end, limit, cache, found);
  }
  const std::size_t next = piece + cache.size;
  if (!measure_next_line<Set, kNulsLater>(block + next, end - next, limit, line)) return false;
  return separator_rules::next_line_found(block, next, line, found);
}

// Looks in the reader's current block only, reading nothing, for what pass_line_holding_run
// and one read_line after it would give: the first line from here whose visible text holds the
// run, and the line after it. False when the block cannot tell (a line runs on past it, a
// Ctrl-Z or the end of the file is reached, or the source has failed); nothing is passed
// either way. The usual call goes in one go: a separator the same as the last one, line end
// and all, compared as a whole, and the line after it measured right there.
template <class Set>
bool find_separator_and_header(TextReader& reader, SeparatorCache& cache, std::size_t limit,
                               SeparatorAndHeader& found) {
  if (reader.failed() || limit == 0) return false;
  const std::size_t end = reader.unread_size();
  return end != 0 && find_separator_in<Set>(reader.unread(), end, cache, limit, found);
}

}  // namespace kestrum
