// Cheap repeatable choices for tests that walk many generated cases (xorshift64).
#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrum::testing {

class Picks {
 public:
  // `salt` keeps the sequences of different tests apart for the same seed.
  Picks(std::uint64_t seed, std::uint64_t salt) : state_(seed * 0x9e3779b97f4a7c15u + salt) {}
  std::size_t below(std::size_t n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::size_t>(state_ % n);
  }

 private:
  std::uint64_t state_;
};

}  // namespace kestrum::testing
