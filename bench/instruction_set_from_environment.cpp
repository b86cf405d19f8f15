/*
 * Looks the variable's exact text up among kInstructionSets and takes a match only if can_run
 * agrees, so a known set this processor lacks ends the process like a misspelt one.
 */
#include "instruction_set_from_environment.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "scan/scan_room.h"

namespace kestrum::bench {

InstructionSet instruction_set_from_environment() {
  const char* name = std::getenv("KESTRUM_INSTRUCTION_SET");
  if (name == nullptr) return best_instruction_set();
  for (InstructionSet set : kInstructionSets) {
    if (std::string_view(name) == instruction_set_name(set) && can_run(set)) return set;
  }
  std::fprintf(stderr, "KESTRUM_INSTRUCTION_SET=%s: not a set this processor runs\n", name);
  std::exit(2);
}

}  // namespace kestrum::bench
