// The fast header verdict from byte pairs, written once over an instruction set `Set`: the set
// finds where the keys stand, Set::kWidth places at once; HeaderPairs checks those places.
// Templates only, included by the per-set files inside their target region; it includes
// nothing, since what it uses comes in with scan/fast_scan_base.h before that region opens.
#pragma once

namespace kestrum {

// The bytes one look at a place reads: its kWidth places and the keys' bytes after the last.
template <class Set>
inline constexpr std::size_t kLookSpan = Set::kWidth + HeaderKeys::kReach - 1;

// The verdict of a line of at least kLookSpan characters. The last look ends with the line and
// may overlap the ones before; the places it leaves out, the last three, hold no key of a
// phrase or date. A line of up to 67 characters has at most 64 places: their marks make one
// word, and most lines are told by that word being 0.
template <class Set>
[[gnu::always_inline]] inline HeaderVerdict verdict_by_pairs(const HeaderPairs& pairs,
                                                             std::string_view header) {
  constexpr std::size_t kWidth = Set::kWidth;
  static_assert(kWidth <= 64);
  const std::size_t last = header.size() - kLookSpan<Set>;
  bool dated = false;
  if (last + kWidth <= 64) {
    std::uint64_t all = 0;
    for (std::size_t start = 0; start < last; start += kWidth) {
      all |= Set::key_marks(header.data() + start, pairs.keys) << start;
    }
    all |= Set::key_marks(header.data() + last, pairs.keys) << last;
    if (all == 0) return HeaderVerdict::kOtherDay;
    if (pairs.rules_out(header, 0, all, dated)) return HeaderVerdict::kNoCall;
    return dated ? HeaderVerdict::kToday : HeaderVerdict::kOtherDay;
  }
  for (std::size_t base = 0;; base += kWidth) {
    const std::size_t start = std::min(base, last);
    const std::uint64_t keep = ~std::uint64_t{0} << (base - start);
    const std::uint64_t marks = Set::key_marks(header.data() + start, pairs.keys) & keep;
    if (pairs.rules_out(header, start, marks, dated)) return HeaderVerdict::kNoCall;
    if (start == last) return dated ? HeaderVerdict::kToday : HeaderVerdict::kOtherDay;
  }
}

template <class Set>
HeaderVerdict pair_verdict(const HeaderPairs& pairs, std::string_view header);

// Lines shorter than the set's look go the way of the set below it, and from the portable
// set's to the plain searches. Kept out of line, so that the usual case stays a single jump.
template <class Set>
[[gnu::noinline]] HeaderVerdict verdict_below(const HeaderPairs& pairs, std::string_view header) {
  if constexpr (std::is_void_v<typename Set::Below>) {
    return pairs.plain.verdict(header);
  } else {
    return pair_verdict<typename Set::Below>(pairs, header);
  }
}

template <class Set>
[[gnu::always_inline]] inline HeaderVerdict pair_verdict(const HeaderPairs& pairs,
                                                         std::string_view header) {
  if (!pairs.by_pairs || header.size() < kLookSpan<Set>) return verdict_below<Set>(pairs, header);
  if (!HeaderPairs::has_colon(header)) return HeaderVerdict::kNoCall;
  return verdict_by_pairs<Set>(pairs, header);
}

}  // namespace kestrum
