// The first tests of a call header line: no "READY FOR CALLS" or "EVENT", a ":", today's date.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "io/cpu_features.h"
#include "io/fixed_text.h"
#include "scan/byte_words.h"
#include "scan/scan_strategy.h"
#include "scan/today_date.h"

namespace kestrum {

enum class HeaderVerdict : std::uint8_t {
  kNoCall,    // dropped without a progress dot
  kOtherDay,  // a progress dot, then dropped
  kToday,     // a progress dot, and on to the time, local-logon and tag tests
};

template <ScanStrategy kStrategy>
class HeaderJudge;

// One substring search per test, in the order the tests are made.
template <>
class HeaderJudge<ScanStrategy::kPlain> {
 public:
  explicit HeaderJudge(const TodayDate& today) : today_(today) {}

  HeaderVerdict verdict(std::string_view header) const {
    if (holds(header, "READY FOR CALLS") || holds(header, "EVENT") || !holds(header, ":")) {
      return HeaderVerdict::kNoCall;
    }
    const bool dated = holds(header, stored_text(today_.mdy_dash)) ||
                       holds(header, stored_text(today_.mdy_slash)) ||
                       holds(header, stored_text(today_.mdy_dot));
    return dated ? HeaderVerdict::kToday : HeaderVerdict::kOtherDay;
  }

 private:
  static bool holds(std::string_view line, std::string_view phrase) {
    return line.find(phrase) != std::string_view::npos;
  }
  const TodayDate& today_;
};

// The same verdict from byte pairs: "DY" stands for "READY FOR CALLS", "VE" for "EVENT", and
// the month's two digits for the three date forms, which all start with them. Each
// instruction set finds where the pairs stand, many places at once; the checks of those places
// are written once. A line's ":" is looked for in column 2 first. Lines of 8 characters or
// fewer, and date forms of another shape, take the reference's searches.
template <>
class HeaderJudge<ScanStrategy::kFast> {
 public:
  explicit HeaderJudge(const TodayDate& today)
      : reference_(today),
        forms_{stored_text(today.mdy_dash), stored_text(today.mdy_slash),
               stored_text(today.mdy_dot)} {
    for (std::size_t i = 0; i < forms_.size(); ++i) {
      by_pairs_ = by_pairs_ && forms_[i].size() == kFormSize &&
                  forms_[i].substr(0, 2) == forms_[0].substr(0, 2);
      if (by_pairs_) std::memcpy(&form_words_[i], forms_[i].data(), kFormSize);
    }
  }

  HeaderVerdict verdict(std::string_view header) const {
#if defined(KESTRUM_AVX2_WHEN_PRESENT)
    if (instruction_set() == InstructionSet::kAvx2 && by_pairs_ && header.size() > kAvx2Width) {
      return verdict_avx2(header);
    }
#endif
    return verdict_sse2_or_portable(header);
  }

 private:
  static constexpr std::string_view kReady = "READY FOR CALLS";
  static constexpr std::string_view kEvent = "EVENT";
  static constexpr std::size_t kReadyPair = 3;  // "DY"
  static constexpr std::size_t kEventPair = 1;  // "VE"
  static constexpr std::size_t kFormSize = 8;   // MM-DD-YY
  static constexpr std::size_t kPortableWidth = 8;

  // Where the pairs stand among the places from a chunk's start: bit k for its place k.
  struct Places {
    std::uint64_t rare = 0;    // "DY" or "VE"
    std::uint64_t months = 0;  // the month's two digits
  };

  static bool has_colon(std::string_view header) {
    return header[2] == ':' || header.find(':') != std::string_view::npos;
  }

  static bool holds_at(std::string_view line, std::size_t start, std::string_view phrase) {
    return start <= line.size() && line.size() - start >= phrase.size() &&
           line[start] == phrase[0] && line.compare(start, phrase.size(), phrase) == 0;
  }

