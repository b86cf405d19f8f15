// Which of a few fixed phrases a line holds, found in one pass over the line.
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
#include "scan/byte_words.h"

namespace kestrum {

// Each phrase is compared only where its anchor byte stands in the line, so most bytes cost
// one table look-up. Whatever the anchors, the answers are those of plain substring searches;
// a byte that is rare in the lines just means fewer comparisons.
class PhraseSet {
 public:
  static constexpr std::size_t kMaxPhrases = 32;

  // Phrase k is the k-th added; it must outlive the set. `anchor` is an offset into it. Sets
  // are made while compiling, so that an anchor outside its phrase, or a phrase too many, stops
  // the build instead of moving every later phrase to another bit.
  consteval void add(std::string_view phrase, std::size_t anchor) {
    if (count_ == kMaxPhrases) throw "a phrase set holds at most kMaxPhrases phrases";
    if (anchor >= phrase.size()) throw "a phrase's anchor lies outside the phrase";
    const char key = phrase[anchor];
    phrases_[count_] = {phrase, anchor};
    std::uint32_t& on_key = by_byte_[static_cast<unsigned char>(key)];
    if (on_key == 0) {
      for (char& byte : keys_[key_count_]) byte = key;
      if (key_count_ < kNibbleKeys) {
        const auto byte = static_cast<unsigned char>(key);
        const auto bit = static_cast<std::uint8_t>(1u << key_count_);
        nibble_low_[byte & 0x0fu] |= bit;
        nibble_high_[byte >> 4] |= bit;
      }
      ++key_count_;
    }
    const std::uint32_t bit = std::uint32_t{1} << count_;
    on_key |= bit;
    // The byte two after the anchor, when the phrase has one, tells phrases on one anchor apart.
    if (anchor + kSecond < phrase.size()) {
      by_second_[static_cast<unsigned char>(phrase[anchor + kSecond])] |= bit;
    } else {
      for (std::uint32_t& any : by_second_) any |= bit;
      short_ |= bit;
    }
    ++count_;
  }

  // Bit k is set when `line` holds phrase k.
  std::uint32_t holds(std::string_view line) const { return scan(line, false); }

  // The lowest k for which `line` holds phrase k, or -1 when it holds none of them.
  int first(std::string_view line) const {
    const std::uint32_t found = scan(line, true);
    return found == 0 ? -1 : std::countr_zero(found);
  }

 private:
  struct Anchored {
    std::string_view phrase;
    std::size_t anchor = 0;
  };

  // With `first_only`, phrases after the first one found are no longer looked for. A line too
  // short for the chosen set's width goes the way of the set below it.
  std::uint32_t scan(std::string_view line, bool first_only) const {
    [[maybe_unused]] const InstructionSet set = instruction_set();
#if defined(KESTRUM_AVX2_WHEN_PRESENT)
    if (set == InstructionSet::kAvx2 && line.size() >= kAvx2Width) {
      return scan_avx2(line, first_only);
    }
#endif
#if defined(__SSE2__)
    if (set != InstructionSet::kPortable && line.size() >= kSse2Width) {
      return scan_sse2(line, first_only);
    }
#endif
    return scan_portable(line, first_only);
  }

  // Eight bytes at a time as one word, each anchor byte found with a few word operations; the
  // last eight end with the line and skip what the ones before covered.
  std::uint32_t scan_portable(std::string_view line, bool first_only) const {
    std::uint32_t found = 0;
    if (line.size() < kPortableWidth) {
      for (std::size_t i = 0; i < line.size(); ++i) found = check_at(line, i, found, first_only);
      return found;
    }
    const std::size_t last = line.size() - kPortableWidth;
    for (std::size_t base = 0;; base += kPortableWidth) {
      const std::size_t start = base < last ? base : last;
      const std::uint64_t word = byte_words::load(line.data() + start);
      std::uint64_t marks = 0;
      for (std::size_t k = 0; k < key_count_; ++k) {
        marks |= byte_words::equal_bytes(word, keys_[k][0]);
      }
      std::uint32_t positions = byte_words::places(marks) & (0xffu << (base - start));
      while (positions != 0) {
        const auto at = start + static_cast<std::size_t>(std::countr_zero(positions));
        found = check_at(line, at, found, first_only);
        positions &= positions - 1;
      }
      if (start == last) return found;
    }
  }

  // Adds the phrases anchored on the byte at `i` that occur there and are still looked for.
  std::uint32_t check_at(std::string_view line, std::size_t i, std::uint32_t found,
                         bool first_only) const {
    std::uint32_t wanted = ~found;
    if (first_only && found != 0) wanted = (found & (0u - found)) - 1;  // below the lowest found
    std::uint32_t candidates = by_byte_[static_cast<unsigned char>(line[i])] & wanted;
    candidates &= i + kSecond < line.size()
                      ? by_second_[static_cast<unsigned char>(line[i + kSecond])]
                      : short_;
    while (candidates != 0) {
      const int k = std::countr_zero(candidates);
      candidates &= candidates - 1;
      const Anchored& p = phrases_[static_cast<std::size_t>(k)];
      if (i < p.anchor) continue;
      const std::size_t start = i - p.anchor;
      const std::size_t size = p.phrase.size();
      if (line.size() - start < size) continue;
      // The first and the last byte settle most misses without a call.
      const char* at = line.data() + start;
      if (at[0] == p.phrase[0] && at[size - 1] == p.phrase[size - 1] &&
          std::memcmp(at, p.phrase.data(), size) == 0) {
        found |= std::uint32_t{1} << k;
      }
    }
    return found;
  }

#if defined(__SSE2__)
  static constexpr std::size_t kSse2Width = 16;

