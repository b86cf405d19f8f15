// What keeps a board's files whole on the real disk when runs meet: runs of one board started
// together, a run that finds the board held, and a run ended by a termination signal.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "io/disk_file_system.h"
#include "program/run_sequence.h"
#include "run/exit_status.h"
#include "support/memory_file.h"
#include "support/picks.h"
#include "support/platform.h"
#include "support/program_run.h"

namespace kestrum {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDirectory;

const std::string kSettings =
    "Title one\r\nTitle two\r\nN\r\nACTIVITY.1\r\nE\r\nKESTRUM.BBS\r\nKESTRUM.SCR\r\n";

std::string two_digits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
         static_cast<char>('0' + value % 10);
}

// MM-DD-YY of `day`.
std::string mdy(const std::tm& day) {
  return two_digits(day.tm_mon + 1) + "-" + two_digits(day.tm_mday) + "-" +
         two_digits(day.tm_year % 100);
}

// A log of `calls` calls on each of today and yesterday, with other names on each, so that a
// run of one day and a run of the other write different bulletins.
std::string two_days_log(const std::tm& today, int calls) {
  std::tm yesterday = today;
  yesterday.tm_mday -= 1;
  std::mktime(&yesterday);
  std::string log;
  for (int i = 0; i < calls; ++i) {
    for (const auto& [day, name] : {std::pair{today, "ROBIN TODAY"}, {yesterday, "JANE BEFORE"}}) {
      log += std::string(60, '-') + "\r\n" + two_digits(i % 24) + ":" + two_digits(i % 60) + " " +
             name + "       [Line 2]  " + mdy(day) + "\r\n" + "      * Bulletin\r\n" +
             two_digits(i % 24) + ":59 Signed off NORMALLY   Time Logged: 15\r\n";
    }
  }
  return log;
}

struct Outcome {
  std::string text, ansi, json;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome outcome_in(const ScratchDirectory& d) {
  return {d.read("KESTRUM.BBS"), d.read("KESTRUM.SCR"),
          d.exists("day.json") ? d.read("day.json") : std::string("(none)")};
}

// Every file of the folder that a run may have left, beyond the board's own.
std::vector<std::string> leftovers(const ScratchDirectory& d) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(d.path())) {
    const std::string name = entry.path().filename().string();
    if (name != "KESTRUM.CFG" && name != "ACTIVITY.1" && name != "KESTRUM.ERR" &&
        name != "KESTRUM.BBS" && name != "KESTRUM.SCR" && name != "day.json") {
      names.push_back(name);
    }
  }
  return names;
}

// Two and three runs of one board started at once, of one day or of two, with and without
// --json: each waits its turn, so every file is that of one complete run, the last to finish,
// and none of them is a mixture.
TEST(ConcurrentRunsTest, RunsOfOneBoardStartedTogetherLeaveOneCompleteRunsFiles) {
  constexpr int kTrials = 200;
  testing::on_one_day([&](const std::tm& today) {
    const std::string log = two_days_log(today, 300);
    const std::vector<std::vector<std::string>> kinds = {{}, {"--yesterday"}};
    // What one run alone writes, for each day, with and without the JSON file.
    std::map<std::vector<std::string>, Outcome> alone;
    for (bool json : {false, true}) {
      for (std::vector<std::string> args : kinds) {
        if (json) args.insert(args.end(), {"--json", "day.json"});
        ScratchDirectory d;
        d.write("KESTRUM.CFG", kSettings);
        d.write("ACTIVITY.1", log);
        ASSERT_EQ(testing::run_program(d, args).status, 0);
        alone[args] = outcome_in(d);
      }
    }
    ASSERT_NE(alone[kinds[0]].text, alone[kinds[1]].text);
    int mixed = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
      testing::Picks pick(static_cast<std::uint64_t>(trial) + 1, 7);
      const bool json = trial % 2 == 1;
      const std::size_t count = 2 + pick.below(2);
      std::vector<std::vector<std::string>> started;
      for (std::size_t i = 0; i < count; ++i) {
        std::vector<std::string> args = kinds[pick.below(2)];
        if (json) args.insert(args.end(), {"--json", "day.json"});
        started.push_back(args);
      }
      if (started.front() != started.back()) ++mixed;
      ScratchDirectory d;
      d.write("KESTRUM.CFG", kSettings);
      d.write("ACTIVITY.1", log);
      // Processes started one after another from this one thread, then waited for: a fork
      // beside running threads may hang (it does under qemu-user).
      std::vector<long> runs;
      for (const std::vector<std::string>& args : started) {
        runs.push_back(testing::start_program(d, args));
      }
      for (long run : runs) EXPECT_EQ(testing::end_program(run, 0), 0) << "trial " << trial;
      const Outcome left = outcome_in(d);
      bool one_run = false;
      for (const std::vector<std::string>& args : started) one_run |= alone[args] == left;
      EXPECT_TRUE(one_run) << "trial " << trial << ": the files are no one run's";
      EXPECT_EQ(d.read("KESTRUM.ERR"), "") << "trial " << trial;
      EXPECT_EQ(leftovers(d), std::vector<std::string>{}) << "trial " << trial;
    }
    EXPECT_GT(mixed, kTrials / 4);
  });
}

