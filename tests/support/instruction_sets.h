// Runs a test once with each instruction set's version of the fast routines, and says so when
// this build or this processor cannot run one of them.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "scan/scan_room.h"

namespace kestrum::testing {

// Makes the fast routines use `set`, or skips the test, saying why. Called from SetUp.
inline void use_or_skip(InstructionSet set) {
  if (!built_with(set)) {
    GTEST_SKIP() << "no " << instruction_set_name(set) << " version in a build for this target";
  }
  if (!use_instruction_set(set)) {
    GTEST_SKIP() << "this processor does not run " << instruction_set_name(set);
  }
}

class EachInstructionSet : public ::testing::TestWithParam<InstructionSet> {
 protected:
  void SetUp() override { use_or_skip(GetParam()); }
  void TearDown() override { use_instruction_set(best_instruction_set()); }
};

// The rooms of every instruction set this build and this processor run, slowest first.
inline std::vector<const ScanRoom*> runnable_rooms() {
  std::vector<const ScanRoom*> rooms;
  for (InstructionSet set : kInstructionSets) {
    if (can_run(set)) rooms.push_back(&room_of(set));
  }
  return rooms;
}

inline std::string instruction_set_test_name(const ::testing::TestParamInfo<InstructionSet>& info) {
  return instruction_set_name(info.param);
}

}  // namespace kestrum::testing

namespace kestrum {
inline void PrintTo(InstructionSet set, std::ostream* os) {
  *os << instruction_set_name(set);
}
}  // namespace kestrum

// One instance of every TEST_P of `fixture` for each instruction set, named after it.
#define KESTRUM_EACH_INSTRUCTION_SET(fixture)                                               \
  INSTANTIATE_TEST_SUITE_P(Each, fixture, ::testing::ValuesIn(::kestrum::kInstructionSets), \
                           ::kestrum::testing::instruction_set_test_name)
