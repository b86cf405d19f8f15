// The portable set: no intrinsics at all, built on every target. Eight bytes as one 64-bit
// word look at eight places at once, read in the same byte order on every machine; the long
// searches (the separator's hyphens, a line's LF and NUL, the separator compare) are the C
// library's memchr and memcmp, vectorised on every platform it supports.
// Included by the per-set files only, after scan/fast_scan_base.h.
#pragma once

#include "scan/fast_scan_base.h"

namespace kestrum {
namespace {

namespace byte_words {

inline constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fu;
inline constexpr std::uint64_t kEachByte = 0x0101010101010101u;
inline constexpr std::uint64_t kTopBits = 0x8080808080808080u;

// The eight bytes at `p`, byte k in bits 8k to 8k + 7 whatever the machine's byte order.
inline std::uint64_t load(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

inline std::uint64_t each_byte(char c) {
  return kEachByte * static_cast<unsigned char>(c);
}

// The top bit of each byte of `x` that is 0, and no other bit. Exact: no carry crosses from
// one byte into the next, as it does in the shorter form of this test.
inline std::uint64_t zero_bytes(std::uint64_t x) {
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The top bit of each byte of `word` that is `c`.
inline std::uint64_t equal_bytes(std::uint64_t word, char c) {
  return zero_bytes(word ^ each_byte(c));
}

// A word whose byte k is 0 exactly where byte k of `first` is `a` and byte k of `second` is
// `b`; zero_bytes of it marks those places.
inline std::uint64_t pair_differences(std::uint64_t first, std::uint64_t second, char a, char b) {
  return (first ^ each_byte(a)) | (second ^ each_byte(b));
}

// Bit k set when the top bit of byte k is set, for the marks that zero_bytes gives. Every
// product term is a distinct power of two, so nothing carries into the top byte.
inline std::uint64_t places(std::uint64_t marks) {
  return ((marks >> 7) * 0x0102040810204080u) >> 56;
}

}  // namespace byte_words

struct Portable {
  static constexpr InstructionSet kSet = InstructionSet::kPortable;
  using Below = void;
  static constexpr std::size_t kWidth = 8;

  static std::uint64_t marks(const char* p, char c) {
    return byte_words::places(byte_words::equal_bytes(byte_words::load(p), c));
  }

  static std::uint64_t pair_marks(const char* p, char a, char b) {
    using namespace byte_words;
    const std::uint64_t marks = zero_bytes(pair_differences(load(p), load(p + 1), a, b));
    return marks == 0 ? 0 : places(marks);
  }

  // Both pairs go through one zero test: a byte that is 0 in either difference is 0 in their
  // AND. The few places where neither stands but the AND is 0 anyway are settled by the checks.
  static std::uint64_t either_pair_marks(const char* p, char a, char b, char c, char d) {
    using namespace byte_words;
    const std::uint64_t first = load(p);
    const std::uint64_t second = load(p + 1);
    const std::uint64_t marks =
        zero_bytes(pair_differences(first, second, a, b) & pair_differences(first, second, c, d));
    return marks == 0 ? 0 : places(marks);
  }

  // Most looks hold no key, and one sum a key tells them: adding 0x7f to each byte of the
  // differences sets its top bit where the byte is 1 to 0x80 and leaves it clear where it is 0.
  // A byte above 0x80 carries into the next one, but its own top bit is then clear too: any
  // look that a carry could spoil takes the exact test below.
  static std::uint64_t key_marks(const char* p, const HeaderKeys& keys) {
    std::uint64_t nuls = 0;
    return keys_and_nuls<false>(p, keys, nuls, false);
  }

  // The same, with the look's first eight bytes tested for a NUL in that sum (a byte of 0
  // leaves its top bit clear as well), and with `reach` the eight that end with the keys' last
  // byte too: `nuls` gets the exact marks of any NUL among them.
  static std::uint64_t key_or_nul_marks(const char* p, const HeaderKeys& keys, std::uint64_t& nuls,
                                        bool reach) {
    return keys_and_nuls<true>(p, keys, nuls, reach);
  }

  static std::uint64_t anchor_marks(const char* p, const PhraseSet::Anchors& anchors) {
    using namespace byte_words;
    const std::uint64_t word = load(p);
    std::uint64_t marks = 0;
    for (std::size_t k = 0; k < anchors.count; ++k) marks |= equal_bytes(word, anchors.keys[k][0]);
    return places(marks);
  }

  static bool same_bytes(const char* a, const char* b, std::size_t size) {
    return std::memcmp(a, b, size) == 0;
  }

  // Byte-sized sums in sixteen lanes a class, by plain loops without branches, which the
  // compiler makes vector code of where the target has vectors. A look adds at most 4 a lane.
  struct Tally {
    std::uint8_t line_feeds[16], carriage_returns[16], cr_lf_pairs[16], nuls[16], ctrl_zs[16];
  };
  static constexpr std::size_t kTallyLooks = 63;

  static void tally_64(const char* p, Tally& lanes) {
    for (std::size_t at = 0; at < 64; at += 16) {
      for (std::size_t k = 0; k < 16; ++k) {
        const char c = p[at + k];
        const bool cr = c == '\r';
        const bool lf_next = p[at + k + 1] == '\n';
        lanes.line_feeds[k] = static_cast<std::uint8_t>(lanes.line_feeds[k] + lf_next);
        lanes.carriage_returns[k] = static_cast<std::uint8_t>(lanes.carriage_returns[k] + cr);
        lanes.cr_lf_pairs[k] = static_cast<std::uint8_t>(lanes.cr_lf_pairs[k] + (cr & lf_next));
        lanes.nuls[k] = static_cast<std::uint8_t>(lanes.nuls[k] + (c == '\0'));
        lanes.ctrl_zs[k] = static_cast<std::uint8_t>(lanes.ctrl_zs[k] + (c == kCtrlZ));
      }
    }
  }

  static void add_tally(const Tally& lanes, ByteTally& tally) {
    for (std::size_t k = 0; k < 16; ++k) {
      tally.line_feeds += lanes.line_feeds[k];
      tally.carriage_returns += lanes.carriage_returns[k];
      tally.cr_lf_pairs += lanes.cr_lf_pairs[k];
      tally.nuls += lanes.nuls[k];
      tally.ctrl_zs += lanes.ctrl_zs[k];
    }
  }

  static bool find_line_end(const char* start, std::size_t available, std::size_t limit,
                            LineMeasure& line) {
    const std::size_t window = line_window(available, limit);
    const std::size_t lf_at = offset_of(start, '\n', window, window);
    const std::size_t nul_at = offset_of(start, '\0', lf_at, window);
    return measure_from(start, available, limit, window, lf_at, nul_at, line);
  }

  // find_line_end without the NUL search: line.nul is as if the line held none. For a header,
  // whose verdict's looks (key_or_nul_marks) read every byte of it anyway.
  static bool find_line_feed(const char* start, std::size_t available, std::size_t limit,
                             LineMeasure& line) {
    const std::size_t window = line_window(available, limit);
    const std::size_t lf_at = offset_of(start, '\n', window, window);
    return measure_from(start, available, limit, window, lf_at, window, line);
  }

 private:
  // Where the first `c` of the `size` bytes at `start` stands, else `none`.
  static std::size_t offset_of(const char* start, char c, std::size_t size, std::size_t none) {
    const void* hit = std::memchr(start, c, size);
    return hit != nullptr ? static_cast<std::size_t>(static_cast<const char*>(hit) - start) : none;
  }

  template <bool kNuls>
  [[gnu::always_inline]] static std::uint64_t keys_and_nuls(const char* p, const HeaderKeys& keys,
                                                            std::uint64_t& nuls, bool reach) {
    using namespace byte_words;
    auto key = [](const HeaderKeys::Repeated& bytes) { return load(bytes.data()); };
    const std::uint64_t first = load(p);
    const std::uint64_t last = load(p + HeaderKeys::kReach - 1);
    const std::uint64_t rare = ((first & key(keys.rare_mask)) ^ key(keys.rare_first)) |
                               (load(p + 1) ^ key(keys.rare_second));
    const std::uint64_t date = (first ^ key(keys.date[0])) | (load(p + 2) ^ key(keys.date[1])) |
                               (last ^ key(keys.date[2]));
    std::uint64_t none = (rare + kLow7) & (date + kLow7);
    if constexpr (kNuls) {
      none &= first + kLow7;
      if (reach) none &= last + kLow7;
    }
    if ((none & kTopBits) == kTopBits) return 0;
    if constexpr (kNuls) nuls |= zero_bytes(first) | (reach ? zero_bytes(last) : 0);
    return places(zero_bytes(rare) | zero_bytes(date));
  }
};

}  // namespace
}  // namespace kestrum
