// The one-pass phrase search, written once over an instruction set `Set`: the set finds where
// anchor bytes stand, Set::kWidth bytes at once; only there does PhraseSet::check_at compare.
// Templates only, included by the per-set files inside their target region; it includes
// nothing, since what it uses comes in with scan/fast_scan_base.h before that region opens.
#pragma once

namespace kestrum {

// Bit k is set when `line` holds phrase k of `phrases`. With `first_only`, phrases after the
// first one found are no longer looked for. A line shorter than the set's width goes the way of
// the set below it, and from the portable set's byte by byte. The last look ends with the line
// and skips what the ones before covered, so nothing past the line is ever read.
template <class Set>
std::uint32_t phrases_held(const PhraseSet& phrases, std::string_view line, bool first_only) {
  constexpr std::size_t kWidth = Set::kWidth;
  std::uint32_t found = 0;
  if (line.size() < kWidth) {
    if constexpr (std::is_void_v<typename Set::Below>) {
      for (std::size_t i = 0; i < line.size(); ++i) {
        found = phrases.check_at(line, i, found, first_only);
      }
      return found;
    } else {
      return phrases_held<typename Set::Below>(phrases, line, first_only);
    }
  }
  const std::size_t last = line.size() - kWidth;
  for (std::size_t base = 0;; base += kWidth) {
    const std::size_t start = base < last ? base : last;
    std::uint64_t positions = Set::anchor_marks(line.data() + start, phrases.anchors()) &
                              (~std::uint64_t{0} << (base - start));
    while (positions != 0) {
      const auto at = start + static_cast<std::size_t>(std::countr_zero(positions));
      found = phrases.check_at(line, at, found, first_only);
      positions &= positions - 1;
    }
    if (start == last) return found;
  }
}

// The lowest k for which `line` holds phrase k, or -1 when it holds none of them.
template <class Set>
int first_phrase(const PhraseSet& phrases, std::string_view line) {
  const std::uint32_t found = phrases_held<Set>(phrases, line, true);
  return found == 0 ? -1 : std::countr_zero(found);
}

}  // namespace kestrum
