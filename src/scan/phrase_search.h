// The one-pass phrase search, written once over an instruction set `Set`: the set finds where
// anchor bytes stand, Set::kWidth bytes at once; only there does PhraseSet::check_at compare.
// Templates only, included by the per-set files inside their target region; it includes
// nothing, since what it uses comes in with scan/fast_scan_base.h before that region opens.
#pragma once

namespace kestrum {

// The bit of the lowest k for which `line` holds phrase k of `phrases`, or 0. The anchors of up
// to 64 bytes are gathered into one word of places first, the looks one set's width apart and
// the last one ending with those bytes (a place seen twice is marked twice, the same way), and
// then looked at from the first place on. A line shorter than the set's width goes the way of
// the set below it, and from the portable set's byte by byte. Nothing past the line is read.
template <class Set>
[[gnu::always_inline]] inline std::uint32_t first_phrase_bit(const PhraseSet& phrases,
                                                             std::string_view line) {
  constexpr std::size_t kWidth = Set::kWidth;
  static_assert(kWidth <= 64);
  const std::size_t size = line.size();
  std::uint32_t found = 0;
  if (size < kWidth) {
    if constexpr (std::is_void_v<typename Set::Below>) {
      for (std::size_t i = 0; i < size; ++i) found = phrases.check_at(line, i, found);
      return found;
    } else {
      return first_phrase_bit<typename Set::Below>(phrases, line);
    }
  }
  for (std::size_t chunk = 0; chunk < size; chunk += 64) {
    const std::size_t end = std::min(size, chunk + 64);
    std::uint64_t places;
    if (end - chunk >= kWidth) {
      places = 0;
      for (std::size_t at = chunk;; at += kWidth) {
        const std::size_t start = std::min(at, end - kWidth);
        places |= Set::anchor_marks(line.data() + start, phrases.anchors()) << (start - chunk);
        if (start == end - kWidth) break;
      }
    } else {
      // The last few bytes of a long line: one look ending with them, less what came before.
      const std::size_t start = end - kWidth;
      places = Set::anchor_marks(line.data() + start, phrases.anchors()) >> (chunk - start);
    }
    for (; places != 0; places &= places - 1) {
      found =
          phrases.check_at(line, chunk + static_cast<std::size_t>(std::countr_zero(places)), found);
    }
  }
  return found;
}

// The lowest k for which `line` holds phrase k, or -1 when it holds none of them.
template <class Set>
int first_phrase(const PhraseSet& phrases, std::string_view line) {
  const std::uint32_t found = first_phrase_bit<Set>(phrases, line);
  return found == 0 ? -1 : std::countr_zero(found);
}

}  // namespace kestrum