  // Whether a rare pair among the places from `start` begins its phrase where it should.
  static bool rules_out(std::string_view header, std::size_t start, std::uint64_t rare) {
    for (; rare != 0; rare &= rare - 1) {
      const std::size_t pos = start + static_cast<std::size_t>(std::countr_zero(rare));
      if ((pos >= kReadyPair && holds_at(header, pos - kReadyPair, kReady)) ||
          (pos >= kEventPair && holds_at(header, pos - kEventPair, kEvent))) {
        return true;
      }
    }
    return false;
  }

  // Whether a month pair among the places from `start` begins one of today's date forms.
  bool dates(std::string_view header, std::size_t start, std::uint64_t months) const {
    for (; months != 0; months &= months - 1) {
      const std::size_t pos = start + static_cast<std::size_t>(std::countr_zero(months));
      if (header.size() - pos >= kFormSize && is_date_at(header, pos)) return true;
    }
    return false;
  }

  // Eight bytes against each form as one word each: no call per comparison.
  bool is_date_at(std::string_view header, std::size_t pos) const {
    std::uint64_t word;
    std::memcpy(&word, header.data() + pos, kFormSize);
    return word == form_words_[0] || word == form_words_[1] || word == form_words_[2];
  }

  // The verdict of a line of more than kWidth characters, from the places that `places_at`
  // gives for the kWidth pairs from a position. The last kWidth pairs end with the line and
  // may overlap the ones before. A line of up to 65 characters has at most 64 places: their
  // marks make one word each, checked once.
  template <std::size_t kWidth, class PlacesAt>
  HeaderVerdict verdict_from(std::string_view header, PlacesAt places_at) const {
    static_assert(kWidth <= 64);
    const std::size_t last = header.size() - 1 - kWidth;
    if (last + kWidth <= 64) {
      Places all;
      for (std::size_t base = 0;; base += kWidth) {
        const std::size_t start = std::min(base, last);
        const Places found = places_at(header.data() + start);
        all.rare |= found.rare << start;
        all.months |= found.months << start;
        if (start == last) break;
      }
      if (rules_out(header, 0, all.rare)) return HeaderVerdict::kNoCall;
      return dates(header, 0, all.months) ? HeaderVerdict::kToday : HeaderVerdict::kOtherDay;
    }
    bool dated = false;
    for (std::size_t base = 0;; base += kWidth) {
      const std::size_t start = std::min(base, last);
      const std::uint64_t keep = ~std::uint64_t{0} << (base - start);
      const Places found = places_at(header.data() + start);
      if (rules_out(header, start, found.rare & keep)) return HeaderVerdict::kNoCall;
      dated = dated || dates(header, start, found.months & keep);
      if (start == last) return dated ? HeaderVerdict::kToday : HeaderVerdict::kOtherDay;
    }
  }

  // Kept out of line, so that the usual AVX2 case stays a single jump.
  [[gnu::noinline]] HeaderVerdict verdict_sse2_or_portable(std::string_view header) const {
    if (!by_pairs_ || header.size() <= kPortableWidth) return reference_.verdict(header);
    if (!has_colon(header)) return HeaderVerdict::kNoCall;
#if defined(__SSE2__)
    if (instruction_set() != InstructionSet::kPortable && header.size() > kSse2Width) {
      return verdict_from<kSse2Width>(header, [this](const char* at) { return places_sse2(at); });
    }
#endif
    return verdict_from<kPortableWidth>(header,
                                        [this](const char* at) { return places_portable(at); });
  }

  // The pairs at eight places as 64-bit words, each pair compared at once with word tricks.
  // Both rare pairs go through one zero test: a byte that is 0 in either difference is 0 in
  // their AND. The few places where neither stands but the AND is 0 anyway are settled by the
  // checks.
  Places places_portable(const char* at) const {
    using namespace byte_words;
    const std::uint64_t first = load(at);
    const std::uint64_t second = load(at + 1);
    const auto differ = [&](char a, char b) { return pair_differences(first, second, a, b); };
    const std::uint64_t rare = zero_bytes(differ(kReady[kReadyPair], kReady[kReadyPair + 1]) &
                                          differ(kEvent[kEventPair], kEvent[kEventPair + 1]));
    const std::uint64_t months = zero_bytes(differ(forms_[0][0], forms_[0][1]));
    return {rare == 0 ? 0 : places(rare), months == 0 ? 0 : places(months)};
  }

#if defined(__SSE2__)
  static constexpr std::size_t kSse2Width = 16;

