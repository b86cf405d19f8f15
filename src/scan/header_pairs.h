// The fast header verdict from byte pairs, written once over an instruction set `Set`: the set
// finds where the pairs stand, Set::kWidth places at once; HeaderPairs checks those places.
// Templates only, included by the per-set files inside their target region; it includes
// nothing, since what it uses comes in with scan/fast_scan_base.h before that region opens.
#pragma once

namespace kestrum {

// Where the rare pairs ("DY", "VE") and the month pair stand among the kWidth places at `at`.
struct PairPlaces {
  std::uint64_t rare = 0;
  std::uint64_t months = 0;
};

template <class Set>
[[gnu::always_inline]] inline PairPlaces pair_places(const HeaderPairs& pairs, const char* at) {
  constexpr std::size_t kReady = HeaderPairs::kReadyPair;
  constexpr std::size_t kEvent = HeaderPairs::kEventPair;
  return {Set::either_pair_marks(at, kReadyForCalls[kReady], kReadyForCalls[kReady + 1],
                                 kEventHeader[kEvent], kEventHeader[kEvent + 1]),
          Set::pair_marks(at, pairs.month_first(), pairs.month_second())};
}

// The verdict of a line of more than Set::kWidth characters. The last kWidth places end with
// the line and may overlap the ones before. A line of up to 65 characters has at most 64
// places: their marks make one word each, checked once.
template <class Set>
[[gnu::always_inline]] inline HeaderVerdict verdict_by_pairs(const HeaderPairs& pairs,
                                                             std::string_view header) {
  constexpr std::size_t kWidth = Set::kWidth;
  static_assert(kWidth <= 64);
  const std::size_t last = header.size() - 1 - kWidth;
  if (last + kWidth <= 64) {
    PairPlaces all;
    for (std::size_t base = 0;; base += kWidth) {
      const std::size_t start = std::min(base, last);
      const PairPlaces found = pair_places<Set>(pairs, header.data() + start);
      all.rare |= found.rare << start;
      all.months |= found.months << start;
      if (start == last) break;
    }
    if (HeaderPairs::rules_out(header, 0, all.rare)) return HeaderVerdict::kNoCall;
    return pairs.dates(header, 0, all.months) ? HeaderVerdict::kToday : HeaderVerdict::kOtherDay;
  }
  bool dated = false;
  for (std::size_t base = 0;; base += kWidth) {
    const std::size_t start = std::min(base, last);
    const std::uint64_t keep = ~std::uint64_t{0} << (base - start);
    const PairPlaces found = pair_places<Set>(pairs, header.data() + start);
    if (HeaderPairs::rules_out(header, start, found.rare & keep)) return HeaderVerdict::kNoCall;
    dated = dated || pairs.dates(header, start, found.months & keep);
    if (start == last) return dated ? HeaderVerdict::kToday : HeaderVerdict::kOtherDay;
  }
}

template <class Set>
HeaderVerdict pair_verdict(const HeaderPairs& pairs, std::string_view header);

// Lines no longer than the set's width go the way of the set below it, and from the portable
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
  if (!pairs.by_pairs || header.size() <= Set::kWidth) return verdict_below<Set>(pairs, header);
  if (!HeaderPairs::has_colon(header)) return HeaderVerdict::kNoCall;
  return verdict_by_pairs<Set>(pairs, header);
}

}  // namespace kestrum
