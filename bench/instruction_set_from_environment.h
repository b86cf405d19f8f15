// The instruction set the benchmarks time: KESTRUM_INSTRUCTION_SET=avx2, sse2 or portable, or
// without it the best one this processor runs. The one place that reads the variable; the
// product never does.
#pragma once

#include "io/instruction_set.h"

namespace kestrum::bench {

// Ends the process with status 2, saying why, when the variable names no set this processor
// runs.
InstructionSet instruction_set_from_environment();

}  // namespace kestrum::bench