// Runs kestrum in-process in `folder` on `disk`.
int run_in(const fs::path& folder, FileSystem& disk, std::vector<std::string> args,
           std::string* console_out = nullptr) {
  const fs::path was = fs::current_path();
  fs::current_path(folder);
  args.insert(args.begin(), "kestrum");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  MemorySink out;
  int status;
  {
    Console console(out, false);
    status = run_kestrum(static_cast<int>(argv.size()), argv.data(), CalendarDate{2026, 12, 22, 2},
                         disk, console);
  }
  fs::current_path(was);
  if (console_out != nullptr) *console_out = out.bytes();
  return status;
}

// The real disk with a short wait for the board, so that a test of the giving up takes a
// moment and not a minute.
class ShortWaitDisk : public DiskFileSystem {
 public:
  BoardLock lock_board(const std::string& path, std::chrono::milliseconds wait) override {
    asked = wait;
    return DiskFileSystem::lock_board(path, std::chrono::milliseconds(300));
  }
  std::chrono::milliseconds asked{0};
};

TEST(BoardLockTest, ARunWaitsForTheBoardThenGivesUpTouchingNothingElse) {
  ScratchDirectory d;
  d.write("KESTRUM.CFG", kSettings);
  d.write("ACTIVITY.1", "");
  d.write("KESTRUM.ERR", "");
  d.write("KESTRUM.BBS", "old text");
  d.write("KESTRUM.SCR", "old ansi");
  {
    // Another run's hold on the board, by another descriptor of this process.
    DiskFileSystem other_run;
    ASSERT_EQ(other_run.lock_board((d.path() / "KESTRUM.ERR").string(), std::chrono::seconds(0)),
              BoardLock::kTaken);
    ShortWaitDisk disk;
    const auto start = std::chrono::steady_clock::now();
    std::string console;
    EXPECT_EQ(run_in(d.path(), disk, {"--json", "day.json"}, &console), kBoardBusy) << console;
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(disk.asked, std::chrono::seconds(60));
    EXPECT_EQ(d.read("KESTRUM.BBS"), "old text");
    EXPECT_EQ(d.read("KESTRUM.SCR"), "old ansi");
    EXPECT_EQ(d.read("KESTRUM.ERR"), "22-12-26\r\nAnother run holds the board : KESTRUM.ERR\r\n");
    EXPECT_EQ(leftovers(d), std::vector<std::string>{});

    // The check never waits, and says who holds the board.
    DiskFileSystem check_disk;
    const auto check_start = std::chrono::steady_clock::now();
    EXPECT_EQ(run_in(d.path(), check_disk, {"--check"}, &console), kComplete) << console;
    EXPECT_LT(std::chrono::steady_clock::now() - check_start, std::chrono::milliseconds(300));
    EXPECT_NE(console.find("A run of this board holds KESTRUM.ERR now"), std::string::npos)
        << console;
  }
  // Once the other run has ended, the board is free.
  ShortWaitDisk disk;
  EXPECT_EQ(run_in(d.path(), disk, {}), kComplete);
  EXPECT_NE(d.read("KESTRUM.BBS"), "old text");
}

// The JSON file is made fresh with the mode every file of the run gets: what the umask leaves
// of read and write for all, never a mode of its own.
TEST(FreshJsonFileTest, TheJsonFileTakesItsModeFromTheUmask) {
  if (!testing::platform_rules().posix_files) GTEST_SKIP() << "POSIX modes only";
  for (unsigned mask : {022u, 027u, 077u}) {
    ScratchDirectory d;
    d.write("KESTRUM.CFG", kSettings);
    d.write("ACTIVITY.1", "");
    const unsigned was = testing::set_umask(mask);
    const long program = testing::start_program(d, {"--json", "day.json"});
    const int status = testing::end_program(program, 0);
    testing::set_umask(was);
    ASSERT_EQ(status, 0) << mask;
    const auto mode = static_cast<unsigned>(fs::status(d.path() / "day.json").permissions());
    EXPECT_EQ(mode, 0666u & ~mask) << std::oct << mask;
    EXPECT_EQ(static_cast<unsigned>(fs::status(d.path() / "KESTRUM.BBS").permissions()), mode);
  }
}

