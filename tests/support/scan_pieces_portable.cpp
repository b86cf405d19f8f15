// The portable set's pieces, on every target.
#include "scan/fast_scan.h"
#include "scan/fast_scan_base.h"
#include "scan/sets/portable.h"
#include "support/scan_pieces_of.h"

namespace kestrum::testing {
extern const ScanPieces kPortablePieces;
constexpr ScanPieces kPortablePieces = pieces<Portable>();
}  // namespace kestrum::testing
