#include "io/text_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "io/cpu_features.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrum {

TextReader::TextReader(ByteSource& source)
    : source_(source), storage_(std::make_unique<ReadBlock>()), block_(storage_->bytes) {}

bool TextReader::refill() {
  if (ended_ || source_ended_) return false;
  next_ = 0;
  text_end_known_ = false;
  end_ = source_.read_bytes(block_, kReadBlockSize);
  source_failed_ = source_.failed();
  if (end_ == 0) {
    source_ended_ = true;
    return false;
  }
  return true;
}

std::size_t TextReader::read_line(char* dest, std::size_t limit) {
  std::size_t taken = 0;
  while (taken < limit && fill()) {
    char c = block_[next_];
    if (c == kCtrlZ) {
      ended_ = true;
      next_ = end_ = 0;
      break;
    }
    ++next_;
    if (c == '\r') {
      // A CR is a line end only together with the LF after it; look ahead, across blocks.
      if (next_ == end_) {
        if (!fill()) {
          dest[taken++] = c;
          break;
        }
      }
      if (block_[next_] == '\n') {
        ++next_;
        c = '\n';
      }
    }
    dest[taken++] = c;
    if (c == '\n') break;
  }
  dest[taken] = '\0';
  return taken;
}

std::size_t TextReader::text_end() {
  if (!text_end_known_) {
    const char* block = block_;
    const void* stop = std::memchr(block + next_, kCtrlZ, end_ - next_);
    text_end_ = stop ? static_cast<std::size_t>(static_cast<const char*>(stop) - block) : end_;
    text_end_known_ = true;
  }
  return text_end_;
}

// How read_line would take a line that lies in the block.
// Every measure sets all of it.
struct LineMeasure {
  std::size_t taken;     // the characters read_line takes
  std::size_t consumed;  // the bytes they occupy
  std::size_t nul;       // where the first NUL stands; at or past `taken` when there is none
  bool crlf;             // the last character taken is a CR that stands for a CR LF
  bool ended;            // the last character taken is the line end
};

namespace {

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

// One character more than the limit shows whether a CR at the limit pairs with an LF.
inline std::size_t window_of(std::size_t available, std::size_t limit) {
  return std::min(available, limit + 1);
}

bool measure_line_portable(const char* start, std::size_t available, std::size_t limit,
                           LineMeasure& line) {
  const std::size_t window = window_of(available, limit);
  const void* lf = std::memchr(start, '\n', window);
  const std::size_t lf_at =
      lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : window;
  const void* nul = std::memchr(start, '\0', lf_at);
  const std::size_t nul_at =
      nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - start) : window;
  return measure_from(start, available, limit, window, lf_at, nul_at, line);
}

#if defined(__SSE2__)
// Lines are short: sixteen bytes at a time for the LF and the NUL beat two calls of memchr.
bool measure_line_sse2(const char* start, std::size_t available, std::size_t limit,
                       LineMeasure& line) {
  const std::size_t window = window_of(available, limit);
  std::size_t lf = window;
  std::size_t nul = window;
  const __m128i line_end = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  auto look = [&](std::size_t at, std::uint32_t keep) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + at));
    const auto lfs = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, line_end)));
    const auto nuls = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)));
    if ((nuls & keep) != 0 && nul == window)
      nul = at + static_cast<std::size_t>(std::countr_zero(nuls & keep));
    if ((lfs & keep) == 0) return false;
    lf = at + static_cast<std::size_t>(std::countr_zero(lfs & keep));
    return true;
  };
  std::size_t i = 0;
  for (; i + 16 <= window; i += 16) {
    if (look(i, 0xffffu)) return measure_from(start, available, limit, window, lf, nul, line);
  }
  if (i < window) {
    if (window >= 16) {
      // The last sixteen bytes end with the window, skipping what was looked at already.
      look(window - 16, 0xffffu << (i - (window - 16)));
    } else {
      // Too few for one look.
      for (; i < window && lf == window; ++i) {
        if (start[i] == '\0' && nul == window) nul = i;
        if (start[i] == '\n') lf = i;
      }
    }
  }
  return measure_from(start, available, limit, window, lf, nul, line);
}
#endif

