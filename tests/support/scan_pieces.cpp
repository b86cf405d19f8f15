/*
 * Maps an instruction set to its table of scan functions and gathers the tables that can_run
 * accepts, in the order of kInstructionSets. Callers get references and pointers to the shared
 * constants.
 */
#include "support/scan_pieces.h"

#include "scan/scan_room.h"

namespace kestrum::testing {

// Defined in scan_pieces_portable.cpp, scan_pieces_sse2.cpp and scan_pieces_avx2.cpp.
extern const ScanPieces kPortablePieces;
extern const ScanPieces kSse2Pieces;
extern const ScanPieces kAvx2Pieces;

const ScanPieces& pieces_of(InstructionSet set) {
  switch (set) {
    case InstructionSet::kAvx2:
      return kAvx2Pieces;
    case InstructionSet::kSse2:
      return kSse2Pieces;
    case InstructionSet::kPortable:
      // Falls to the return below, as would a value outside the enumerators.
      break;
  }
  return kPortablePieces;
}

std::vector<const ScanPieces*> runnable_pieces() {
  std::vector<const ScanPieces*> pieces;
  for (InstructionSet set : kInstructionSets) {
    if (can_run(set)) pieces.push_back(&pieces_of(set));
  }
  return pieces;
}

}  // namespace kestrum::testing