  // Sixteen bytes at a time, the positions of anchor bytes come from a few compares; only
  // those positions are looked at one by one. The last sixteen end with the line and skip
  // what the ones before covered, so nothing past the line is ever read.
  std::uint32_t scan_sse2(std::string_view line, bool first_only) const {
    std::uint32_t found = 0;
    for (std::size_t base = 0; base < line.size(); base += kSse2Width) {
      std::size_t start = base;
      std::uint32_t keep = 0xffffu;
      if (line.size() - base < kSse2Width) {
        start = line.size() - kSse2Width;
        keep = 0xffffu << (base - start);
      }
      std::uint32_t positions = anchor_positions(line.data() + start) & keep;
      while (positions != 0) {
        const auto at = start + static_cast<std::size_t>(std::countr_zero(positions));
        found = check_at(line, at, found, first_only);
        positions &= positions - 1;
      }
    }
    return found;
  }

  // Bit j is set when byte j of the sixteen at `bytes` is an anchor byte.
  std::uint32_t anchor_positions(const char* bytes) const {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    __m128i hits = _mm_setzero_si128();
    for (std::size_t k = 0; k < key_count_; ++k) {
      const __m128i key = _mm_load_si128(reinterpret_cast<const __m128i*>(keys_[k].data()));
      hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, key));
    }
    return static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
  }
#endif

#if defined(KESTRUM_AVX2_WHEN_PRESENT)
  static constexpr std::size_t kAvx2Width = 32;

  // scan_sse2 32 bytes at a time, with two nibble look-ups classifying every byte at once; the
  // last 32 end with the line and overlap the ones before.
  __attribute__((target("avx2"))) std::uint32_t scan_avx2(std::string_view line,
                                                          bool first_only) const {
    std::uint32_t found = 0;
    const std::size_t last = line.size() - kAvx2Width;
    using Bytes = const __m128i*;
    const __m256i low_table =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<Bytes>(nibble_low_.data())));
    const __m256i high_table =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<Bytes>(nibble_high_.data())));
    const __m256i nibble = _mm256_set1_epi8(0x0f);
    for (std::size_t base = 0;; base += kAvx2Width) {
      const std::size_t start = base < last ? base : last;
      const __m256i chunk =
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line.data() + start));
      std::uint32_t anchors;
      if (key_count_ <= kNibbleKeys) {
        // Each byte's two nibbles look up the anchor bytes they could belong to.
        const __m256i low = _mm256_shuffle_epi8(low_table, _mm256_and_si256(chunk, nibble));
        const __m256i high =
            _mm256_shuffle_epi8(high_table, _mm256_and_si256(_mm256_srli_epi16(chunk, 4), nibble));
        const __m256i none = _mm256_cmpeq_epi8(_mm256_and_si256(low, high), _mm256_setzero_si256());
        anchors = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(none));
      } else {
        __m256i hits = _mm256_setzero_si256();
        for (std::size_t k = 0; k < key_count_; ++k) {
          hits = _mm256_or_si256(hits, _mm256_cmpeq_epi8(chunk, _mm256_set1_epi8(keys_[k][0])));
        }
        anchors = static_cast<std::uint32_t>(_mm256_movemask_epi8(hits));
      }
      // Places before `base` were looked at with the chunk before.
      std::uint32_t positions = anchors & (~std::uint32_t{0} << (base - start));
      while (positions != 0) {
        const auto at = start + static_cast<std::size_t>(std::countr_zero(positions));
        found = check_at(line, at, found, first_only);
        positions &= positions - 1;
      }
      if (start == last) return found;
    }
  }
#endif

  static constexpr std::size_t kPortableWidth = 8;
  static constexpr std::size_t kSecond = 2;

  std::array<std::uint32_t, 256> by_byte_{};
  std::array<std::uint32_t, 256> by_second_{};
  std::uint32_t short_ = 0;  // phrases that end before the byte two after their anchor
  std::array<Anchored, kMaxPhrases> phrases_{};
  // The distinct anchor bytes, each repeated over a chunk.
  alignas(16) std::array<std::array<char, 16>, kMaxPhrases> keys_{};
  // Bit j is set in the entry of anchor byte j's low four bits and in that of its high four
  // bits: a byte is one of the first eight anchor bytes exactly when its two entries share a
  // bit.
  static constexpr std::size_t kNibbleKeys = 8;
  alignas(16) std::array<std::uint8_t, 16> nibble_low_{};
  alignas(16) std::array<std::uint8_t, 16> nibble_high_{};
  std::size_t count_ = 0;
  std::size_t key_count_ = 0;
};

}  // namespace kestrum
