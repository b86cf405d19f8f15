// The instruction sets the fast routines are written for, and the one they use, chosen once.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string_view>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Functions marked with target("avx2") may be called when the processor runs AVX2.
#define KESTRUM_AVX2_WHEN_PRESENT 1
#endif

namespace kestrum {

// Each fast routine has one version for each of these; portable uses no intrinsics at all.
enum class InstructionSet : std::uint8_t { kPortable, kSse2, kAvx2 };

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

// Whether this build holds the version for `set`.
constexpr bool built_with(InstructionSet set) {
  switch (set) {
    case InstructionSet::kAvx2:
#if defined(KESTRUM_AVX2_WHEN_PRESENT)
      return true;
#else
      return false;
#endif
    case InstructionSet::kSse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case InstructionSet::kPortable:
      break;
  }
  return true;
}

// Whether this build and this processor can run the version for `set`.
inline bool can_run(InstructionSet set) {
#if defined(KESTRUM_AVX2_WHEN_PRESENT)
  if (set == InstructionSet::kAvx2) {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }
#endif
  return built_with(set);
}

// The last of kInstructionSets that can run here: the fastest.
inline InstructionSet best_instruction_set() {
  InstructionSet best = InstructionSet::kPortable;
  for (InstructionSet set : kInstructionSets) {
    if (can_run(set)) best = set;
  }
  return best;
}

namespace detail {
inline InstructionSet first_instruction_set() {
#if defined(KESTRUM_INSTRUCTION_SET_FROM_ENVIRONMENT)
  // Only the benchmarks' build of the program: KESTRUM_INSTRUCTION_SET names the set to time.
  if (const char* name = std::getenv("KESTRUM_INSTRUCTION_SET")) {
    for (InstructionSet set : kInstructionSets) {
      if (std::string_view(name) == instruction_set_name(set) && can_run(set)) return set;
    }
    std::abort();
  }
#endif
  return best_instruction_set();
}

// Chosen before main, so that the hot paths test an ordinary variable.
inline InstructionSet chosen_instruction_set = first_instruction_set();
}  // namespace detail

// The set every fast routine uses.
inline InstructionSet instruction_set() {
  return detail::chosen_instruction_set;
}

// Makes every fast routine use `set` from here on, when it can run here; else changes nothing
// and gives false. The program keeps the best; the tests and benchmarks go over each set.
inline bool use_instruction_set(InstructionSet set) {
  if (!can_run(set)) return false;
  detail::chosen_instruction_set = set;
  return true;
}

}  // namespace kestrum
