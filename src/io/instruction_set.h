// The instruction sets the fast scan is built for, named the same way everywhere.
//
// Each set is one file of its own under src/scan/sets/, which holds the set's operations and
// builds the whole fast scan with them (see src/scan/scan_room.h for the table that chooses
// one per run). Every set has these operations, all on the bytes at `p`:
//
//   kWidth                     how many places one look takes (8, 16, 32)
//   Below                      the set that takes a line shorter than kWidth (void: none)
//   marks(p, c)                bit k set where byte k of the kWidth is c
//   pair_marks(p, a, b)        bit k set where bytes k and k + 1 are a and b (reads kWidth + 1)
//   either_pair_marks(p, a, b, c, d)   the same for either of two pairs
//   key_marks(p, keys)         bit k set where place k holds one of a header's keys
//                              (scan/header_verdict.h; reads kWidth + 4)
//   anchor_marks(p, anchors)   bit k set where byte k is one of the phrase set's anchor bytes
//   same_bytes(a, b, size)     whether `size` bytes at a and at b are equal
//
// and may have these, which the algorithms use when a set has them:
//
//   marks_64(p, c)             marks of 64 bytes: the separator search goes 64 bytes at a
//                              time (without it the search uses the C library's memchr)
//   line_end_marks_64(p)       marks of the LFs and NULs of 64 bytes together: the usual
//                              line is measured in one look at them
//   find_line_end(...)         the set's own search for a line's LF and NUL (without either
//                              the line measure looks kWidth bytes at a time)
//   clean_name_16(from, to)    sixteen name columns copied with control bytes blanked; gives
//                              the marks of "[" (without it the name is copied byte by byte)
//
// and, for the check's count of the log's bytes, these, which every set has:
//
//   Tally                      byte-sized sums of LFs, CRs, CR LF pairs, NULs and Ctrl-Z
//   kTallyLooks                how many looks the sums take before they must be added up
//   tally_64(p, tally)         the classes of 64 bytes added to the sums, the LFs those of
//                              bytes 1 to 64, which tell the CR LF pairs (reads 65 bytes)
//   add_tally(tally, counts)   the sums added to the counts
#pragma once

#include <cstdint>

namespace kestrum {

enum class InstructionSet : std::uint8_t { kPortable, kSse2, kAvx2 };

// Slowest first: the last one that runs here is the best.
inline constexpr InstructionSet kInstructionSets[] = {InstructionSet::kPortable,
                                                      InstructionSet::kSse2, InstructionSet::kAvx2};

constexpr const char* instruction_set_name(InstructionSet set) {
  switch (set) {
    case InstructionSet::kAvx2:
      return "avx2";
    case InstructionSet::kSse2:
      return "sse2";
    case InstructionSet::kPortable:
      break;
  }
  return "portable";
}

}  // namespace kestrum