#if defined(KESTRUM_AVX2_WHEN_PRESENT)
// Bit k is set when byte k of the 64 at `p` is the byte of `key`.
__attribute__((target("avx2"))) inline std::uint64_t byte_marks_avx2(const char* p, __m256i key) {
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const auto low_bits =
      static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, key)));
  const auto high_bits =
      static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, key)));
  return std::uint64_t{low_bits} | std::uint64_t{high_bits} << 32;
}

// The usual line in one look: its line end within the next 64 bytes (the marks of its LFs and
// NULs); any other line the sixteen-byte way.
__attribute__((target("avx2"))) inline bool measure_line_avx2(const char* start,
                                                              std::size_t available,
                                                              std::size_t limit,
                                                              LineMeasure& line) {
  if (available >= 64) {
    const std::uint64_t lfs = byte_marks_avx2(start, _mm256_set1_epi8('\n'));
    // No LF in 64 bytes tells the line only when the window is no wider.
    if (lfs != 0 || limit < 64) {
      const std::uint64_t nuls = byte_marks_avx2(start, _mm256_setzero_si256());
      const auto lf = static_cast<std::size_t>(std::countr_zero(lfs));    // 64 when none
      const auto nul = static_cast<std::size_t>(std::countr_zero(nuls));  // 64 when none
      // With 64 bytes available, an LF among them lies within min(available, limit + 1)
      // exactly when it lies within limit + 1.
      return measure_from(start, available, limit, limit + 1, lf, nul, line);
    }
  }
  // Through a copy, so that `line` itself can stay in registers the usual way.
  LineMeasure other;
  const bool told = measure_line_sse2(start, available, limit, other);
  line = other;
  return told;
}
#endif

}  // namespace

bool TextReader::line_at(std::size_t at, std::size_t limit, LineMeasure& line) {
  const char* start = block_ + at;
  const std::size_t available = text_end() - at;
  switch (instruction_set()) {
#if defined(KESTRUM_AVX2_WHEN_PRESENT)
    case InstructionSet::kAvx2:
      return measure_line_avx2(start, available, limit, line);
#endif
#if defined(__SSE2__)
    case InstructionSet::kSse2:
      return measure_line_sse2(start, available, limit, line);
#endif
    default:
      return measure_line_portable(start, available, limit, line);
  }
}

// read_line_view for the line at next_, measured as `line`: in place.
inline std::size_t TextReader::view_in_place(const LineMeasure& line, std::string_view& visible) {
  char* start = block_ + next_;
  // The block is the reader's own and these bytes are never read again: the CR of a CR LF
  // becomes the line end in place.
  if (line.crlf) start[line.taken - 1] = '\n';
  visible = std::string_view(start, std::min(line.nul, line.taken));
  next_ += line.consumed;
  return line.taken;
}

// read_line_view for a line that the block cannot tell about: through `scratch`.
std::size_t TextReader::view_through(char* scratch, std::size_t limit, std::string_view& visible) {
  const std::size_t taken = read_line(scratch, limit);
  visible = visible_text(scratch);
  return taken;
}

#if defined(KESTRUM_AVX2_WHEN_PRESENT)
// The usual event line, with the line measure inlined.
__attribute__((target("avx2"))) std::size_t TextReader::read_line_view_avx2(
    char* scratch, std::size_t limit, std::string_view& visible) {
  LineMeasure line;
  if (limit != 0 && fill() && measure_line_avx2(block_ + next_, text_end() - next_, limit, line)) {
    return view_in_place(line, visible);
  }
  return view_through(scratch, limit, visible);
}
#endif

std::size_t TextReader::read_line_view(char* scratch, std::size_t limit,
                                       std::string_view& visible) {
#if defined(KESTRUM_AVX2_WHEN_PRESENT)
  if (instruction_set() == InstructionSet::kAvx2)
    return read_line_view_avx2(scratch, limit, visible);
#endif
  LineMeasure line;
  if (limit != 0 && fill() && line_at(next_, limit, line)) return view_in_place(line, visible);
  return view_through(scratch, limit, visible);
}

std::size_t TextReader::find_run_line(std::size_t limit, char c, std::size_t count, bool& found) {
  const std::size_t end = text_end();
  std::size_t line_start;
  const std::size_t piece = first_run_piece(end, limit, c, count, line_start);
  found = piece != end;
  if (found) return piece;
  // No run in the text: pass every piece whose end the block already shows. The last piece of
  // an unended line may go on, or end in a CR LF, in the next block: leave it to read_line.
  const std::size_t whole = end > line_start ? (end - line_start - 1) / limit : 0;
  return line_start + whole * limit;
}

