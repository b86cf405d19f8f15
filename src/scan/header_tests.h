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
#include "io/text_file.h"
#include "scan/phrase_set.h"
#include "scan/scan_strategy.h"
#include "scan/today_date.h"

namespace kestrum {

enum class HeaderVerdict : std::uint8_t {
  kNoCall,    // dropped without a progress dot
  kOtherDay,  // a progress dot, then dropped
  kToday,     // a progress dot, and on to the time, local-logon and tag tests
};

template <ScanStrategy kStrategy>
class HeaderTests;

// One substring search per test, in the order the tests are made.
template <>
class HeaderTests<ScanStrategy::kPlain> {
 public:
  explicit HeaderTests(const TodayDate& today) : today_(today) {}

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

// All six phrases in one pass, each anchored on a byte that is rare in call header lines. A
// header line of 16 characters or more, the usual kind, takes a quicker way with the same
// answers: its ":" is looked for in column 2 first, and each place where a date separator
// stands is compared with the three date forms as one 8-byte word.
template <>
class HeaderTests<ScanStrategy::kFast> {
 public:
  explicit HeaderTests(const TodayDate& today)
      : forms_{stored_text(today.mdy_dash), stored_text(today.mdy_slash),
               stored_text(today.mdy_dot)} {
    phrases_.add(kReady, kReadyAnchor);
    phrases_.add(kEvent, kEventAnchor);
    phrases_.add(":", 0);
    for (std::string_view form : forms_) phrases_.add(form, kSeparatorAt);
    for (std::size_t i = 0; i < forms_.size(); ++i) {
      quick_ = quick_ && forms_[i].size() == kFormSize &&
               forms_[i].substr(0, 2) == forms_[0].substr(0, 2);
      if (quick_) std::memcpy(&form_words_[i], forms_[i].data(), kFormSize);
    }
  }

  HeaderVerdict verdict(std::string_view header) const {
#if defined(KESTRUM_AVX2_WHEN_PRESENT)
    if (quick_ && header.size() > kWideChunk && has_avx2()) return wide_verdict(header);
#endif
    return narrow_verdict(header);
  }

 private:
  // Kept out of line, so that the usual wide case stays a plain jump.
  [[gnu::noinline]] HeaderVerdict narrow_verdict(std::string_view header) const {
#if defined(__SSE2__)
    if (quick_ && header.size() > kChunk) return quick_verdict(header);
#endif
    const std::uint32_t found = phrases_.holds(header);
    if ((found & kNotACall) != 0 || (found & kColon) == 0) return HeaderVerdict::kNoCall;
    return (found & kDates) != 0 ? HeaderVerdict::kToday : HeaderVerdict::kOtherDay;
  }

  static constexpr std::string_view kReady = "READY FOR CALLS";
  static constexpr std::string_view kEvent = "EVENT";
  static constexpr std::size_t kReadyAnchor = 4;  // "Y"
  static constexpr std::size_t kEventAnchor = 1;  // "V"
  static constexpr std::size_t kSeparatorAt = 2;  // MM-
  static constexpr std::size_t kFormSize = 8;     // MM-DD-YY
  static constexpr std::uint32_t kNotACall = 0b000011;
  static constexpr std::uint32_t kColon = 0b000100;
  static constexpr std::uint32_t kDates = 0b111000;

  static bool holds_at(std::string_view line, std::size_t start, std::string_view phrase) {
    return start <= line.size() && line.size() - start >= phrase.size() &&
           line[start] == phrase[0] && line.compare(start, phrase.size(), phrase) == 0;
  }

#if defined(__SSE2__)
  static constexpr std::size_t kChunk = 16;
  static constexpr std::size_t kReadyPair = 3;  // "DY"
  static constexpr std::size_t kEventPair = 1;  // "VE"

