// The AVX2 set's pieces, on x86-64 only, built in the same region as the AVX2 room.
#include "scan/fast_scan_base.h"
#include "scan/sets/avx2_region.h"
#include "support/scan_pieces.h"

#if defined(__x86_64__)

#include <immintrin.h>

KESTRUM_AVX2_REGION_BEGIN

#include "scan/fast_scan.h"
#include "scan/sets/avx2.h"
#include "support/scan_pieces_of.h"

namespace kestrum::testing {
extern const ScanPieces kAvx2Pieces;
constexpr ScanPieces kAvx2Pieces = pieces<Avx2>();
}  // namespace kestrum::testing

KESTRUM_AVX2_REGION_END

#else

namespace kestrum::testing {
extern const ScanPieces kAvx2Pieces;
constexpr ScanPieces kAvx2Pieces{InstructionSet::kAvx2};
}  // namespace kestrum::testing

#endif