bool TextReader::piece_holds_run(std::size_t line_start, std::size_t start, std::size_t limit,
                                 std::size_t count, std::size_t& piece) const {
  const char* block = block_;
  const std::size_t into_line = start - line_start;
  piece = line_start + (into_line < limit ? 0 : into_line / limit * limit);
  return start + count <= piece + limit &&
         (start == piece || std::memchr(block + piece, '\0', start - piece) == nullptr);
}

namespace {

// How many copies of `c` stand in a row from `at`, before `to`, counting up to `count`.
std::size_t stretch_portable(const char* block, std::size_t at, std::size_t to, char c,
                             std::size_t count) {
  std::size_t n = 0;
  // Eight at a time as one word while they are all `c`.
  std::uint64_t all_c;
  std::memset(&all_c, c, sizeof all_c);
  for (std::uint64_t word; n + 8 <= count && to - at - n >= 8; n += 8) {
    std::memcpy(&word, block + at + n, sizeof word);
    if (word != all_c) break;
  }
  while (n < count && at + n < to && block[at + n] == c) ++n;
  return n;
}

// The first i in [from, to - count] where `count` copies of `c` start, else `to`. Every search
// below gives this; memchr passes the text without `c`.
std::size_t find_run_start_portable(const char* block, std::size_t from, std::size_t to, char c,
                                    std::size_t count) {
  std::size_t i = from;
  while (i <= to && to - i >= count) {
    const void* hit = std::memchr(block + i, c, to - i - count + 1);
    if (hit == nullptr) break;
    i = static_cast<std::size_t>(static_cast<const char*>(hit) - block);
    const std::size_t n = stretch_portable(block, i, to, c, count);
    if (n == count) return i;
    i += n + 1;
  }
  return to;
}

#if defined(__SSE2__)
// From i (at most `to`), passes 64 bytes at a time while they hold no `c`; returns where it
// stopped. Most of a log holds no separator byte, and sixteen-byte compares pass it quickly.
std::size_t pass_text_without_sse2(const char* block, std::size_t i, std::size_t to, char c) {
  const __m128i key = _mm_set1_epi8(c);
  while (to - i >= 64) {
    __m128i hits = _mm_setzero_si128();
    for (std::size_t k = 0; k < 64; k += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i + k));
      hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, key));
    }
    if (_mm_movemask_epi8(hits) != 0) break;
    i += 64;
  }
  return i;
}

// find_run_start_portable with sixteen-byte compares: each stretch of `c` is measured once.
std::size_t find_run_start_sse2(const char* block, std::size_t from, std::size_t to, char c,
                                std::size_t count) {
  const __m128i key = _mm_set1_epi8(c);
  auto stretch = [&](std::size_t at) {
    if (count <= 16 && to - at >= 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at));
      const auto same = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, key)));
      return std::min(count, static_cast<std::size_t>(std::countr_one(same)));
    }
    return stretch_portable(block, at, to, c, count);
  };
  std::size_t i = from;
  while (i <= to && to - i >= 32) {
    i = pass_text_without_sse2(block, i, to, c);
    if (to - i < 32) break;
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i + 16));
    std::uint32_t marks = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, key))) |
                          static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, key)))
                              << 16;
    while (marks != 0) {
      const auto at = static_cast<std::size_t>(std::countr_zero(marks));
      const std::size_t n = stretch(i + at);
      if (n == count) return i + at;
      // No run starts anywhere in this stretch, nor at the byte that ends it.
      const std::size_t past = at + n + 1;
      marks = past >= 32 ? 0 : marks & (~std::uint32_t{0} << past);
      if (past > 32) {
        i += past - 32;
        break;
      }
    }
    i += 32;
  }
  while (i <= to && to - i >= count) {
    if (block[i] != c) {
      ++i;
      continue;
    }
    const std::size_t n = stretch(i);
    if (n == count) return i;
    i += n + 1;
  }
  return to;
}

// How many set bits stand in a row from bit `at` (below 64) of the 128 bits (high:low), counting
// up to 64.
inline std::size_t ones_from(std::uint64_t low, std::uint64_t high, std::size_t at) {
  const std::uint64_t window = at == 0 ? low : (low >> at) | (high << (64 - at));
  return static_cast<std::size_t>(std::countr_one(window));
}

