// Runs a test once with each instruction set's version of the fast routines, and says so when
// this build or this processor cannot run one of them.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "scan/scan_room.h"
#include "support/scan_pieces.h"

namespace kestrum::testing {

// Skips the test, saying why, when this build or this processor cannot run `set`. Called
// from SetUp.
inline void run_or_skip(InstructionSet set) {
  if (!built_with(set)) {
    GTEST_SKIP() << "no " << instruction_set_name(set) << " version in a build for this target";
  }
  if (!can_run(set)) {
    GTEST_SKIP() << "this processor does not run " << instruction_set_name(set);
  }
}

// A test run once for each set; the test passes set() to what it runs.
class EachInstructionSet : public ::testing::TestWithParam<InstructionSet> {
 protected:
  void SetUp() override { run_or_skip(GetParam()); }
  static InstructionSet set() { return GetParam(); }
  static const ScanPieces& pieces() { return pieces_of(GetParam()); }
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
