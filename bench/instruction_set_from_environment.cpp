// KESTRUM_INSTRUCTION_SET=avx2, sse2 or portable: the benchmarks time that set's fast routines.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "scan/scan_room.h"

namespace {

// The room chosen first (scan/scan_room.cpp) is chosen when it is first asked for, so this
// choice stands whatever the order of initialisation.
[[maybe_unused]] const bool kInstructionSetChosen = [] {
  const char* name = std::getenv("KESTRUM_INSTRUCTION_SET");
  if (name == nullptr) return false;
  for (kestrum::InstructionSet set : kestrum::kInstructionSets) {
    if (std::string_view(name) == kestrum::instruction_set_name(set) &&
        kestrum::use_instruction_set(set)) {
      return true;
    }
  }
  std::fprintf(stderr, "KESTRUM_INSTRUCTION_SET=%s: not a set this processor runs\n", name);
  std::exit(2);
}();

}  // namespace
