// Whole runs with --fold: the day bulletin's rows and totals, and a period's days and regulars,
// count one caller's repeat calls as one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/run_sequence.h"
#include "support/bulletin_text.h"
#include "support/memory_file.h"
#include "support/memory_file_system.h"

namespace kestrum {
namespace {

// Runs the whole program on an in-memory board with one fixed four-call log and checks what --fold
// does to its output files. The log is built from text records, run() writes it beside a
// configuration and hands back the files with the exit status, and the tests search those files
// for exact rows. A plain run serves as the baseline for the folded one, and a period run checks
// the same calls summed by day and by caller.
const std::string kSeparator(60, '-');

// The name is padded to 21 columns. A longer name would wrap the unsigned subtraction, and the
// string constructor would throw.
std::string call(const std::string& on, const std::string& name, const std::string& off,
                 int minutes) {
  return kSeparator + "\r\n" + on + " " + name + std::string(21 - name.size(), ' ') +
         "[Line 1]  12-22-26\r\n" + off +
         " Signed off NORMALLY   Time Logged: " + std::to_string(minutes) + "\r\n";
}

struct Board {
  MemoryFileSystem files;
  int status = -1;
};

// Takes only the options under test, since the program name and -q are put in front here. Each
// call builds a new board, so no test sees another's files.
Board run(std::vector<const char*> words) {
  Board board;
  board.files.files["KESTRUM.CFG"].bytes =
      "Title one\r\nTitle two\r\nY\r\nACTIVITY.1\r\nE [Line 9]\r\nKESTRUM.BBS\r\nKESTRUM.SCR\r\n";
  // ANN calls back 3 minutes after her sign-off, with BOB's call between; then much later.
  board.files.files["ACTIVITY.1"].bytes =
      call("10:00", "ANN", "10:20", 20) + call("10:21", "BOB", "10:22", 1) +
      call("10:25", "ann", "10:30", 5) + call("12:00", "ANN", "12:10", 10);
  words.insert(words.begin(), {"kestrum", "-q"});
  MemorySink out;
  {
    Console console(out, false);
    // The clock is Tuesday 22 December 2026, the date in each log record, so all four calls belong
    // to the day being listed.
    board.status = run_kestrum(static_cast<int>(words.size()), words.data(),
                               CalendarDate{2026, 12, 22, 2}, board.files, console);
  }
  return board;
}

// The line end is part of the search, so the text must reach the end of its line, though it may
// start partway through one.
bool holds_line(const std::string& bytes, const std::string& readable) {
  return bytes.find(testing::bulletin_bytes(readable) + "\r\n") != std::string::npos;
}

TEST(FoldRunTest, TheDaysRowsAndTotalsCountFoldedCalls) {
  const Board plain = run({});
  ASSERT_EQ(plain.status, 0);
  const std::string& plain_text = plain.files.files.at("KESTRUM.BBS").bytes;
  // Unfolded, all four calls count: 20 + 1 + 5 + 10 = 36 minutes.
  EXPECT_TRUE(holds_line(
      plain_text, "│Calls:  4 New:  0 Carrier:  0    │  36│  0│  0│  0│  0│  0│   0│   0│    │"));

  // ANN signs off at 10:20 and is back at 10:25, a gap of 5 that --fold 5 still joins. From 10:30
  // to 12:00 is 90 minutes, so that call stays apart.
  const Board folded = run({"--fold", "5"});
  ASSERT_EQ(folded.status, 0);
  const std::string& text = folded.files.files.at("KESTRUM.BBS").bytes;
  // ANN's first two calls as one row, BOB's after it, ANN's later call a row of its own.
  const std::string rows =
      testing::bulletin_bytes(
          "│10:00│10:30 │ANN                 │  25│  0│  0│  0│  0│  0│    │    │    │") +
      "\r\n" +
      testing::bulletin_bytes(
          "│10:21│10:22 │BOB                 │   1│  0│  0│  0│  0│  0│    │    │    │") +
      "\r\n" +
      testing::bulletin_bytes(
          "│12:00│12:10 │ANN                 │  10│  0│  0│  0│  0│  0│    │    │    │") +
      "\r\n";
  // Searching for the three rows as one string also proves their order and that nothing stands
  // between them. The joined row runs from 10:00 to 10:30 but holds 20 + 5 = 25 minutes, leaving
  // out the gap.
  EXPECT_NE(text.find(rows), std::string::npos) << text;
  // Folding lowers the calls from 4 to 3 and leaves the 36 minutes as they were.
  EXPECT_TRUE(holds_line(
      text, "│Calls:  3 New:  0 Carrier:  0    │  36│  0│  0│  0│  0│  0│   0│   0│    │"));
  // The ANSI bulletin says the same.
  EXPECT_EQ(testing::without_palette(folded.files.files.at("KESTRUM.SCR").bytes), text.substr(1));
}

TEST(FoldRunTest, APeriodCountsTheFoldedCallsOfEachDay) {
  const Board folded = run({"--fold", "5", "--days", "2", "--json", "DAYS.JSON"});
  ASSERT_EQ(folded.status, 0);
  const std::string& text = folded.files.files.at("KESTRUM.BBS").bytes;
  EXPECT_TRUE(holds_line(
      text, "│Tue 22 Dec│    3│   0│   0│    36│    0│    0│    0│    0│   0│   0│    0│"));
  // ANN's two calls are the joined one and the 12:00 one: 25 + 10 = 35 minutes.
  EXPECT_TRUE(holds_line(
      text, "│ 1.│ANN                 │    2│    35│    0│    0│    0│Tue 22 Dec 2026  │"));
  const std::string& json = folded.files.files.at("DAYS.JSON").bytes;
  EXPECT_NE(json.find("{\"name\": \"ANN\", \"calls\": 2, \"minutes\": 35"), std::string::npos)
      << json;
  // The entries count from hour 0, so hour 10 holds 2 (ANN's joined call and BOB's) and hour 12
  // holds 1. Unfolded, the 10:25 call would make hour 10 hold 3.
  EXPECT_NE(json.find("\"hours\": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0,"), std::string::npos)
      << json;
}

}  // namespace
}  // namespace kestrum
