// Eight bytes as one 64-bit word: the portable way to look at several places at once.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace kestrum::byte_words {

inline constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fu;
inline constexpr std::uint64_t kEachByte = 0x0101010101010101u;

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

// Bit k set when the top bit of byte k is set, for the marks that equal_bytes gives. Every
// product term is a distinct power of two, so nothing carries into the top byte.
inline std::uint32_t places(std::uint64_t marks) {
  return static_cast<std::uint32_t>(((marks >> 7) * 0x0102040810204080u) >> 56);
}

}  // namespace kestrum::byte_words