  // Byte pairs stand for the phrases: "DY" for "READY FOR CALLS", "VE" for "EVENT", and the
  // month's two digits for the three date forms, which all start with them. Each pair is
  // found for sixteen places at once; only where one stands is its phrase compared.
  HeaderVerdict quick_verdict(std::string_view header) const {
    const bool colon = header[2] == ':' || header.find(':') != std::string_view::npos;
    if (!colon) return HeaderVerdict::kNoCall;
    struct Pair {
      __m128i first;
      __m128i second;
    };
    const auto pair = [](char first, char second) {
      return Pair{_mm_set1_epi8(first), _mm_set1_epi8(second)};
    };
    const auto ready = pair(kReady[kReadyPair], kReady[kReadyPair + 1]);
    const auto event = pair(kEvent[kEventPair], kEvent[kEventPair + 1]);
    const auto month = pair(forms_[0][0], forms_[0][1]);
    bool dated = false;
    // Pairs start at 0 to size - 2; the last sixteen end with the line and skip what the ones
    // before covered.
    const std::size_t pairs = header.size() - 1;
    for (std::size_t base = 0; base < pairs; base += kChunk) {
      std::size_t start = base;
      std::uint32_t keep = 0xffffu;
      if (pairs - base < kChunk) {
        start = pairs - kChunk;
        keep = 0xffffu << (base - start);
      }
      const char* at = header.data() + start;
      const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
      const auto holds = [&](const Pair& keys) {
        return _mm_and_si128(_mm_cmpeq_epi8(first, keys.first),
                             _mm_cmpeq_epi8(second, keys.second));
      };
      std::uint32_t rare = keep & static_cast<std::uint32_t>(
                                      _mm_movemask_epi8(_mm_or_si128(holds(ready), holds(event))));
      for (; rare != 0; rare &= rare - 1) {
        const std::size_t pos = start + static_cast<std::size_t>(std::countr_zero(rare));
        if ((pos >= kReadyPair && holds_at(header, pos - kReadyPair, kReady)) ||
            (pos >= kEventPair && holds_at(header, pos - kEventPair, kEvent))) {
          return HeaderVerdict::kNoCall;
        }
      }
      if (dated) continue;
      std::uint32_t months = keep & static_cast<std::uint32_t>(_mm_movemask_epi8(holds(month)));
      for (; months != 0 && !dated; months &= months - 1) {
        const std::size_t pos = start + static_cast<std::size_t>(std::countr_zero(months));
        dated = header.size() - pos >= kFormSize && is_date_at(header, pos);
      }
    }
    return dated ? HeaderVerdict::kToday : HeaderVerdict::kOtherDay;
  }
#endif

#if defined(KESTRUM_AVX2_WHEN_PRESENT)
  static constexpr std::size_t kWideChunk = 32;

