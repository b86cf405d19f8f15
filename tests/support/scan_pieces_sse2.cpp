// The SSE2 set's pieces, on x86-64 only.
#include "scan/fast_scan_base.h"
#include "support/scan_pieces.h"

#if defined(__x86_64__)

#include "scan/fast_scan.h"
#include "scan/sets/sse2.h"
#include "support/scan_pieces_of.h"

namespace kestrum::testing {
extern const ScanPieces kSse2Pieces;
constexpr ScanPieces kSse2Pieces = pieces<Sse2>();
}  // namespace kestrum::testing

#else

namespace kestrum::testing {
extern const ScanPieces kSse2Pieces;
constexpr ScanPieces kSse2Pieces{InstructionSet::kSse2};
}  // namespace kestrum::testing

#endif