// Bit k is set when byte k of the 64 at `p` is `c`.
inline std::uint64_t byte_marks_sse2(const char* p, char c) {
  const __m128i key = _mm_set1_epi8(c);
  std::uint64_t marks = 0;
  for (std::size_t k = 0; k < 64; k += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    const auto bits = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, key)));
    marks |= std::uint64_t{bits} << k;
  }
  return marks;
}

// Whether the `size` bytes at `a` and at `b` are the same, sixteen at a time.
bool same_bytes_sse2(const char* a, const char* b, std::size_t size) {
  if (size < 16) return std::memcmp(a, b, size) == 0;
  __m128i differ = _mm_setzero_si128();
  auto compare = [&](std::size_t at) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
    differ = _mm_or_si128(differ, _mm_xor_si128(x, y));
  };
  for (std::size_t at = 0; at + 16 < size; at += 16) compare(at);
  compare(size - 16);
  return _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) == 0xffff;
}
#endif

template <InstructionSet kSet>
std::size_t find_run_start(const char* block, std::size_t from, std::size_t to, char c,
                           std::size_t count) {
#if defined(__SSE2__)
  if constexpr (kSet != InstructionSet::kPortable) {
    return find_run_start_sse2(block, from, to, c, count);
  }
#endif
  return find_run_start_portable(block, from, to, c, count);
}

bool same_bytes(InstructionSet set, const char* a, const char* b, std::size_t size) {
#if defined(__SSE2__)
  if (set != InstructionSet::kPortable) return same_bytes_sse2(a, b, size);
#endif
  (void)set;
  return std::memcmp(a, b, size) == 0;
}

#if defined(KESTRUM_AVX2_WHEN_PRESENT)

// Whether the `size` (32 to 128) bytes at `a` and at `b` are the same, compared 32 at a time;
// the last 32 end with them and may overlap the ones before.
__attribute__((target("avx2"))) inline bool same_32_to_128_bytes_avx2(const char* a, const char* b,
                                                                      std::size_t size) {
  using Bytes = const __m256i*;
  auto differ_at = [ a, b ](std::size_t at) __attribute__((target("avx2"))) {
    return _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<Bytes>(a + at)),
                            _mm256_loadu_si256(reinterpret_cast<Bytes>(b + at)));
  };
  __m256i differ = _mm256_or_si256(differ_at(0), differ_at(size - 32));
  if (size > 64) {
    differ = _mm256_or_si256(differ, _mm256_or_si256(differ_at(32), differ_at(size - 64)));
  }
  return _mm256_testz_si256(differ, differ) != 0;
}
#endif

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

}  // namespace

std::size_t TextReader::first_run_piece(std::size_t end, std::size_t limit, char c,
                                        std::size_t count, std::size_t& line_start) {
  line_start = next_;
  [[maybe_unused]] const InstructionSet set = instruction_set();
#if defined(KESTRUM_AVX2_WHEN_PRESENT)
  if (set == InstructionSet::kAvx2 && count <= 64) {
    return first_run_piece_avx2(end, limit, c, count, line_start);
  }
#endif
#if defined(__SSE2__)
  if (set != InstructionSet::kPortable && count <= 64) {
    return run_piece_sse2(end, limit, c, count, line_start);
  }
  if (set != InstructionSet::kPortable) {
    return first_run_piece_from<InstructionSet::kSse2>(next_, next_, end, limit, c, count,
                                                       line_start);
  }
#endif
  return first_run_piece_from<InstructionSet::kPortable>(next_, next_, end, limit, c, count,
                                                         line_start);
}

template <InstructionSet kSet>
std::size_t TextReader::first_run_piece_from(std::size_t from, std::size_t known, std::size_t end,
                                             std::size_t limit, char c, std::size_t count,
                                             std::size_t& line_start) {
  const char* block = block_;
  for (;;) {
    const std::size_t start = find_run_start<kSet>(block, from, end, c, count);
    if (start == end) {
      advance_line_start(block, end, known, line_start);
      return end;
    }
    // The run counts when it lies in one piece and no NUL hides it.
    advance_line_start(block, start, known, line_start);
    std::size_t piece;
    if (piece_holds_run(line_start, start, limit, count, piece)) return piece;
    from = start + 1;
  }
}