  // The pairs at sixteen places, one compare a byte of each pair.
  Places places_sse2(const char* at) const {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
    const auto pair = [&](char a, char b) {
      return _mm_and_si128(_mm_cmpeq_epi8(first, _mm_set1_epi8(a)),
                           _mm_cmpeq_epi8(second, _mm_set1_epi8(b)));
    };
    const __m128i rare = _mm_or_si128(pair(kReady[kReadyPair], kReady[kReadyPair + 1]),
                                      pair(kEvent[kEventPair], kEvent[kEventPair + 1]));
    return {static_cast<std::uint32_t>(_mm_movemask_epi8(rare)),
            static_cast<std::uint32_t>(_mm_movemask_epi8(pair(forms_[0][0], forms_[0][1])))};
  }
#endif

#if defined(KESTRUM_AVX2_WHEN_PRESENT)
  static constexpr std::size_t kAvx2Width = 32;

  // The pairs at 32 places from each of `low` and `high`, the places of the second chunk
  // shifted by `shift`.
  __attribute__((target("avx2"), always_inline)) Places places_avx2(const char* low,
                                                                    const char* high,
                                                                    std::size_t shift) const {
    using Bytes = const __m256i*;
    const __m256i first_low = _mm256_loadu_si256(reinterpret_cast<Bytes>(low));
    const __m256i second_low = _mm256_loadu_si256(reinterpret_cast<Bytes>(low + 1));
    const __m256i first_high = _mm256_loadu_si256(reinterpret_cast<Bytes>(high));
    const __m256i second_high = _mm256_loadu_si256(reinterpret_cast<Bytes>(high + 1));
    const auto pair = [&](char a, char b) __attribute__((target("avx2"))) {
      const __m256i x = _mm256_set1_epi8(a);
      const __m256i y = _mm256_set1_epi8(b);
      const auto in_low = static_cast<std::uint32_t>(_mm256_movemask_epi8(
          _mm256_and_si256(_mm256_cmpeq_epi8(first_low, x), _mm256_cmpeq_epi8(second_low, y))));
      const auto in_high = static_cast<std::uint32_t>(_mm256_movemask_epi8(
          _mm256_and_si256(_mm256_cmpeq_epi8(first_high, x), _mm256_cmpeq_epi8(second_high, y))));
      return std::uint64_t{in_low} | std::uint64_t{in_high} << shift;
    };
    return {pair(kReady[kReadyPair], kReady[kReadyPair + 1]) |
                pair(kEvent[kEventPair], kEvent[kEventPair + 1]),
            pair(forms_[0][0], forms_[0][1])};
  }

  // A line of 33 to 65 characters, the usual kind, has at most 64 places: two chunks of 32, the
  // second ending with the line, make one 64-bit word of them. Longer lines go 32 at a time.
  __attribute__((target("avx2"))) HeaderVerdict verdict_avx2(std::string_view header) const {
    if (!has_colon(header)) return HeaderVerdict::kNoCall;
    const char* text = header.data();
    const std::size_t last = header.size() - 1 - kAvx2Width;
    if (last <= kAvx2Width) {
      const Places found = places_avx2(text, text + last, last);
      if (rules_out(header, 0, found.rare)) return HeaderVerdict::kNoCall;
      return dates(header, 0, found.months) ? HeaderVerdict::kToday : HeaderVerdict::kOtherDay;
    }
    return verdict_from<kAvx2Width>(
        header, [this](const char* at)
                    __attribute__((target("avx2"))) { return places_avx2(at, at, 0); });
  }
#endif

  HeaderJudge<ScanStrategy::kPlain> reference_;
  std::array<std::string_view, 3> forms_;
  std::array<std::uint64_t, 3> form_words_{};
  bool by_pairs_ = true;
};

}  // namespace kestrum
