// The fast header verdict from byte pairs, written once over an instruction set `Set`: the set
// finds where the keys stand, Set::kWidth places at once; HeaderPairs checks those places.
// Templates only, included by the per-set files inside their target region; it includes
// nothing, since what it uses comes in with scan/fast_scan_base.h before that region opens.
#pragma once

namespace kestrum {

// The bytes one look at a place reads: its kWidth places and the keys' bytes after the last.
template <class Set>
inline constexpr std::size_t kLookSpan = Set::kWidth + HeaderKeys::kReach - 1;

// Whether all places of a line of `size` characters, at least kLookSpan, make one word of marks
// (at most 64 places: a line of up to 64 + kLookSpan - kWidth characters).
template <class Set>
constexpr bool in_one_word(std::size_t size) {
  return size - kLookSpan<Set> + Set::kWidth <= 64;
}

// The marks of every place of a line of kLookSpan to 64 + kLookSpan - kWidth characters, as one
// word. The last look ends with the line and may overlap the ones before; the places it leaves
// out, the last three, hold no key of a phrase or date. With kNuls, each look's first kWidth
// bytes, and the last look's last kWidth, which end with the line, are tested for a NUL too:
// `nuls` becomes non-zero exactly where the line holds one.
template <class Set, bool kNuls>
[[gnu::always_inline]] inline std::uint64_t all_key_marks(const HeaderPairs& pairs,
                                                          std::string_view header,
                                                          std::uint64_t& nuls) {
  constexpr std::size_t kWidth = Set::kWidth;
  const std::size_t last = header.size() - kLookSpan<Set>;
  auto look = [&](std::size_t start, bool at_end) {
    if constexpr (kNuls) {
      return Set::key_or_nul_marks(header.data() + start, pairs.keys, nuls, at_end);
    } else {
      return Set::key_marks(header.data() + start, pairs.keys);
    }
  };
  std::uint64_t all = 0;
  for (std::size_t start = 0; start < last; start += kWidth) all |= look(start, false) << start;
  return all | look(last, true) << last;
}

// The verdict from the marks of all of a line's places; most lines are told by their being 0.
inline HeaderVerdict verdict_of_marks(const HeaderPairs& pairs, std::string_view header,
                                      std::uint64_t all) {
  if (all == 0) return HeaderVerdict::kOtherDay;
  bool dated = false;
  if (pairs.rules_out(header, 0, all, dated)) return HeaderVerdict::kNoCall;
  return dated ? HeaderVerdict::kToday : HeaderVerdict::kOtherDay;
}

// The verdict of a line of at least kLookSpan characters. A line of up to 67 characters has at
// most 64 places: their marks make one word.
template <class Set>
[[gnu::always_inline]] inline HeaderVerdict verdict_by_pairs(const HeaderPairs& pairs,
                                                             std::string_view header) {
  constexpr std::size_t kWidth = Set::kWidth;
  static_assert(kWidth <= 64);
  const std::size_t last = header.size() - kLookSpan<Set>;
  if (in_one_word<Set>(header.size())) {
    std::uint64_t nuls = 0;
    return verdict_of_marks(pairs, header, all_key_marks<Set, false>(pairs, header, nuls));
  }
  bool dated = false;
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

// Whether a set can leave a header's NUL to the verdict's looks: it measures a line up to its
// LF alone (Set::find_line_feed) and its looks test for a NUL too.
template <class Set>
inline constexpr bool kNulsByLooks = requires(const char* p, LineMeasure& line,
                                              const HeaderKeys& keys, std::uint64_t& nuls) {
  Set::find_line_feed(p, std::size_t{}, std::size_t{}, line);
  Set::key_or_nul_marks(p, keys, nuls, bool{});
};

// The visible text of `line` (up to its first NUL) and its verdict. Kept out of line.
template <class Set>
[[gnu::noinline]] HeaderVerdict verdict_of_visible(const HeaderPairs& pairs,
                                                   std::string_view& line) {
  line = line.substr(0, std::min(line.size(), line.find('\0')));
  return pair_verdict<Set>(pairs, line);
}

// pair_verdict of the visible text of `line`, a whole line without its line end whose NULs
// were not looked for; `line` becomes that text. The usual line is told by the looks of the
// word of all places, which find any NUL too; with a set of kNulsByLooks only.
template <class Set>
[[gnu::always_inline]] inline HeaderVerdict pair_verdict_of_line(const HeaderPairs& pairs,
                                                                 std::string_view& line) {
  if (pairs.by_pairs && line.size() >= kLookSpan<Set> && in_one_word<Set>(line.size()) &&
      HeaderPairs::has_colon(line)) {
    std::uint64_t nuls = 0;
    const std::uint64_t all = all_key_marks<Set, true>(pairs, line, nuls);
    if ((all | nuls) == 0) return HeaderVerdict::kOtherDay;
    if (nuls == 0) return verdict_of_marks(pairs, line, all);
  }
  return verdict_of_visible<Set>(pairs, line);
}

}  // namespace kestrum
