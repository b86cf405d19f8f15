// Which wider instructions the processor offers, asked once; the fast paths pick by it.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Functions marked with target("avx2") may be called when has_avx2() says so.
#define KESTRUM_AVX2_WHEN_PRESENT 1
#endif

namespace kestrum {

#if defined(KESTRUM_AVX2_WHEN_PRESENT)
// Asked before main, so that the hot paths test a plain flag.
inline const bool kAvx2Present = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();
inline bool has_avx2() {
  return kAvx2Present;
}
#endif

}  // namespace kestrum
