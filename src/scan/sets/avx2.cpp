// The fast scan built with the AVX2 set, on x86-64 only; elsewhere a room without code. Every
// function from here to the end of the region is built for AVX2, and runs only when the
// processor has it: the same executable runs on any x86-64 processor.
#include "scan/fast_scan_base.h"
#include "scan/sets/avx2_region.h"

#if defined(__x86_64__)

#include <immintrin.h>

namespace kestrum {
namespace {
// Outside the region: it runs on every processor.
bool has_avx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}
}  // namespace
}  // namespace kestrum

KESTRUM_AVX2_REGION_BEGIN

#include "scan/fast_scan.h"
#include "scan/sets/avx2.h"

namespace kestrum {

constexpr ScanRoom kAvx2Room = fast_scan::room<Avx2>(&has_avx2);

}  // namespace kestrum

KESTRUM_AVX2_REGION_END

#else

namespace kestrum {
constexpr ScanRoom kAvx2Room{InstructionSet::kAvx2};
}  // namespace kestrum

#endif