#if defined(__SSE2__)
// 64 bytes at a time while 128 remain, each stretch of `c` measured once from the marks of the
// 64 bytes and the 64 after them (`marks_of` gives them); the sixteen-byte search takes the
// rest. Inlined where it is used: the block pass calls it once per call.
template <class MarksOf>
[[gnu::always_inline]] inline std::size_t TextReader::run_piece_by_marks(std::size_t end,
                                                                         std::size_t limit,
                                                                         std::size_t count,
                                                                         std::size_t& line_start,
                                                                         char c, MarksOf marks_of) {
  const char* block = block_;
  std::size_t known = next_;
  std::size_t i = next_;
  for (; end - i >= 128; i += 64) {
    const std::uint64_t here = marks_of(block + i);
    if (here == 0) continue;
    const std::uint64_t after = marks_of(block + i + 64);
    for (std::uint64_t marks = here; marks != 0;) {
      const auto at = static_cast<std::size_t>(std::countr_zero(marks));
      const std::size_t n = ones_from(here, after, at);
      if (n < count) {
        // No run starts anywhere in this stretch, nor at the byte that ends it.
        const std::size_t past = at + n + 1;
        marks = past >= 64 ? 0 : marks & (~std::uint64_t{0} << past);
        continue;
      }
      advance_line_start(block, i + at, known, line_start);
      std::size_t piece;
      if (piece_holds_run(line_start, i + at, limit, count, piece)) return piece;
      marks &= marks - 1;
    }
  }
  return first_run_piece_from<InstructionSet::kSse2>(i, known, end, limit, c, count, line_start);
}

std::size_t TextReader::run_piece_sse2(std::size_t end, std::size_t limit, char c,
                                       std::size_t count, std::size_t& line_start) {
  return run_piece_by_marks(end, limit, count, line_start, c,
                            [c](const char* p) { return byte_marks_sse2(p, c); });
}
#endif

#if defined(KESTRUM_AVX2_WHEN_PRESENT)
__attribute__((target("avx2"), always_inline)) inline std::size_t TextReader::run_piece_avx2(
    std::size_t end, std::size_t limit, char c, std::size_t count, std::size_t& line_start) {
  const __m256i key = _mm256_set1_epi8(c);
  return run_piece_by_marks(
      end, limit, count, line_start,
      c, [key](const char* p) __attribute__((target("avx2"))) { return byte_marks_avx2(p, key); });
}

__attribute__((target("avx2"))) std::size_t TextReader::first_run_piece_avx2(
    std::size_t end, std::size_t limit, char c, std::size_t count, std::size_t& line_start) {
  return run_piece_avx2(end, limit, c, count, line_start);
}

#endif

// The usual call in one go: a separator the same as the last one, line end and all, found by
// `run_piece` and compared by `same`, and the line after it measured by `measure`. Anything
// else goes the general way. Inlined into each set's version.
template <class RunPiece, class Same, class Measure>
[[gnu::always_inline]] inline bool TextReader::find_run_and_next_line_with(
    std::size_t limit, RunAndNextLine& found, RunPiece run_piece, Same same, Measure measure) {
  const char* block = block_;
  const std::size_t end = text_end();
  std::size_t line_start = next_;
  const std::size_t piece = run_piece(end, line_start);
  if (piece == end) return false;
  if (run_line_size_ == 0 || run_line_limit_ != limit || end - piece <= run_line_size_ ||
      !same(block + piece, run_line_, run_line_size_)) {
    return run_line_and_next_line(piece, end, limit, found);
  }
  const std::size_t next = piece + run_line_size_;
  LineMeasure line;
  if (!measure(block + next, end - next, limit, line)) return false;
  return next_line_found(next, line, found);
}

#if defined(KESTRUM_AVX2_WHEN_PRESENT)
// The separator compared in 32-byte words.
__attribute__((target("avx2"))) bool TextReader::find_run_and_next_line_avx2(
    std::size_t limit, char c, std::size_t count, RunAndNextLine& found) {
  return find_run_and_next_line_with(
      limit, found,
      [&](std::size_t end, std::size_t & line_start) __attribute__((target("avx2"))) {
        return run_piece_avx2(end, limit, c, count, line_start);
      },
      [](const char* a, const char* b, std::size_t size) __attribute__((target("avx2"))) {
        return size >= 32 && same_32_to_128_bytes_avx2(a, b, size);
      },
      [](const char* start, std::size_t available, std::size_t line_limit, LineMeasure& line)
          __attribute__((target("avx2"))) {
            return measure_line_avx2(start, available, line_limit, line);
          });
}
#endif

