// What the check counts in each block the reader takes in: its line ends, CRs, CR LF pairs,
// NULs and Ctrl-Z bytes, and the lines before each piece of it, so that the line of any place
// in the block is found by counting within one piece.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "io/text_reader.h"

namespace kestrum {

// The counts of some bytes; a CR LF counts where both of its bytes lie among them.
struct ByteTally {
  std::uint64_t line_feeds = 0;
  std::uint64_t carriage_returns = 0;
  std::uint64_t cr_lf_pairs = 0;
  std::uint64_t nuls = 0;
  std::uint64_t ctrl_zs = 0;
};

struct BlockCensus {
  // A piece's counts are added up once, in the instruction set's own lanes of byte-sized sums:
  // at most 32 looks of 64 bytes keep each lane below 256 in every set.
  static constexpr std::size_t kPiece = 2048;
  static constexpr std::size_t kPieces = kReadBlockSize / kPiece;

  ByteTally bytes;
  // The LFs of the block before each piece.
  std::array<std::uint32_t, kPieces> line_feeds_before = {};
};

}  // namespace kestrum
