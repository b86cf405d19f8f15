// The check's count of a block's bytes, written once over an instruction set `Set`.
// Templates only, included by the per-set files inside their target region; it includes
// nothing, since what it uses comes in with scan/fast_scan_base.h before that region opens.
#pragma once

namespace kestrum::fast_scan {

// Counts `size` bytes at `p` one at a time; a CR LF counts when its LF is among the `readable`
// bytes at `p`.
inline void tally_bytes(const char* p, std::size_t size, std::size_t readable, ByteTally& tally) {
  for (std::size_t i = 0; i < size; ++i) {
    const char c = p[i];
    tally.line_feeds += c == '\n';
    tally.carriage_returns += c == '\r';
    tally.nuls += c == '\0';
    tally.ctrl_zs += c == kCtrlZ;
    tally.cr_lf_pairs += c == '\r' && i + 1 < readable && p[i + 1] == '\n';
  }
}

// The counts of `size` bytes at `p`: 64 bytes a look in the set's lanes while the 65th byte,
// which tells the last one's CR LF, lies among them; the rest a byte at a time. At most one
// piece of the census: the set's lanes add up at most 32 looks.
template <class Set>
[[gnu::always_inline]] inline void tally_piece(const char* p, std::size_t size,
                                               std::size_t readable, ByteTally& tally) {
  static_assert(BlockCensus::kPiece / 64 <= Set::kTallyLooks);
  typename Set::Tally lanes{};
  const std::size_t looked = (readable > size ? size : size - (size > 0)) / 64 * 64;
  for (const char* look = p; look != p + looked; look += 64) Set::tally_64(look, lanes);
  Set::add_tally(lanes, tally);
  // The looks count the LFs one byte on, where a CR LF ends.
  if (looked > 0) {
    tally.line_feeds += p[0] == '\n';
    tally.line_feeds -= p[looked] == '\n';
  }
  tally_bytes(p + looked, size - looked, readable - looked, tally);
}

template <class Set>
void census_block(const char* block, std::size_t size, BlockCensus& census) {
  census.bytes = ByteTally{};
  for (std::size_t piece = 0; piece * BlockCensus::kPiece < size; ++piece) {
    census.line_feeds_before[piece] = static_cast<std::uint32_t>(census.bytes.line_feeds);
    const std::size_t from = piece * BlockCensus::kPiece;
    tally_piece<Set>(block + from, std::min(BlockCensus::kPiece, size - from), size - from,
                     census.bytes);
  }
}

// The LFs of `size` bytes at `p`, all of them readable; less than a piece.
template <class Set>
std::size_t line_feeds_in(const char* p, std::size_t size) {
  ByteTally tally;
  tally_piece<Set>(p, size, size, tally);
  return static_cast<std::size_t>(tally.line_feeds);
}

}  // namespace kestrum::fast_scan