#if defined(__SSE2__)
bool TextReader::find_run_and_next_line_sse2(std::size_t limit, char c, std::size_t count,
                                             RunAndNextLine& found) {
  return find_run_and_next_line_with(
      limit, found,
      [&](std::size_t end, std::size_t& line_start) {
        return run_piece_sse2(end, limit, c, count, line_start);
      },
      same_bytes_sse2, measure_line_sse2);
}
#endif

bool TextReader::find_run_and_next_line_portable(std::size_t limit, char c, std::size_t count,
                                                 RunAndNextLine& found) {
  return find_run_and_next_line_with(
      limit, found,
      [&](std::size_t end, std::size_t& line_start) {
        return first_run_piece_from<InstructionSet::kPortable>(next_, next_, end, limit, c, count,
                                                               line_start);
      },
      [](const char* a, const char* b, std::size_t size) { return std::memcmp(a, b, size) == 0; },
      measure_line_portable);
}

bool TextReader::find_run_and_next_line(std::size_t limit, char c, std::size_t count,
                                        RunAndNextLine& found) {
  if (source_failed_ || limit == 0 || next_ >= end_) return false;
  [[maybe_unused]] const InstructionSet set = instruction_set();
#if defined(KESTRUM_AVX2_WHEN_PRESENT)
  if (set == InstructionSet::kAvx2 && count <= 64) {
    return find_run_and_next_line_avx2(limit, c, count, found);
  }
#endif
#if defined(__SSE2__)
  if (set != InstructionSet::kPortable && count <= 64) {
    return find_run_and_next_line_sse2(limit, c, count, found);
  }
#endif
  // Runs longer than 64 bytes, which the marks of 64 bytes cannot measure, go the portable way.
  return find_run_and_next_line_portable(limit, c, count, found);
}

bool TextReader::run_line_and_next_line(std::size_t piece, std::size_t end, std::size_t limit,
                                        RunAndNextLine& found) {
  const char* block = block_;
  LineMeasure line;
  std::size_t consumed;
  // Separator lines are mostly alike: one that is the same as the last, line end and all,
  // ends where that one did.
  if (run_line_size_ > 0 && run_line_limit_ == limit && end - piece >= run_line_size_ &&
      same_bytes(instruction_set(), block + piece, run_line_, run_line_size_)) {
    consumed = run_line_size_;
  } else {
    if (!line_at(piece, limit, line)) return false;
    consumed = line.consumed;
    run_line_size_ = 0;
    if (consumed <= sizeof run_line_ && block[piece + consumed - 1] == '\n') {
      std::memcpy(run_line_, block + piece, consumed);
      run_line_size_ = consumed;
      run_line_limit_ = limit;
    }
  }
  const std::size_t next = piece + consumed;
  if (next >= end || !line_at(next, limit, line)) return false;
  return next_line_found(next, line, found);
}

bool TextReader::next_line_found(std::size_t next, const LineMeasure& line,
                                 RunAndNextLine& found) const {
  found.next_line =
      std::string_view(block_ + next, std::min(line.nul, line.taken - (line.ended ? 1 : 0)));
  found.next = next;
  found.after = next + line.consumed;
  return true;
}

namespace {

bool holds_run(const char* line, char c, std::size_t count) {
  std::size_t run = 0;
  for (; *line != '\0'; ++line) {
    run = *line == c ? run + 1 : 0;
    if (run == count) return true;
  }
  return false;
}

}  // namespace

std::size_t TextReader::pass_line_holding_run(char* scratch, std::size_t limit, char c,
                                              std::size_t count) {
  for (;;) {
    if (!fill()) return read_line(scratch, limit);
    bool found = false;
    next_ = find_run_line(limit, c, count, found);
    if (found) {
      LineMeasure line;
      if (!line_at(next_, limit, line)) return read_line(scratch, limit);
      next_ += line.consumed;
      return line.taken;
    }
    const std::size_t taken = read_line(scratch, limit);
    if (taken == 0 || holds_run(scratch, c, count)) return taken;
  }
}

}  // namespace kestrum
