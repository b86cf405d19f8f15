// The real program's answers that are all output (--help, --version, --check) on a standard
// output that takes none of it: status 12 and no file touched (the line on standard error is
// held to its words in memory, in run_sequence_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/platform.h"
#include "support/program_run.h"

namespace kestrum::testing {
namespace {

TEST(AnswerOutputTest, AnAnswerStandardOutputDoesNotTakeEndsWithStatus12) {
  if (!platform_rules().posix_files) GTEST_SKIP() << "no /dev/full or pipes to close here";
  const std::string settings =
      "Title one\r\nTitle two\r\nN\r\nACTIVITY.1\r\nE [Line 9]\r\nKESTRUM.BBS\r\nKESTRUM.SCR\r\n";
  for (const Output output : {Output::kDevFull, Output::kClosedPipe}) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-V"}, {"--check"}, {"--check", "--yesterday"}}) {
      ScratchDirectory board;
      board.write("KESTRUM.CFG", settings);
      board.write("ACTIVITY.1", "");
      Launch how;
      how.output = output;
      const ProgramResult result = run_program(board, args, how);
      const std::string shown =
          args[0] + (output == Output::kDevFull ? " on /dev/full" : " into a closed pipe");
      EXPECT_EQ(result.status, 12) << shown << "\n" << result.console;
      EXPECT_FALSE(board.exists("KESTRUM.ERR")) << shown;
      EXPECT_FALSE(board.exists("KESTRUM.BBS")) << shown;
    }
  }
}

}  // namespace
}  // namespace kestrum::testing
