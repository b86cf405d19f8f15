// The region in which functions are built for AVX2: opened after every header the room stands
// on (scan/fast_scan_base.h), so that only the room's own templates are built in it. Used by
// the AVX2 room (avx2.cpp) and by the tests' build of its pieces.
#pragma once

#if defined(__clang__)
#define KESTRUM_AVX2_REGION_BEGIN \
  _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define KESTRUM_AVX2_REGION_END _Pragma("clang attribute pop")
#else
#define KESTRUM_AVX2_REGION_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define KESTRUM_AVX2_REGION_END _Pragma("GCC pop_options")
#endif
