// The real executable on a real disk that fails it: a full device, directories where files
// should be, directories that do not exist, files that are one another under other names,
// permissions, a console nobody reads and a file size limit. Each case states its exact
// outcome; every run must leave the parameter file and the activity log as they were and grow
// the error log by whole records only.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "io/disk_file_system.h"
#include "program/run_sequence.h"
#include "render/bulletin_header.h"
#include "scan/today_date.h"
#include "support/memory_file.h"
#include "support/memory_file_system.h"
#include "support/platform.h"
#include "support/program_run.h"
#include "support/run_invariants.h"

namespace kestrum {
namespace {

using testing::Launch;
using testing::Output;
using testing::ScratchDirectory;
namespace fs = std::filesystem;

// A record is a date line and a message line. This one has 44 bytes, and the case that limits
// files to 20 bytes more stops at 64, while the new record needs 52: its date line and 10 bytes of
// its message would fit, which is the half record that must not remain.
const std::string kEarlierRecord = "01-01-80\r\nCannot find logfile : ACTIVITY.1\r\n";
// The two old texts differ from each other, so a bulletin written to the other's name cannot pass
// for an untouched one.
const std::string kOldText = "old text bulletin\r\n";
const std::string kOldAnsi = "old ANSI bulletin\r\n";
const std::string kSeparator(60, '-');
// One call of another day: a dot and no row.
const std::string kLog = kSeparator + "\r\n07:05 ROBIN EXAMPLE       [Line 2]  01-01-80\r\n" +
                         "07:20 Signed off NORMALLY   Time Logged: 15\r\n";

// Just the three file names vary between cases; the other lines are fixed, so a different outcome
// comes from the files and not from the rest of the settings.
std::string settings(const std::string& log, const std::string& text, const std::string& ansi) {
  return "Title one\r\nTitle two\r\nN\r\n" + log + "\r\nE [Line 9]\r\n" + text + "\r\n" + ansi +
         "\r\n";
}
const std::string kSettings = settings("ACTIVITY.1", "KESTRUM.BBS", "KESTRUM.SCR");

// Where a case can run: anywhere, on a POSIX system only, or there only where permissions bind.
enum class Needs { kAnywhere, kPosix, kPosixPermissions };

// The C library counts years from 1900 and months from 0, so tm_year 126 and tm_mon 11 mean
// December 2026. The result has the form of the error log's date lines, such as 22-12-26.
std::string dmy_today() {
  std::tm now = testing::local_today();
  return compute_today(CalendarDate{now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_wday})
      .dmy_dash;
}

// What a file holds after the run.
enum class Left { kAbsent, kUntouched, kEmpty, kCompleteText, kCompleteAnsi };

// One row of the table: the state of the disk, how the program is started, and what must be found
// afterwards. The setup runs after the usual files are written, so it can remove, link or lock
// them.
struct DiskCase {
  const char* name;
  std::string parameters;         // KESTRUM.CFG
  std::vector<std::string> args;  // after the program name
  std::function<void(const ScratchDirectory&)> setup;
  Launch how;
  Needs needs;
  int status;
  std::string console;            // after the banner lines; nothing to check on /dev/full
  // Empty for a run that succeeds, and also where the record itself cannot be kept, as with a
  // folder in place of the error log.
  std::vector<std::string> told;  // the records' message lines, in order
  std::vector<std::pair<std::string, Left>> files;
  // GoogleTest finds this by argument-dependent lookup and prints the case by name; without it a
  // failure would show the raw bytes of the struct.
  friend void PrintTo(const DiskCase& c, std::ostream* os) { *os << c.name; }
};

void make_directory(const ScratchDirectory& d, const char* name) {
  fs::create_directory(d.path() / name);
}

// This replaces the whole mode instead of adding to it. The missing owner write bit also tells the
// test, when it runs as root, that the file must stay closed to nobody.
void read_only(const ScratchDirectory& d, const char* name) {
  fs::permissions(d.path() / name, fs::perms::owner_read | fs::perms::group_read);
}

// A log of `calls` calls of another day: one dot each.
std::string many_calls(int calls) {
  std::string log;
  // All the calls are dated 01-01-80, so a longer log adds dots to the console and no rows to the
  // bulletins.
  for (int i = 0; i < calls; ++i) log += kLog;
  return log;
}

// The expected file states follow the order in which the run opens things. A text bulletin that
// cannot be opened gives status 5 and leaves both old bulletins; an ANSI bulletin that cannot
// gives 6, with the text one already emptied; a log that cannot gives 1, with both emptied. A
// failed write does not stop the run: the other bulletin is still completed.
std::vector<DiskCase> disk_cases() {
  const Launch plain;
  // The test calls the setup of each case without asking whether there is one, and an empty
  // std::function would throw, so a case with nothing to prepare needs this.
  const auto none = [](const ScratchDirectory&) {};
  // On Linux /dev/full can be opened and then refuses the bytes, hence "Cannot write" and not
  // "Cannot open". The same text serves as the record's message line and, with a newline, as the
  // console's.
  const std::string text_full = "Cannot write TEXT bulletin file : /dev/full";
  const std::string ansi_full = "Cannot write ANSI bulletin file : /dev/full";
  return {
      {"TextBulletinOnAFullDevice",
       settings("ACTIVITY.1", "/dev/full", "KESTRUM.SCR"),
       {},
       none,
       plain,
       Needs::kPosix,
       5,
       ".\n\n" + text_full + "\n",
       {text_full},
       {{"KESTRUM.BBS", Left::kUntouched}, {"KESTRUM.SCR", Left::kCompleteAnsi}}},
      {"AnsiBulletinOnAFullDevice",
       settings("ACTIVITY.1", "KESTRUM.BBS", "/dev/full"),
       {},
       none,
       plain,
       Needs::kPosix,
       6,
       ".\n\n" + ansi_full + "\n",
       {ansi_full},
       {{"KESTRUM.BBS", Left::kCompleteText}, {"KESTRUM.SCR", Left::kUntouched}}},
      // A device holds no stored file to lose: both bulletins may go to it, and both fail.
      {"BothBulletinsOnTheSameFullDevice",
       settings("ACTIVITY.1", "/dev/full", "/dev/full"),
       {},
       none,
       plain,
       Needs::kPosix,
       5,
       ".\n\nCannot write TEXT bulletin file : /dev/full\n"
       "Cannot write ANSI bulletin file : /dev/full\n",
       {"Cannot write TEXT bulletin file : /dev/full",
        "Cannot write ANSI bulletin file : /dev/full"},
       {{"KESTRUM.BBS", Left::kUntouched}, {"KESTRUM.SCR", Left::kUntouched}}},

      {"ParameterFileIsADirectory",
       kSettings,
       {"CFG"},
       [](const ScratchDirectory& d) { make_directory(d, "CFG"); },
       plain,
       Needs::kAnywhere,
       2,
       "Cannot find parameter file : CFG\n",
       {"Cannot find parameter file : CFG"},
       {{"KESTRUM.BBS", Left::kUntouched}, {"KESTRUM.SCR", Left::kUntouched}}},
      {"ErrorLogIsADirectory",
       kSettings,
       {},
       [](const ScratchDirectory& d) {
         // The test has already written KESTRUM.ERR as a file, and a directory cannot be made over
         // it.
         fs::remove(d.path() / "KESTRUM.ERR");
         make_directory(d, "KESTRUM.ERR");
       },
       plain,
       Needs::kAnywhere,
       4,
       "Cannot open KESTRUM.ERR\n",
       {},
       {{"KESTRUM.BBS", Left::kUntouched}, {"KESTRUM.SCR", Left::kUntouched}}},
      {"TextBulletinIsADirectory",
       settings("ACTIVITY.1", "BBS", "KESTRUM.SCR"),
       {},
       [](const ScratchDirectory& d) { make_directory(d, "BBS"); },
       plain,
       Needs::kAnywhere,
       5,
       "Cannot open TEXT bulletin file : BBS\n",
       {"Cannot open TEXT bulletin file : BBS"},
       {{"KESTRUM.BBS", Left::kUntouched}, {"KESTRUM.SCR", Left::kUntouched}}},
      {"AnsiBulletinIsADirectory",
       settings("ACTIVITY.1", "KESTRUM.BBS", "SCR"),
       {},
       [](const ScratchDirectory& d) { make_directory(d, "SCR"); },
       plain,
       Needs::kAnywhere,
       6,
       "Cannot open ANSI bulletin file : SCR\n",
       {"Cannot open ANSI bulletin file : SCR"},
       {{"KESTRUM.BBS", Left::kEmpty}, {"KESTRUM.SCR", Left::kUntouched}}},
      {"LogIsADirectory",
       settings("LOGS", "KESTRUM.BBS", "KESTRUM.SCR"),
       {},
       [](const ScratchDirectory& d) { make_directory(d, "LOGS"); },
       plain,
       Needs::kAnywhere,
       1,
       "Cannot find logfile : LOGS\n",
       {"Cannot find logfile : LOGS"},
       {{"KESTRUM.BBS", Left::kEmpty}, {"KESTRUM.SCR", Left::kEmpty}}},

      {"ParameterFileInAMissingDirectory",
       kSettings,
       {"NO/SUCH/KESTRUM.CFG"},
       none,
       plain,
       Needs::kAnywhere,
       2,
       "Cannot find parameter file : NO/SUCH/KESTRUM.CFG\n",
       {"Cannot find parameter file : NO/SUCH/KESTRUM.CFG"},
       {{"KESTRUM.BBS", Left::kUntouched},
        {"KESTRUM.SCR", Left::kUntouched},
        {"NO", Left::kAbsent}}},
      {"TextBulletinInAMissingDirectory",
       settings("ACTIVITY.1", "NO/SUCH/K.BBS", "KESTRUM.SCR"),
       {},
       none,
       plain,
       Needs::kAnywhere,
       5,
       "Cannot open TEXT bulletin file : NO/SUCH/K.BBS\n",
       {"Cannot open TEXT bulletin file : NO/SUCH/K.BBS"},
       {{"KESTRUM.BBS", Left::kUntouched},
        {"KESTRUM.SCR", Left::kUntouched},
        {"NO", Left::kAbsent}}},
      {"AnsiBulletinInAMissingDirectory",
       settings("ACTIVITY.1", "KESTRUM.BBS", "NO/SUCH/K.SCR"),
       {},
       none,
       plain,
       Needs::kAnywhere,
       6,
       "Cannot open ANSI bulletin file : NO/SUCH/K.SCR\n",
       {"Cannot open ANSI bulletin file : NO/SUCH/K.SCR"},
       {{"KESTRUM.BBS", Left::kEmpty}, {"KESTRUM.SCR", Left::kUntouched}, {"NO", Left::kAbsent}}},
      {"LogInAMissingDirectory",
       settings("NO/SUCH/ACTIVITY.1", "KESTRUM.BBS", "KESTRUM.SCR"),
       {},
       none,
       plain,
       Needs::kAnywhere,
       1,
       "Cannot find logfile : NO/SUCH/ACTIVITY.1\n",
       {"Cannot find logfile : NO/SUCH/ACTIVITY.1"},
       {{"KESTRUM.BBS", Left::kEmpty}, {"KESTRUM.SCR", Left::kEmpty}, {"NO", Left::kAbsent}}},

      {"TextBulletinIsTheLogUnderAnotherSpelling",
       settings("ACTIVITY.1", "./ACTIVITY.1", "KESTRUM.SCR"),
       {},
       none,
       plain,
       Needs::kAnywhere,
       5,
       "Cannot open TEXT bulletin file : ./ACTIVITY.1\n",
       {"Cannot open TEXT bulletin file : ./ACTIVITY.1"},
       {{"KESTRUM.BBS", Left::kUntouched}, {"KESTRUM.SCR", Left::kUntouched}}},
      {"AnsiBulletinIsTheLogThroughAHardLink",
       settings("ACTIVITY.1", "KESTRUM.BBS", "LINK"),
       {},
       [](const ScratchDirectory& d) {
         // The link is a second name for the same stored file, so comparing paths would not reveal
         // it. LINK is expected untouched, which means it still holds the log's bytes.
         fs::create_hard_link(d.path() / "ACTIVITY.1", d.path() / "LINK");
       },
       plain,
       Needs::kAnywhere,
       6,
       "Cannot open ANSI bulletin file : LINK\n",
       {"Cannot open ANSI bulletin file : LINK"},
       {{"KESTRUM.BBS", Left::kEmpty},
        {"KESTRUM.SCR", Left::kUntouched},
        {"LINK", Left::kUntouched}}},
      {"TextBulletinIsTheParameterFileThroughASymlink",
       settings("ACTIVITY.1", "CFG.LNK", "KESTRUM.SCR"),
       {},
       [](const ScratchDirectory& d) {
         // Opening the link for writing would follow it and empty the parameter file, so the
         // refusal has to come before anything is truncated.
         fs::create_symlink(d.path() / "KESTRUM.CFG", d.path() / "CFG.LNK");
       },
       plain,
       Needs::kPosix,
       5,
       "Cannot open TEXT bulletin file : CFG.LNK\n",
       {"Cannot open TEXT bulletin file : CFG.LNK"},
       {{"KESTRUM.BBS", Left::kUntouched}, {"KESTRUM.SCR", Left::kUntouched}}},
      {"BulletinWhereTheMissingLogShouldBe",
       settings("ACTIVITY.1", "ACTIVITY.1", "KESTRUM.SCR"),
       {},
       [](const ScratchDirectory& d) { fs::remove(d.path() / "ACTIVITY.1"); },
       plain,
       Needs::kAnywhere,
       1,
       "Cannot find logfile : ACTIVITY.1\n",
       {"Cannot find logfile : ACTIVITY.1"},
       {{"ACTIVITY.1", Left::kEmpty},
        {"KESTRUM.BBS", Left::kUntouched},
        {"KESTRUM.SCR", Left::kEmpty}}},

      {"UnreadableParameterFile",
       kSettings,
       {},
       [](const ScratchDirectory& d) {
         // Even the owner loses the right to read, so the test lifts this for a moment whenever it
         // compares the bytes itself.
         fs::permissions(d.path() / "KESTRUM.CFG", fs::perms::none);
       },
       plain,
       Needs::kPosixPermissions,
       2,
       "Cannot find parameter file : KESTRUM.CFG\n",
       {"Cannot find parameter file : KESTRUM.CFG"},
       {{"KESTRUM.BBS", Left::kUntouched}, {"KESTRUM.SCR", Left::kUntouched}}},
      {"UnreadableLog",
       kSettings,
       {},
       [](const ScratchDirectory& d) { fs::permissions(d.path() / "ACTIVITY.1", fs::perms::none); },
       plain,
       Needs::kPosixPermissions,
       1,
       "Cannot find logfile : ACTIVITY.1\n",
       {"Cannot find logfile : ACTIVITY.1"},
       {{"KESTRUM.BBS", Left::kEmpty}, {"KESTRUM.SCR", Left::kEmpty}}},
      // A folder where the JSON file should be: it is never written over, and the run stops
      // before the first bulletin is emptied.
      {"FolderWhereTheJsonFileShouldBe",
       kSettings,
       {"--json", "PUB/DAY.JSON"},
       [](const ScratchDirectory& d) { fs::create_directories(d.path() / "PUB/DAY.JSON"); },
       plain,
       Needs::kAnywhere,
       10,
       "Cannot write JSON file : PUB/DAY.JSON\n",
       {"Cannot write JSON file : PUB/DAY.JSON"},
       {{"KESTRUM.BBS", Left::kUntouched}, {"KESTRUM.SCR", Left::kUntouched}}},
      {"ReadOnlyErrorLog",
       kSettings,
       {},
       [](const ScratchDirectory& d) { read_only(d, "KESTRUM.ERR"); },
       plain,
       Needs::kPosixPermissions,
       4,
       "Cannot open KESTRUM.ERR\n",
       {},
       {{"KESTRUM.BBS", Left::kUntouched}, {"KESTRUM.SCR", Left::kUntouched}}},
      {"ReadOnlyTextBulletin",
       kSettings,
       {},
       [](const ScratchDirectory& d) { read_only(d, "KESTRUM.BBS"); },
       plain,
       Needs::kPosixPermissions,
       5,
       "Cannot open TEXT bulletin file : KESTRUM.BBS\n",
       {"Cannot open TEXT bulletin file : KESTRUM.BBS"},
       {{"KESTRUM.BBS", Left::kUntouched}, {"KESTRUM.SCR", Left::kUntouched}}},
      {"ReadOnlyAnsiBulletin",
       kSettings,
       {},
       [](const ScratchDirectory& d) { read_only(d, "KESTRUM.SCR"); },
       plain,
       Needs::kPosixPermissions,
       6,
       "Cannot open ANSI bulletin file : KESTRUM.SCR\n",
       {"Cannot open ANSI bulletin file : KESTRUM.SCR"},
       {{"KESTRUM.BBS", Left::kEmpty}, {"KESTRUM.SCR", Left::kUntouched}}},

      // Nobody reads the console: the dots are lost, the run is not.
      {"ConsoleNobodyReadsDoesNotStopTheRun",
       kSettings,
       {},
       [](const ScratchDirectory& d) { d.write("ACTIVITY.1", many_calls(5000)); },
       Launch{Output::kClosedPipe, 0},
       Needs::kPosix,
       0,
       "",
       {},
       {{"KESTRUM.BBS", Left::kCompleteText}, {"KESTRUM.SCR", Left::kCompleteAnsi}}},
      {"ConsoleOnAFullDevice",
       kSettings,
       {},
       none,
       Launch{Output::kDevFull, 0},
       Needs::kPosix,
       0,
       "",
       {},
       {{"KESTRUM.BBS", Left::kCompleteText}, {"KESTRUM.SCR", Left::kCompleteAnsi}}},
      // Started with a standard descriptor closed, the run's files must not take its place:
      // the console's bytes would go into one of them.
      {"StandardInputClosed",
       kSettings,
       {},
       none,
       Launch{.closed_descriptor = 0},
       Needs::kPosix,
       0,
       ".\n\n",
       {},
       {{"KESTRUM.BBS", Left::kCompleteText}, {"KESTRUM.SCR", Left::kCompleteAnsi}}},
      {"StandardOutputClosed",
       kSettings,
       {},
       // More dots than the console holds back, so that some are written during the run.
       [](const ScratchDirectory& d) { d.write("ACTIVITY.1", many_calls(70000)); },
       Launch{.closed_descriptor = 1},
       Needs::kPosix,
       0,
       "",
       {},
       {{"KESTRUM.BBS", Left::kCompleteText}, {"KESTRUM.SCR", Left::kCompleteAnsi}}},
      {"StandardErrorClosedOnAFailure",
       settings("ACTIVITY.1", "/dev/full", "KESTRUM.SCR"),
       {},
       none,
       Launch{.closed_descriptor = 2},
       Needs::kPosix,
       5,
       ".\n\n" + text_full + "\n",
       {text_full},
       {{"KESTRUM.BBS", Left::kUntouched}, {"KESTRUM.SCR", Left::kCompleteAnsi}}},
      // Bulletins larger than the limit fail to be written, and the run says so.
      {"FileSizeLimitIsAFailedWriteNotAKill",
       kSettings,
       {},
       none,
       Launch{Output::kCaptured, 1000},
       Needs::kPosix,
       5,
       ".\n\nCannot write TEXT bulletin file : KESTRUM.BBS\n"
       "Cannot write ANSI bulletin file : KESTRUM.SCR\n",
       {"Cannot write TEXT bulletin file : KESTRUM.BBS",
        "Cannot write ANSI bulletin file : KESTRUM.SCR"},
       {}},
      // A record that does not fit is taken back whole: the error log never ends in half of
      // one, and the console still tells.
      {"RecordThatDoesNotFitIsTakenBack",
       kSettings,
       {"MISSING.CFG"},
       none,
       Launch{Output::kCaptured, kEarlierRecord.size() + 20},
       Needs::kPosix,
       2,
       "Cannot find parameter file : MISSING.CFG\n",
       {},
       {{"KESTRUM.BBS", Left::kUntouched}, {"KESTRUM.SCR", Left::kUntouched}}},
  };
}

class DiskFailureTest : public ::testing::TestWithParam<DiskCase> {};

// Writes the usual files, lets the case spoil them, notes their bytes, runs the executable once
// and compares. The checks that hold for any run come first, then the states the case lists for
// single files.
TEST_P(DiskFailureTest, EndsAsTheRulesSay) {
  const DiskCase& c = GetParam();
  // Both POSIX kinds of case are skipped elsewhere; whether permissions bind the current user is
  // settled further down.
  if (c.needs != Needs::kAnywhere && !testing::platform_rules().posix_files) {
    GTEST_SKIP() << "a POSIX system only";
  }
  // A copy, because a run as nobody changes the user and the program path, while the parameter is
  // const.
  Launch how = c.how;
  ScratchDirectory d;
  d.write("KESTRUM.CFG", c.parameters);
  d.write("ACTIVITY.1", kLog);
  d.write("KESTRUM.ERR", kEarlierRecord);
  d.write("KESTRUM.BBS", kOldText);
  d.write("KESTRUM.SCR", kOldAnsi);
  // This must follow the writes: a hard link needs the log to exist, and permissions set earlier
  // could keep the files from being written.
  c.setup(d);
  // Permissions do not bind root: run such a case as nobody, who may use every file the case
  // left alone and none that it took the permission away from.
  if (c.needs == Needs::kPosixPermissions && testing::running_as_root()) {
    how.unprivileged = true;
    // A copy beside the files, in case nobody may not enter the build tree.
    how.program = (d.path() / "kestrum-as-nobody").string();
    // The loop below adds only reading and writing for others. The right to execute the copy has
    // to come from the mode that copy_file carries over.
    fs::copy_file(KESTRUM_EXE, how.program);
    // Nobody must be able to enter the directory and create files in it, such as a bulletin that
    // is not there yet.
    fs::permissions(d.path(), fs::perms::all, fs::perm_options::add);
    for (const fs::directory_entry& entry : fs::directory_iterator(d.path())) {
      // A file without the owner's write bit is one the setup has locked, so it is passed over.
      // Opening it to others would undo the very fault the case is about.
      if ((entry.status().permissions() & fs::perms::owner_write) != fs::perms::none) {
        fs::permissions(entry.path(), fs::perms::others_read | fs::perms::others_write,
                        fs::perm_options::add);
      }
    }
  }
  // What a file holds, read even where the case has taken the permission away; nothing when
  // it is no regular file.
  auto read_if_file = [&d](const char* name) {
    fs::path path = d.path() / name;
    if (!fs::is_regular_file(path)) return std::string();
    // The old mode is put back before returning. Otherwise the first reading, which comes before
    // the run, would leave an unreadable file readable for the program.
    fs::perms mode = fs::status(path).permissions();
    fs::permissions(path, fs::perms::owner_read, fs::perm_options::add);
    std::string bytes = d.read(name);
    fs::permissions(path, mode);
    return bytes;
  };
  const std::string parameters = read_if_file("KESTRUM.CFG");
  // One case removes the log and gives its name to a bulletin. There is then no log to keep
  // unchanged, and the case's own list says what the name must hold.
  const bool had_log = fs::is_regular_file(d.path() / "ACTIVITY.1");
  const std::string log = read_if_file("ACTIVITY.1");
  const std::string error_log = read_if_file("KESTRUM.ERR");

  // The day is read on both sides of the run, since midnight may pass in between; a new record may
  // carry either date.
  std::string date_before = dmy_today();
  testing::ProgramResult result = testing::run_program(d, c.args, how);
  std::string date_after = dmy_today();

  EXPECT_EQ(result.status, c.status);
  // With standard output closed nothing can be captured, though the launch still has its usual
  // output setting, so both have to be asked.
  const bool captured = how.output == Output::kCaptured && how.closed_descriptor != 1;
  if (captured) {
    EXPECT_EQ(result.console, run_invariants::banner_lines() + c.console);
  }
  // These checks answer with an empty string when the rule holds, so a failing comparison prints
  // the text they returned.
  EXPECT_EQ(
      run_invariants::unchanged("the parameter file", parameters, read_if_file("KESTRUM.CFG")), "");
  if (had_log) {
    EXPECT_EQ(run_invariants::unchanged("the activity log", log, read_if_file("ACTIVITY.1")), "");
  }
  std::vector<std::string> told;
  // Besides checking the growth, this call collects the message lines of the new records in told,
  // which the next checks use.
  EXPECT_EQ(run_invariants::error_log_growth(error_log, read_if_file("KESTRUM.ERR"),
                                             {date_before, date_after}, told),
            "");
  EXPECT_EQ(told, c.told);
  // A failure whose record found no room has no record for the console to match.
  const bool recorded = !told.empty() || result.status == 0 || result.status == 4;
  // Status 0 needs no record, and status 4 means the error log could not be opened, so both are
  // compared even with nothing told. Status 2 with an empty list, the record that was taken back,
  // is left out.
  if (captured && recorded) {
    EXPECT_EQ(run_invariants::console_tells(result.console, result.status, told), "");
  }
  for (const auto& [name, left] : c.files) {
    bool exists = fs::exists(d.path() / name);
    // The cases that name NO/SUCH expect this for NO: the run must not create missing directories.
    if (left == Left::kAbsent) {
      EXPECT_FALSE(exists) << name;
      continue;
    }
    // Leaves the test when the file is missing, as there would be no bytes to read for the
    // comparisons below.
    ASSERT_TRUE(exists) << name;
    std::string bytes = d.read(name);
    switch (left) {
      case Left::kUntouched:
        // Any name but the two bulletins is compared with kLog, which fits the hard link. A new
        // case that lists another untouched file needs a branch of its own here.
        EXPECT_EQ(bytes, name == "KESTRUM.BBS"   ? kOldText
                         : name == "KESTRUM.SCR" ? kOldAnsi
                                                 : kLog)
            << name;
        break;
      case Left::kEmpty:
        EXPECT_EQ(bytes, "") << name;
        break;
      case Left::kCompleteText:
        EXPECT_EQ(run_invariants::complete_text(bytes), "") << name;
        break;
      case Left::kCompleteAnsi:
        EXPECT_EQ(run_invariants::complete_ansi(bytes), "") << name;
        break;
      // Already dealt with above; the label keeps the switch complete, so a compiler can warn
      // about an enumerator added later.
      case Left::kAbsent:
        break;
    }
  }
}

// GoogleTest puts this into the test's name, so the names in the table must be unique and made of
// letters, digits and underscores.
std::string case_name(const ::testing::TestParamInfo<DiskCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Table, DiskFailureTest, ::testing::ValuesIn(disk_cases()), case_name);

// The real disk under a scratch directory, where the close(2) of one file fails: its
// descriptor is gone by then, so the kernel refuses the close as it may refuse one on a full
// quota or a network share.
class CloseFailingDisk : public FileSystem {
 public:
  // The slash is added once here, so each method can put the prefix straight before the run's
  // relative file name. The failing name is kept without it, as the run spells it.
  CloseFailingDisk(const ScratchDirectory& directory, std::string failing)
      : directory_(directory.path().string() + "/"), failing_(std::move(failing)) {}

