// Which of a few fixed phrases a line holds, found in one pass over the line.
#pragma once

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
    phrases_[count_] = {phrase, anchor};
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

 private:
  struct Anchored {
    std::string_view phrase;
    std::size_t anchor = 0;
  };

  static constexpr std::size_t kSecond = 2;

  std::array<std::uint32_t, 256> by_byte_{};
  std::array<std::uint32_t, 256> by_second_{};
  std::uint32_t short_ = 0;  // phrases that end before the byte two after their anchor
  std::array<Anchored, kMaxPhrases> phrases_{};
  Anchors anchors_;
  std::size_t count_ = 0;
};

}  // namespace kestrum
