// Which of a few fixed phrases a line holds first, found in one pass over the line.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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
    phrases_[count_] = {phrase.data(), anchor, phrase.size() - anchor, phrase.size()};
    std::uint32_t& on_key = by_byte_[static_cast<unsigned char>(key)];
    if (on_key == 0) {
      for (char& byte : anchors_.keys[anchors_.count]) byte = key;
      if (anchors_.count < kNibbleKeys) {
        const auto byte = static_cast<unsigned char>(key);
        const auto bit = static_cast<std::uint8_t>(1u << anchors_.count);
        anchors_.nibble_low[byte & 0x0fu] |= bit;
        anchors_.nibble_high[byte >> 4] |= bit;
      }
      ++anchors_.count;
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

  // The anchor bytes, for an instruction set to find in many bytes at once
  // (scan/phrase_search.h).
  struct Anchors {
    // The distinct anchor bytes, each repeated over a chunk.
    alignas(16) std::array<std::array<char, 16>, kMaxPhrases> keys{};
    std::size_t count = 0;
    // Bit j is set in the entry of anchor byte j's low four bits and in that of its high four
    // bits: a byte is one of the first kNibbleKeys anchor bytes exactly when its two entries
    // share a bit.
    alignas(16) std::array<std::uint8_t, 16> nibble_low{};
    alignas(16) std::array<std::uint8_t, 16> nibble_high{};
  };
  static constexpr std::size_t kNibbleKeys = 8;

  const Anchors& anchors() const { return anchors_; }

  // `found` holds the bit of the first phrase in table order found so far, or is 0. Gives that
  // of the first phrase anchored on the byte at `i` that occurs there, if it comes before.
  std::uint32_t check_at(std::string_view line, std::size_t i, std::uint32_t found) const {
    std::uint32_t candidates = by_byte_[static_cast<unsigned char>(line[i])] & (found - 1);
    candidates &= i + kSecond < line.size()
                      ? by_second_[static_cast<unsigned char>(line[i + kSecond])]
                      : short_;
    while (candidates != 0) {
      const int k = std::countr_zero(candidates);
      candidates &= candidates - 1;
      const Anchored& p = phrases_[static_cast<std::size_t>(k)];
      if (i < p.anchor || line.size() - i < p.reach) continue;
      // Every candidate left comes after this one.
      if (same_text(line.data() + (i - p.anchor), p.text, p.size)) return std::uint32_t{1} << k;
    }
    return found;
  }

 private:
  struct Anchored {
    const char* text;
    std::size_t anchor;  // bytes of the phrase before its anchor
    std::size_t reach;   // bytes from its anchor on, the anchor included
    std::size_t size;
  };

  static constexpr std::size_t kSecond = 2;
  static constexpr std::size_t kWord = 8;
  static constexpr std::size_t kMaxLength = 32;

  static std::uint64_t word_at(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
  }

  // A phrase of a word or more is compared as kMaxLength / kWord words, the ones past its end
  // moved back to end with it: a few loads and no branch (a longer one takes the call).
  static bool same_text(const char* a, const char* b, std::size_t size) {
    if (size < kWord || size > kMaxLength) return std::memcmp(a, b, size) == 0;
    std::uint64_t differ = 0;
    for (std::size_t k = 0; k < kMaxLength / kWord; ++k) {
      const std::size_t at = std::min(k * kWord, size - kWord);
      differ |= word_at(a + at) ^ word_at(b + at);
    }
    return differ == 0;
  }

  std::array<std::uint32_t, 256> by_byte_{};
  std::array<std::uint32_t, 256> by_second_{};
  std::uint32_t short_ = 0;  // phrases that end before the byte two after their anchor
  std::array<Anchored, kMaxPhrases> phrases_{};
  Anchors anchors_;
  std::size_t count_ = 0;
};

}  // namespace kestrum
