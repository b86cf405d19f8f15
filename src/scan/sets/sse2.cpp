// The fast scan built with the SSE2 set, on x86-64 only; elsewhere a room without code.
#include "scan/fast_scan_base.h"

#if defined(__x86_64__)

#include "scan/fast_scan.h"
#include "scan/sets/sse2.h"

namespace kestrum {
namespace {
bool always() {
  return true;
}
}  // namespace

constexpr ScanRoom kSse2Room = fast_scan::room<Sse2>(&always);

}  // namespace kestrum

#else

namespace kestrum {
constexpr ScanRoom kSse2Room{InstructionSet::kSse2};
}  // namespace kestrum

#endif