  // quick_verdict 32 places at a time, for lines of more than 32 characters.
  __attribute__((target("avx2"))) HeaderVerdict wide_verdict(std::string_view header) const {
    if (header[2] != ':' && header.find(':') == std::string_view::npos) {
      return HeaderVerdict::kNoCall;
    }
    if (header.size() <= 2 * kWideChunk + 1) return two_chunk_verdict(header);
    const __m256i ready_first = _mm256_set1_epi8(kReady[kReadyPair]);
    const __m256i ready_second = _mm256_set1_epi8(kReady[kReadyPair + 1]);
    const __m256i event_first = _mm256_set1_epi8(kEvent[kEventPair]);
    const __m256i event_second = _mm256_set1_epi8(kEvent[kEventPair + 1]);
    const __m256i month_first = _mm256_set1_epi8(forms_[0][0]);
    const __m256i month_second = _mm256_set1_epi8(forms_[0][1]);
    bool dated = false;
    // The last 32 pairs end with the line and overlap the ones before: a place looked at
    // twice gives the same answer twice.
    const std::size_t last = header.size() - 1 - kWideChunk;
    for (std::size_t base = 0;; base += kWideChunk) {
      const std::size_t start = std::min(base, last);
      const char* at = header.data() + start;
      const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
      const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
      const __m256i ready = _mm256_and_si256(_mm256_cmpeq_epi8(first, ready_first),
                                             _mm256_cmpeq_epi8(second, ready_second));
      const __m256i event = _mm256_and_si256(_mm256_cmpeq_epi8(first, event_first),
                                             _mm256_cmpeq_epi8(second, event_second));
      const __m256i month = _mm256_and_si256(_mm256_cmpeq_epi8(first, month_first),
                                             _mm256_cmpeq_epi8(second, month_second));
      auto rare = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(ready, event)));
      for (; rare != 0; rare &= rare - 1) {
        const std::size_t pos = start + static_cast<std::size_t>(std::countr_zero(rare));
        if ((pos >= kReadyPair && holds_at(header, pos - kReadyPair, kReady)) ||
            (pos >= kEventPair && holds_at(header, pos - kEventPair, kEvent))) {
          return HeaderVerdict::kNoCall;
        }
      }
      auto months = dated ? 0 : static_cast<std::uint32_t>(_mm256_movemask_epi8(month));
      for (; months != 0 && !dated; months &= months - 1) {
        const std::size_t pos = start + static_cast<std::size_t>(std::countr_zero(months));
        dated = header.size() - pos >= kFormSize && is_date_at(header, pos);
      }
      if (start == last) return dated ? HeaderVerdict::kToday : HeaderVerdict::kOtherDay;
    }
  }
#endif

#if defined(KESTRUM_AVX2_WHEN_PRESENT)
  // wide_verdict for the usual line of 33 to 65 characters: its pairs as two 32-place chunks,
  // the second ending with the line, whose marks make one 64-bit word each.
  __attribute__((target("avx2"), always_inline)) HeaderVerdict two_chunk_verdict(
      std::string_view header) const {
    const std::size_t last = header.size() - 1 - kWideChunk;
    const char* text = header.data();
    using Bytes = const __m256i*;
    const __m256i first_low = _mm256_loadu_si256(reinterpret_cast<Bytes>(text));
    const __m256i second_low = _mm256_loadu_si256(reinterpret_cast<Bytes>(text + 1));
    const __m256i first_high = _mm256_loadu_si256(reinterpret_cast<Bytes>(text + last));
    const __m256i second_high = _mm256_loadu_si256(reinterpret_cast<Bytes>(text + last + 1));
    const auto places = [&](char first, char second) __attribute__((target("avx2"))) {
      const __m256i a = _mm256_set1_epi8(first);
      const __m256i b = _mm256_set1_epi8(second);
      const auto low = static_cast<std::uint32_t>(_mm256_movemask_epi8(
          _mm256_and_si256(_mm256_cmpeq_epi8(first_low, a), _mm256_cmpeq_epi8(second_low, b))));
      const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(
          _mm256_and_si256(_mm256_cmpeq_epi8(first_high, a), _mm256_cmpeq_epi8(second_high, b))));
      return std::uint64_t{low} | std::uint64_t{high} << last;
    };
    std::uint64_t rare = places(kReady[kReadyPair], kReady[kReadyPair + 1]) |
                         places(kEvent[kEventPair], kEvent[kEventPair + 1]);
    for (; rare != 0; rare &= rare - 1) {
      const auto pos = static_cast<std::size_t>(std::countr_zero(rare));
      if ((pos >= kReadyPair && holds_at(header, pos - kReadyPair, kReady)) ||
          (pos >= kEventPair && holds_at(header, pos - kEventPair, kEvent))) {
        return HeaderVerdict::kNoCall;
      }
    }
    for (std::uint64_t months = places(forms_[0][0], forms_[0][1]); months != 0;
         months &= months - 1) {
      const auto pos = static_cast<std::size_t>(std::countr_zero(months));
      if (header.size() - pos >= kFormSize && is_date_at(header, pos)) return HeaderVerdict::kToday;
    }
    return HeaderVerdict::kOtherDay;
  }
#endif

  // Eight bytes against each form as one word each: no call per comparison.
  bool is_date_at(std::string_view header, std::size_t pos) const {
    std::uint64_t word;
    std::memcpy(&word, header.data() + pos, kFormSize);
    return word == form_words_[0] || word == form_words_[1] || word == form_words_[2];
  }

  std::array<std::string_view, 3> forms_;
  std::array<std::uint64_t, 3> form_words_{};
  bool quick_ = true;
  PhraseSet phrases_;
};

}  // namespace kestrum