// A run ended by TERM, INT or HUP while it reads its log: its temporary JSON file is gone, the
// error log holds one dated record naming the signal, the old JSON file is as it was, and the
// exit status is 128 plus the signal's number. The log is a FIFO, so that the signal comes
// while the run is surely at work.
TEST(TerminationTest, ASignalLeavesNoTemporaryFileAndARecordNamingIt) {
  if (!testing::platform_rules().posix_files) GTEST_SKIP() << "POSIX signals only";
  struct Case {
    int signal;  // as POSIX numbers them
    const char* name;
  };
  for (const Case c : {Case{15, "SIGTERM"}, Case{2, "SIGINT"}, Case{1, "SIGHUP"}}) {
    ScratchDirectory d;
    d.write("KESTRUM.CFG", kSettings);
    const std::string earlier = "01-01-80\r\nCannot find logfile : ACTIVITY.1\r\n";
    d.write("KESTRUM.ERR", earlier);
    d.write("day.json", "old");
    ASSERT_TRUE(testing::make_fifo(d.path() / "ACTIVITY.1"));
    const long program = testing::start_program(d, {"--json", "day.json"});
    ASSERT_GE(program, 0);
    {
      // The open waits for the run to open its log, by which time its files are all made.
      std::ofstream log(d.path() / "ACTIVITY.1", std::ios::binary);
      log << std::string(60, '-') << "\r\n07:05 ROBIN EXAMPLE  [Line 2]  " << std::flush;
      bool temporary_seen = false;
      for (const fs::directory_entry& entry : fs::directory_iterator(d.path())) {
        temporary_seen |= entry.path().filename().string().find(".tmp") != std::string::npos;
      }
      EXPECT_TRUE(temporary_seen) << c.name;
      EXPECT_EQ(testing::end_program(program, c.signal), 128 + c.signal) << c.name;
    }
    EXPECT_EQ(leftovers(d), std::vector<std::string>{}) << c.name;
    EXPECT_EQ(d.read("day.json"), "old") << c.name;
    const std::string records = d.read("KESTRUM.ERR");
    const std::string record = std::string("\r\nRun stopped by signal : ") + c.name + "\r\n";
    ASSERT_EQ(records.size(), earlier.size() + 8 + record.size()) << records;
    EXPECT_EQ(records.substr(0, earlier.size()), earlier) << c.name;
    EXPECT_EQ(records.substr(records.size() - record.size()), record) << c.name;
  }
}

// Windows' console takes Ctrl-C as SIGINT: a run so ended leaves what a signalled one leaves.
// Its log is 16 GiB of zeros (a sparse file), so that the run is at work a good while after
// its last file before the log, the ANSI bulletin, is made.
TEST(TerminationTest, TheConsolesCtrlCEndsARunAsSIGINTDoes) {
  if (testing::platform_rules().posix_files) GTEST_SKIP() << "the Windows console only";
  ScratchDirectory d;
  d.write("KESTRUM.CFG", kSettings);
  const std::string earlier = "01-01-80\r\nCannot find logfile : ACTIVITY.1\r\n";
  d.write("KESTRUM.ERR", earlier);
  d.write("day.json", "old");
  ASSERT_TRUE(testing::make_sparse_file(d.path() / "ACTIVITY.1", std::uint64_t{16} << 30));
  const long program = testing::start_program(d, {"--json", "day.json"});
  ASSERT_GE(program, 0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!d.exists("KESTRUM.SCR") && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  bool temporary_seen = false;
  for (const fs::directory_entry& entry : fs::directory_iterator(d.path())) {
    temporary_seen |= entry.path().filename().string().find(".tmp") != std::string::npos;
  }
  EXPECT_TRUE(temporary_seen);
  EXPECT_EQ(testing::end_program(program, 2), 128 + 2);
  EXPECT_EQ(leftovers(d), std::vector<std::string>{});
  EXPECT_EQ(d.read("day.json"), "old");
  const std::string records = d.read("KESTRUM.ERR");
  const std::string record = "\r\nRun stopped by signal : SIGINT\r\n";
  ASSERT_EQ(records.size(), earlier.size() + 8 + record.size()) << records;
  EXPECT_EQ(records.substr(0, earlier.size()), earlier);
  EXPECT_EQ(records.substr(records.size() - record.size()), record);
}

}  // namespace
}  // namespace kestrum