  std::unique_ptr<ByteSource> open_for_reading(const std::string& path) override {
    return disk_.open_for_reading(directory_ + path);
  }
  std::unique_ptr<ByteSink> open_for_writing(const std::string& path) override {
    // Compared before the prefix is added. Other files, and the failing one when it is opened for
    // anything but writing, go to the disk unchanged.
    if (path != failing_) return disk_.open_for_writing(directory_ + path);
    // The run opens one file at a time: the file takes the lowest free descriptor.
    const int fd = testing::lowest_free_descriptor();
    std::unique_ptr<ByteSink> sink = disk_.open_for_writing(directory_ + path);
    // Confirms that the predicted descriptor is in use after the open. If it were not, the sink
    // would later close the wrong one, or none, and the test would prove nothing.
    if (!sink || !testing::descriptor_open(fd)) throw std::runtime_error("no descriptor to take");
    return std::make_unique<LosingSink>(std::move(sink), fd);
  }
  std::unique_ptr<ByteSink> open_for_appending(const std::string& path) override {
    return disk_.open_for_appending(directory_ + path);
  }
  std::optional<FileId> identify(const std::string& path) override {
    return disk_.identify(directory_ + path);
  }
  PathFacts examine(const std::string& path) override { return disk_.examine(directory_ + path); }
  bool rename_over(const std::string& from, const std::string& to) override {
    return disk_.rename_over(directory_ + from, directory_ + to);
  }
  bool remove_file(const std::string& path) override {
    return disk_.remove_file(directory_ + path);
  }
  std::unique_ptr<ByteSink> create_new(const std::string& path) override {
    return disk_.create_new(directory_ + path);
  }
  std::error_code open_failure() const override { return disk_.open_failure(); }

 private:
  // Passes the writes through, so the bytes do reach the disk and just the close fails.
  class LosingSink : public ByteSink {
   public:
    LosingSink(std::unique_ptr<ByteSink> sink, int fd) : sink_(std::move(sink)), fd_(fd) {}
    bool write_bytes(const char* data, std::size_t size) override {
      return sink_->write_bytes(data, size);
    }
    bool close() override {
      // The order makes the fault: the descriptor goes first, so the close in the wrapped sink is
      // refused as a bad descriptor. The other way round that close would succeed.
      testing::close_descriptor(fd_);
      return sink_->close();
    }
    // Hands on the wrapped sink's own error, which is how the system's reason gets to the console
    // line checked in the test.
    std::error_code failure() const override { return sink_->failure(); }

   private:
    std::unique_ptr<ByteSink> sink_;
    // A bare number: the descriptor belongs to the wrapped sink, which is unaware that it is
    // closed here.
    int fd_;
  };

  DiskFileSystem disk_;
  std::string directory_;
  std::string failing_;
};

// Runs the same board twice, in memory with the fault switched on and on disk with a close that
// really fails, and expects the same outcome. This ties the fault used in memory to what a real
// disk does.
TEST(RealDiskTest, AFailedCloseIsReportedAsTheInMemoryCloseFaultIs) {
  if (!testing::platform_rules().posix_files) GTEST_SKIP() << "a POSIX system only";
  // A fixed date instead of today's, so the record's date line is known to be 22-12-26 whenever
  // the test runs.
  const CalendarDate date{2026, 12, 22, 2};
  const char* argv[] = {"kestrum"};
  struct Outcome {
    int status;
    std::string console, errors, error_log;
  };
  // Takes the base class, so both file systems go through the same call. The error log is left to
  // the caller, because each keeps it in a different place.
  auto run_on = [&](FileSystem& files) {
    MemorySink out;
    MemorySink errors;
    Outcome outcome;
    {
      // Ordinary output and the system's reason go to separate sinks here, and both are read after
      // the console is gone.
      Console console(out, errors, false);
      outcome.status = run_kestrum(1, argv, date, files, console);
    }
    outcome.console = out.bytes();
    outcome.errors = errors.bytes();
    return outcome;
  };
  for (const char* failing : {"KESTRUM.BBS", "KESTRUM.SCR"}) {
    MemoryFileSystem memory;
    memory.files["KESTRUM.CFG"].bytes = kSettings;
    memory.files["ACTIVITY.1"].bytes = kLog;
    // The entry is made before the run so that the flag is in place when the run opens that
    // bulletin.
    memory.files[failing].close_fails = true;
    Outcome in_memory = run_on(memory);
    in_memory.error_log = memory.bytes("KESTRUM.ERR");

    ScratchDirectory d;
    d.write("KESTRUM.CFG", kSettings);
    d.write("ACTIVITY.1", kLog);
    CloseFailingDisk disk(d, failing);
    Outcome on_disk = run_on(disk);
    on_disk.error_log = d.read("KESTRUM.ERR");

    const bool text = std::string(failing) == "KESTRUM.BBS";
    // The status is stated as well as compared, since two runs that were wrong in the same way
    // would still agree.
    EXPECT_EQ(on_disk.status, text ? 5 : 6) << failing;
    EXPECT_EQ(on_disk.status, in_memory.status) << failing;
    EXPECT_EQ(on_disk.console, in_memory.console) << failing;
    EXPECT_EQ(on_disk.error_log, in_memory.error_log) << failing;
    EXPECT_EQ(on_disk.error_log, std::string("22-12-26\r\nCannot write ") +
                                     (text ? "TEXT" : "ANSI") + " bulletin file : " + failing +
                                     "\r\n");
    // The reason is checked for the disk run alone. Its wording belongs to the platform, so it is
    // taken from the error code and not spelt out.
    EXPECT_EQ(on_disk.errors, std::string("kestrum: ") + failing + ": " +
                                  std::make_error_code(std::errc::bad_file_descriptor).message() +
                                  "; 'kestrum --check' tells more\n");
    // Every byte was written before the close: the bulletins are those of the run in memory.
    EXPECT_EQ(d.read("KESTRUM.BBS"), memory.bytes("KESTRUM.BBS")) << failing;
    EXPECT_EQ(d.read("KESTRUM.SCR"), memory.bytes("KESTRUM.SCR")) << failing;
  }
}

}  // namespace
}  // namespace kestrum
