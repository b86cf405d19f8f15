// `--check` against a run on the real disk: boards of symbolic links (to something or to
// nothing), hard links, FIFOs, sockets, devices, folders and endless files. On every board
// the check names the status the run then ends with (8 for a run that completes with
// findings), changes no file and ends.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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

const CalendarDate kDate{2026, 12, 22, 2};
const std::string kLog = std::string(60, '-') +
                         "\r\n07:05 ROBIN EXAMPLE       [Line 2]  12-22-26\r\n"
                         "07:20 Signed off NORMALLY   Time Logged: 15\r\n";

std::string settings(const std::string& log, const std::string& text, const std::string& ansi) {
  return "Title one\r\nTitle two\r\nN\r\n" + log + "\r\nE\r\n" + text + "\r\n" + ansi + "\r\n";
}

// Runs kestrum in-process in `folder`, with the real disk.
int run_in(const fs::path& folder, std::vector<std::string> args, std::string* console_out) {
  const fs::path was = fs::current_path();
  fs::current_path(folder);
  args.insert(args.begin(), "kestrum");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  MemorySink out;
  DiskFileSystem disk;
  int status;
  {
    Console console(out, false);
    status = run_kestrum(static_cast<int>(argv.size()), argv.data(), kDate, disk, console);
  }
  fs::current_path(was);
  if (console_out != nullptr) *console_out = out.bytes();
  return status;
}

// Every entry under `root`, links not followed: its kind, its target or its bytes.
void take_snapshot(const fs::path& root, const fs::path& folder,
                   std::map<std::string, std::string>& all) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(root).generic_string();
    const fs::file_status status = entry.symlink_status();
    if (fs::is_symlink(status)) {
      all[name] = "link " + fs::read_symlink(entry.path()).string();
    } else if (fs::is_regular_file(status)) {
      std::ifstream in(entry.path(), std::ios::binary);
      all[name] = "file " + std::to_string(fs::hard_link_count(entry.path())) + " " +
                  std::string(std::istreambuf_iterator<char>(in), {});
    } else if (fs::is_directory(status)) {
      all[name] = "folder";
      take_snapshot(root, entry.path(), all);
    } else {
      all[name] = "kind " + std::to_string(static_cast<int>(status.type()));
    }
  }
}

std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> all;
  take_snapshot(root, root, all);
  return all;
}

// Names that are one file on Windows, which looks them up without case and without trailing
// blanks and dots, and two files elsewhere: the bulletins are made anew.
TEST(CheckBoardNameTest, NamesAreComparedAsTheSystemComparesThem) {
  const bool one_file = testing::platform_rules().windows_names;
  struct Case {
    const char* text;
    const char* ansi;
    int check_status;
  };
  const Case cases[] = {
      {"NEW.BBS", "new.bbs", one_file ? kAnsiBulletinFailed : kComplete},
      {"NEW.BBS", "NEW.BBS.", one_file ? kAnsiBulletinFailed : kComplete},
      {"NEW.BBS", "./New.Bbs..", one_file ? kAnsiBulletinFailed : kComplete},
      // A finding either way: the trailing blank.
      {"NEW.BBS", "NEW.BBS ", one_file ? kAnsiBulletinFailed : kCheckFindings},
      {"new.bbs", "NEW.SCR", kComplete},
  };
  for (const Case& c : cases) {
    ScratchDirectory folder;
    std::ofstream(folder.path() / "KESTRUM.CFG", std::ios::binary)
        << settings("ACTIVITY.1", c.text, c.ansi);
    std::ofstream(folder.path() / "ACTIVITY.1", std::ios::binary) << kLog;
    const auto before = snapshot(folder.path());
    std::string report;
    EXPECT_EQ(run_in(folder.path(), {"--check"}, &report), c.check_status) << c.ansi << report;
    EXPECT_EQ(snapshot(folder.path()), before) << c.ansi;
    std::string console;
    EXPECT_EQ(run_in(folder.path(), {}, &console),
              c.check_status == kCheckFindings ? kComplete : c.check_status)
        << c.ansi << console;
  }
}

// Holds every FIFO of a board open at both ends, so that a run's open for writing finds a
// reader at once; what it writes waits in the pipe.
class FifoHolder {
 public:
  void hold(const fs::path& path) {
    const int fd = testing::hold_fifo(path);
    if (fd >= 0) fds_.push_back(fd);
  }
  ~FifoHolder() {
    for (int fd : fds_) testing::close_descriptor(fd);
  }

 private:
  std::vector<int> fds_;
};

// One board of the table: what lies in the folder, the parameter file, and the status the
// check gives, written out from the rules.
struct Board {
  const char* name;
  std::function<void(const fs::path&)> make;
  std::vector<std::string> args;  // after the options
  int check_status;
  friend void PrintTo(const Board& b, std::ostream* os) { *os << b.name; }
};

std::vector<Board> boards() {
  auto write = [](const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  };
  auto board = [write](const fs::path& dir, const std::string& parameters) {
    write(dir / "KESTRUM.CFG", parameters);
    write(dir / "ACTIVITY.1", kLog);
  };
  const std::string plain = settings("ACTIVITY.1", "KESTRUM.BBS", "KESTRUM.SCR");
  return {
      {"SymlinkedLogAndBulletins",
       [=](const fs::path& d) {
         board(d, settings("LOG", "TXT", "ANS"));
         fs::create_directory(d / "pub");
         fs::create_symlink("ACTIVITY.1", d / "LOG");
         fs::create_symlink("pub/KESTRUM.BBS", d / "TXT");  // to nothing, in a folder
         write(d / "pub/KESTRUM.SCR", "old\r\n");
         fs::create_symlink("pub/KESTRUM.SCR", d / "ANS");
       },
       {},
       kComplete},
      // The open follows the link and finds no folder to make the file in.
      {"BulletinLinkIntoNoFolder",
       [=](const fs::path& d) {
         board(d, settings("ACTIVITY.1", "TXT", "KESTRUM.SCR"));
         fs::create_symlink("gone/KESTRUM.BBS", d / "TXT");
       },
       {},
       kTextBulletinFailed},
      {"ErrorLogLinkIntoNoFolder",
       [=](const fs::path& d) {
         board(d, plain);
         fs::create_symlink("gone/KESTRUM.ERR", d / "KESTRUM.ERR");
       },
       {},
       kErrorLogFailed},
      // Both bulletins end up as one file: the first makes it through the link.
      {"AnsiBulletinIsWhereTheTextLinkPoints",
       [=](const fs::path& d) {
         board(d, settings("ACTIVITY.1", "TXT", "NEW.BBS"));
         fs::create_symlink("NEW.BBS", d / "TXT");
       },
       {},
       kAnsiBulletinFailed},
      {"LogIsTheTextBulletinThroughALink",
       [=](const fs::path& d) {
         board(d, settings("LOG", "NEW.BBS", "KESTRUM.SCR"));
         fs::create_symlink("NEW.BBS", d / "LOG");
       },
       {},
       kLogFailed},
      {"HardLinkedBulletinIsTheLog",
       [=](const fs::path& d) {
         board(d, plain);
         fs::create_hard_link(d / "ACTIVITY.1", d / "KESTRUM.SCR");
       },
       {},
       kAnsiBulletinFailed},
      {"SymlinkLoopAsLog",
       [=](const fs::path& d) {
         board(d, settings("LOOP", "KESTRUM.BBS", "KESTRUM.SCR"));
         fs::create_symlink("LOOP", d / "LOOP");
       },
       {},
       kLogFailed},
      {"LinkToAFolderAsTextBulletin",
       [=](const fs::path& d) {
         board(d, settings("ACTIVITY.1", "PUB", "KESTRUM.SCR"));
         fs::create_directory(d / "pub");
         fs::create_symlink("pub", d / "PUB");
       },
       {},
       kTextBulletinFailed},
      {"SocketAsLog",
       [=](const fs::path& d) {
         board(d, settings("SOCK", "KESTRUM.BBS", "KESTRUM.SCR"));
         ASSERT_TRUE(testing::make_socket(d / "SOCK"));
       },
       {},
       kLogFailed},
      {"SocketAsAnsiBulletin",
       [=](const fs::path& d) {
         board(d, settings("ACTIVITY.1", "KESTRUM.BBS", "SOCK"));
         ASSERT_TRUE(testing::make_socket(d / "SOCK"));
       },
       {},
       kAnsiBulletinFailed},
      {"SocketAsParameterFile",
       [=](const fs::path& d) { ASSERT_TRUE(testing::make_socket(d / "SOCK")); },
       {"SOCK"},
       kParameterFileNotFound},
      // Something reads the FIFO: the bulletin goes into it, with a finding.
      {"FifoAsTextBulletin",
       [=](const fs::path& d) {
         board(d, settings("ACTIVITY.1", "FIFO", "KESTRUM.SCR"));
         ASSERT_TRUE(testing::make_fifo(d / "FIFO"));
       },
       {},
       kCheckFindings},
      {"DevicesAsBulletinsAndErrorLog",
       [=](const fs::path& d) {
         board(d, settings("ACTIVITY.1", "/dev/null", "NULL"));
         fs::create_symlink("/dev/null", d / "NULL");
         fs::create_symlink("/dev/null", d / "KESTRUM.ERR");
       },
       {},
       kComplete},
      // An endless parameter file: seven reads of NULs, every setting empty.
      {"EndlessParameterFile",
       [=](const fs::path& d) { write(d / "ACTIVITY.1", kLog); },
       {"/dev/zero"},
       kCheckFindings},
      {"EndlessParameterFileThroughALink",
       [=](const fs::path& d) {
         write(d / "ACTIVITY.1", kLog);
         fs::create_symlink("/dev/zero", d / "Z");
       },
       {"Z"},
       kCheckFindings},
      // The run makes the error log first, and then reads it: empty.
      {"ErrorLogAsParameterFile", [](const fs::path&) {}, {"KESTRUM.ERR"}, kParameterLineMissing},
      {"ExistingErrorLogAsParameterFile",
       [=](const fs::path& d) {
         write(d / "ACTIVITY.1", kLog);
         write(d / "KESTRUM.ERR", plain);
       },
       {"KESTRUM.ERR"},
       kCheckFindings},
      {"LinkToTheErrorLogAsParameterFile",
       [=](const fs::path& d) { fs::create_symlink("KESTRUM.ERR", d / "CFG"); },
       {"CFG"},
       kParameterLineMissing},
      {"DanglingLinkAsParameterFile",
       [=](const fs::path& d) { fs::create_symlink("NOWHERE", d / "CFG"); },
       {"CFG"},
       kParameterFileNotFound},
      {"FolderAsLog",
       [=](const fs::path& d) {
         board(d, settings("LOGS", "KESTRUM.BBS", "KESTRUM.SCR"));
         fs::create_directory(d / "LOGS");
       },
       {},
       kLogFailed},
      {"DeviceAsLog",
       [=](const fs::path& d) { board(d, settings("/dev/null", "KESTRUM.BBS", "KESTRUM.SCR")); },
       {},
       kComplete},
      // A hide file is a regular file, refused unopened otherwise, so that no FIFO keeps the
      // run or the check waiting; no later file of the run may be it.
      {"HideFileIsAFifoWithNoWriter",
       [=](const fs::path& d) {
         board(d, plain);
         ASSERT_TRUE(testing::make_fifo(d / "H"));
       },
       {"--hide-file", "H"},
       kBadCommandLine},
      {"HideFileIsAFolder",
       [=](const fs::path& d) {
         board(d, plain);
         fs::create_directory(d / "H");
       },
       {"--hide-file", "H"},
       kBadCommandLine},
      {"HideFileIsALinkToADevice",
       [=](const fs::path& d) {
         board(d, plain);
         fs::create_symlink("/dev/zero", d / "H");
       },
       {"--hide-file", "H"},
       kBadCommandLine},
      {"HideFileIsTheTextBulletinByAnotherSpelling",
       [=](const fs::path& d) {
         board(d, plain);
         write(d / "KESTRUM.BBS", "TAVO MERK\r\n");
       },
       {"--hide-file", "./KESTRUM.BBS"},
       kTextBulletinFailed},
      {"HideFileIsTheErrorLogThroughALink",
       [=](const fs::path& d) {
         board(d, plain);
         write(d / "KESTRUM.ERR", "");
         fs::create_symlink("KESTRUM.ERR", d / "H");
       },
       {"--hide-file", "H"},
       kErrorLogFailed},
      // The JSON file: a regular file or a new name, and none of the run's other files.
      {"JsonIsAFifo",
       [=](const fs::path& d) {
         board(d, plain);
         ASSERT_TRUE(testing::make_fifo(d / "day.json"));
       },
       {"--json", "day.json"},
       kJsonFailed},
      {"JsonIsAFolder",
       [=](const fs::path& d) {
         board(d, plain);
         fs::create_directory(d / "day.json");
       },
       {"--json", "day.json"},
       kJsonFailed},
      {"JsonIsALinkToADevice",
       [=](const fs::path& d) {
         board(d, plain);
         fs::create_symlink("/dev/null", d / "day.json");
       },
       {"--json", "day.json"},
       kJsonFailed},
      {"JsonIsASocket",
       [=](const fs::path& d) {
         board(d, plain);
         ASSERT_TRUE(testing::make_socket(d / "day.json"));
       },
       {"--json", "day.json"},
       kJsonFailed},
      {"JsonIsTheHideFileByAnotherSpelling",
       [=](const fs::path& d) {
         board(d, plain);
         write(d / "H.TXT", "TAVO MERK\r\n");
       },
       {"--hide-file", "H.TXT", "--json", "./H.TXT"},
       kJsonFailed},
      {"JsonIsTheLogThroughAHardLink",
       [=](const fs::path& d) {
         board(d, plain);
         fs::create_hard_link(d / "ACTIVITY.1", d / "day.json");
       },
       {"--json", "day.json"},
       kJsonFailed},
      {"JsonIsTheTextBulletinYetToBeMade",
       [=](const fs::path& d) { board(d, settings("ACTIVITY.1", "NEW.BBS", "KESTRUM.SCR")); },
       {"--json", "./NEW.BBS"},
       kJsonFailed},
      {"JsonIsTheErrorLogYetToBeMade",
       [=](const fs::path& d) { board(d, plain); },
       {"--json", "KESTRUM.ERR"},
       kJsonFailed},
      {"JsonInAMissingFolder",
       [=](const fs::path& d) { board(d, plain); },
       {"--json", "gone/day.json"},
       kJsonFailed},
      {"JsonInAFolderThatIsAFile",
       [=](const fs::path& d) {
         board(d, plain);
         write(d / "pub", "");
       },
       {"--json", "pub/day.json"},
       kJsonFailed},
      // The link is replaced by the file; what it pointed to is not written.
      {"JsonIsALinkToNothing",
       [=](const fs::path& d) {
         board(d, plain);
         fs::create_symlink("gone/day.json", d / "day.json");
       },
       {"--json", "day.json"},
       kComplete},
  };
}

class CheckBoardTest : public ::testing::TestWithParam<Board> {};

// Links, FIFOs, sockets and devices: boards of a POSIX system.
TEST_P(CheckBoardTest, TheCheckForetellsTheRun) {
  if (!testing::platform_rules().posix_files) GTEST_SKIP() << "a POSIX system only";
  const Board& b = GetParam();
  ScratchDirectory folder;
  b.make(folder.path());
  FifoHolder fifos;
  for (const auto& [name, kind] : snapshot(folder.path())) {
    if (kind == "kind " + std::to_string(static_cast<int>(fs::file_type::fifo))) {
      fifos.hold(folder.path() / name);
    }
  }
  const auto before = snapshot(folder.path());
  std::vector<std::string> check_args = {"--check"};
  check_args.insert(check_args.end(), b.args.begin(), b.args.end());
  std::string report;
  EXPECT_EQ(run_in(folder.path(), check_args, &report), b.check_status) << report;
  EXPECT_EQ(snapshot(folder.path()), before);
  std::string console;
  EXPECT_EQ(run_in(folder.path(), b.args, &console),
            b.check_status == kCheckFindings ? kComplete : b.check_status)
      << console << "\nthe check said:\n"
      << report;
}

INSTANTIATE_TEST_SUITE_P(Table, CheckBoardTest, ::testing::ValuesIn(boards()),
                         [](const ::testing::TestParamInfo<Board>& param) {
                           return std::string(param.param.name);
                         });

// A FIFO as the log: the run reads what a writer puts into it; the check cannot read it without
// taking it, and says what a run does.
TEST(CheckBoardFifoTest, AFifoLogIsReadAsItsWriterWritesIt) {
  if (!testing::platform_rules().posix_files) GTEST_SKIP() << "a POSIX system only";
  ScratchDirectory folder;
  std::ofstream(folder.path() / "KESTRUM.CFG", std::ios::binary)
      << settings("FIFO", "KESTRUM.BBS", "KESTRUM.SCR");
  const fs::path fifo = folder.path() / "FIFO";
  ASSERT_TRUE(testing::make_fifo(fifo));
  std::string report;
  EXPECT_EQ(run_in(folder.path(), {"--check"}, &report), kCheckFindings);
  EXPECT_NE(report.find("a FIFO"), std::string::npos) << report;
  std::thread writer([&fifo] { std::ofstream(fifo, std::ios::binary) << kLog; });
  EXPECT_EQ(run_in(folder.path(), {}, nullptr), kComplete);
  writer.join();
  std::ifstream text(folder.path() / "KESTRUM.BBS", std::ios::binary);
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(text), {}).find("ROBIN EXAMPLE"),
            std::string::npos);
}

// What a run of a board with a JSON file leaves, apart from the files it writes: everything
// planted beside them must be as it was.
std::map<std::string, std::string> without_written(std::map<std::string, std::string> all) {
  for (const char* written : {"KESTRUM.BBS", "KESTRUM.SCR", "KESTRUM.ERR", "day.json"}) {
    all.erase(written);
  }
  return all;
}

std::map<std::string, std::string> planted_part(const fs::path& root) {
  return without_written(snapshot(root));
}

// Whatever is planted at the names a run derives for its temporary file (the JSON file's
// name, the process number, a count): a link to another file, a hard link to it, a link to a
// device or to nothing, a FIFO, a folder. The run writes none of them, never waits, and ends
// 0 with the JSON file in place, a regular file; the check says 0 first and changes nothing.
TEST(CheckBoardPlantedTest, NothingPlantedAtADerivedNameIsWrittenOrWaitedFor) {
  enum Plant { kSymlink, kHardLink, kDeviceLink, kLinkToNothing, kFifo, kFolder, kPlants };
  if (!testing::platform_rules().posix_files) GTEST_SKIP() << "a POSIX system only";
  const std::string stem = "day.json." + std::to_string(testing::process_number()) + ".";
  for (int first = 0; first < kPlants; ++first) {
    for (int count : {1, 3}) {
      ScratchDirectory folder;
      const fs::path& d = folder.path();
      std::ofstream(d / "KESTRUM.CFG", std::ios::binary)
          << settings("ACTIVITY.1", "KESTRUM.BBS", "KESTRUM.SCR");
      std::ofstream(d / "ACTIVITY.1", std::ios::binary) << kLog;
      std::ofstream(d / "VICTIM", std::ios::binary) << "the victim's bytes";
      // The fixed name of earlier versions, which a run no longer takes.
      fs::create_symlink("VICTIM", d / "day.json.tmp");
      for (int i = 0; i < count; ++i) {
        const fs::path at = d / (stem + std::to_string(i) + ".tmp");
        switch ((first + i) % kPlants) {
          case kSymlink:
            fs::create_symlink("VICTIM", at);
            break;
          case kHardLink:
            fs::create_hard_link(d / "VICTIM", at);
            break;
          case kDeviceLink:
            fs::create_symlink("/dev/null", at);
            break;
          case kLinkToNothing:
            fs::create_symlink("NEW", at);
            break;
          case kFifo:
            ASSERT_TRUE(testing::make_fifo(at));
            break;
          default:
            fs::create_directory(at);
            break;
        }
      }
      const auto before = snapshot(d);
      std::string report;
      EXPECT_EQ(run_in(d, {"--check", "--json", "day.json"}, &report), kComplete) << report;
      EXPECT_EQ(snapshot(d), before);
      std::string console;
      EXPECT_EQ(run_in(d, {"--json", "day.json"}, &console), kComplete) << first << console;
      EXPECT_EQ(planted_part(d), without_written(before)) << first;
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(d / "day.json"))) << first;
      std::ifstream json(d / "day.json", std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(json), {}).substr(0, 16),
                "{\n  \"version\": 1")
          << first;
      EXPECT_FALSE(fs::exists(fs::symlink_status(d / "NEW"))) << first;
    }
  }
}

// Device nodes of the test's own, never the machine's: one made in the scratch folder, and
// /dev/null and /dev/full themselves inside a private mount namespace whose /dev is a fresh
// tmpfs. A device at the JSON file's name is refused with status 10, by the check first, and
// is still that device afterwards.
TEST(CheckBoardDeviceTest, ADeviceAtTheJsonNameIsRefusedAndStaysADevice) {
  ScratchDirectory folder;
  const fs::path& d = folder.path();
  if (!testing::make_null_device(d / "NULL")) {
    GTEST_SKIP() << "device nodes are made only by root on a POSIX system: run the suite as "
                    "root to test them";
  }
  std::ofstream(d / "KESTRUM.CFG", std::ios::binary)
      << settings("ACTIVITY.1", "KESTRUM.BBS", "KESTRUM.SCR");
  std::ofstream(d / "ACTIVITY.1", std::ios::binary) << kLog;
  EXPECT_EQ(run_in(d, {"--check", "--json", "NULL"}, nullptr), kJsonFailed);
  EXPECT_EQ(run_in(d, {"--json", "NULL"}, nullptr), kJsonFailed);
  EXPECT_TRUE(fs::is_character_file(fs::symlink_status(d / "NULL")));

  const int failures = testing::in_private_devices([&d] {
    int failed = 0;
    // /dev/stdout is a link to the run's own standard output, here a file of the test's.
    std::ofstream(d / "OUT", std::ios::binary) << "standard output";
    std::error_code ignored;
    fs::create_symlink(d / "OUT", "/dev/stdout", ignored);
    for (const char* device : {"/dev/null", "/dev/full"}) {
      if (run_in(d, {"--check", "--json", device}, nullptr) != kJsonFailed) ++failed;
      if (run_in(d, {"--json", device}, nullptr) != kJsonFailed) ++failed;
      if (!fs::is_character_file(fs::symlink_status(device))) ++failed;
    }
    // A regular file through the link: written over as a JSON file, the link replaced, the
    // file it named as it was.
    if (run_in(d, {"--json", "/dev/stdout"}, nullptr) != kComplete) ++failed;
    std::ifstream out(d / "OUT", std::ios::binary);
    if (std::string(std::istreambuf_iterator<char>(out), {}) != "standard output") ++failed;
    return failed;
  });
  if (failures < 0) {
    GTEST_SKIP() << "no private mount namespace here (a container without CAP_SYS_ADMIN): "
                    "/dev/null itself was not tried";
  }
  EXPECT_EQ(failures, 0) << "runs that did not refuse a device, or replaced it";
}

// A working folder that was removed under the shell that runs the board: no error log can be
// made in it, and the check says 4 as the run does.
TEST(CheckBoardRemovedFolderTest, TheCheckAndTheRunAgreeInARemovedWorkingFolder) {
  if (!testing::platform_rules().posix_files) GTEST_SKIP() << "a folder in use is never removed";
  ScratchDirectory folder;
  const fs::path gone = folder.path() / "gone";
  fs::create_directory(gone);
  std::ofstream(gone / "KESTRUM.CFG", std::ios::binary)
      << settings("ACTIVITY.1", "KESTRUM.BBS", "KESTRUM.SCR");
  const fs::path was = fs::current_path();
  fs::current_path(gone);
  fs::remove_all(gone);
  int statuses[2];
  for (int i = 0; i < 2; ++i) {
    const char* argv[] = {"kestrum", i == 0 ? "--check" : "--quiet"};
    MemorySink out;
    DiskFileSystem disk;
    Console console(out, false);
    statuses[i] = run_kestrum(2, argv, kDate, disk, console);
  }
  fs::current_path(was);
  EXPECT_EQ(statuses[0], kErrorLogFailed);
  EXPECT_EQ(statuses[1], kErrorLogFailed);
}

// Random boards: every kind of path, and links to each, in every role.
// Compares the check with the run on `boards` random boards; with `command_line_files` each
// board also gets, most of the time, a hide file and a JSON file of every kind: a list of
// names (with a byte order mark now and then), any of the board's own files by another
// spelling, a link, a FIFO, a folder, a name in a missing or read-only folder, and whatever
// lies at the first name the run derives for its temporary file. Gives how many boards were
// compared (those a run would wait on forever are left to the fixed cases).
int compare_random_boards(std::uint64_t boards, bool command_line_files) {
  std::vector<std::string> names = {"KESTRUM.CFG", "KESTRUM.ERR", "ACTIVITY.1",
                                    "KESTRUM.BBS", "KESTRUM.SCR", "A",
                                    "B",           "sub/C",       "none/D"};
  const std::string temporary = "day.json." + std::to_string(testing::process_number()) + ".0.tmp";
  if (command_line_files) names.insert(names.end(), {"H", "day.json", temporary, "ro/day.json"});
  enum Kind {
    kNothing,
    kSettings,
    kALog,
    kFolder,
    kFifo,
    kSocket,
    kLink,
    kHardLink,
    kDevice,
    kKinds
  };
  const char* const devices[] = {"/dev/null", "/dev/zero"};
  int compared = 0;
  for (std::uint64_t seed = 1; seed <= boards; ++seed) {
    testing::Picks pick(seed, command_line_files ? 23 : 19);
    ScratchDirectory folder;
    const fs::path& d = folder.path();
    fs::create_directory(d / "sub");
    if (command_line_files) fs::create_directory(d / "ro");
    auto any_name = [&] { return names[pick.below(names.size())]; };
    auto path_setting = [&] {
      switch (pick.below(4)) {
        case 0:
          return std::string();
        case 1:
          return "./" + any_name();
        default:
          return any_name();
      }
    };
    auto parameters = [&] {
      std::string file = "T1\r\nT2\r\nN\r\n" + path_setting() + "\r\nE\r\n" + path_setting() +
                         "\r\n" + path_setting() + "\r\n";
      // Now and then a line short.
      if (pick.below(8) == 0) file.resize(file.rfind("\r\n", file.size() - 3) + 2);
      return file;
    };
    for (const std::string& name : names) {
      const fs::path path = d / name;
      // Half the time each name is what a board usually has there.
      int kind = static_cast<int>(pick.below(kKinds));
      if (pick.below(2) == 0) {
        kind = name == "KESTRUM.CFG"   ? kSettings
               : name == "ACTIVITY.1"  ? kALog
               : name == "KESTRUM.ERR" ? kNothing
                                       : static_cast<int>(pick.below(2)) * kSettings;
      }
      switch (kind) {
        case kNothing:
          break;
        case kSettings:
          std::ofstream(path, std::ios::binary) << parameters();
          break;
        case kALog:
          std::ofstream(path, std::ios::binary) << kLog;
          break;
        case kFolder:
          fs::create_directories(path);
          break;
        case kFifo:
          testing::make_fifo(path);
          break;
        case kSocket:
          testing::make_socket(path);
          break;
        case kLink: {
          const std::string target = any_name();
          std::error_code ignored;
          fs::create_symlink(name.find('/') != std::string::npos ? "../" + target : target, path,
                             ignored);
          break;
        }
        case kHardLink: {
          std::error_code ignored;
          fs::create_hard_link(d / any_name(), path, ignored);
          break;
        }
        default: {
          std::error_code ignored;
          fs::create_symlink(devices[pick.below(2)], path, ignored);
          break;
        }
      }
    }
    std::vector<std::string> args;
    if (pick.below(3) == 0) args.push_back(any_name());
    std::string json;
    if (command_line_files) {
      if (pick.below(3) == 0) {
        std::error_code ignored;
        fs::remove_all(d / "H", ignored);
        std::ofstream(d / "H", std::ios::binary) << (pick.below(2) == 0 ? "\xEF\xBB\xBF" : "")
                                                 << "TAVO MERK\r\n# a test account\r\nTEST\r\n";
      }
      const std::string hide_files[] = {"H", "./H", "none/H", any_name()};
      if (pick.below(4) != 0) args.insert(args.end(), {"--hide-file", hide_files[pick.below(4)]});
      const std::string json_files[] = {"day.json",      "./day.json",  "sub/day.json",
                                        "none/day.json", "ro/day.json", any_name()};
      if (pick.below(4) != 0) {
        json = json_files[pick.below(6)];
        args.insert(args.end(), {"--json", json});
      }
      // Permissions bind all but root: the folder takes no new file then.
      fs::permissions(d / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    }

    // A run that reads a FIFO waits for a writer, and one that reads /dev/zero as its log
    // never ends: those boards are the fixed cases' business.
    const std::string parameter_path =
        args.empty() || args[0].substr(0, 2) == "--" ? "KESTRUM.CFG" : args[0];
    // 'w' for a FIFO, 'e' for an endless device, 'f' for anything else.
    auto what = [&](const std::string& path) {
      std::error_code error;
      const fs::file_status status = fs::status(d / path, error);
      if (error) return 'f';
      if (fs::is_fifo(status)) return 'w';
      if (fs::is_character_file(status) && !fs::equivalent(d / path, "/dev/null", error)) {
        return 'e';
      }
      return 'f';
    };
    if (what(parameter_path) == 'w') continue;
    std::string log_path = "ACTIVITY.1";
    if (what(parameter_path) == 'f') {
      std::ifstream in(d / parameter_path, std::ios::binary);
      std::string line;
      for (int i = 0; i < 4 && std::getline(in, line); ++i) {
        if (i == 3 && line.size() > 1) log_path = line.substr(0, line.size() - 1);
      }
    }
    if (what(log_path) != 'f') continue;

    FifoHolder fifos;
    for (const std::string& name : names) {
      if (fs::is_fifo(fs::symlink_status(d / name))) fifos.hold(d / name);
    }
    const auto before = snapshot(d);
    std::vector<std::string> check_args = {"--check"};
    check_args.insert(check_args.end(), args.begin(), args.end());
    std::string report;
    const int check = run_in(d, check_args, &report);
    EXPECT_EQ(snapshot(d), before) << "seed " << seed;
    std::string console;
    const int run = run_in(d, args, &console);
    EXPECT_EQ(check == kCheckFindings ? kComplete : check, run) << "seed " << seed << "\n"
                                                                << report << "\nthe run said:\n"
                                                                << console;
    // A complete run put its JSON file in place: a regular file, whatever was there.
    if (run == kComplete && !json.empty()) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(d / json))) << "seed " << seed;
      std::ifstream in(d / json, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).substr(0, 16),
                "{\n  \"version\": 1")
          << "seed " << seed;
    }
    if (command_line_files) fs::permissions(d / "ro", fs::perms::owner_all);
    ++compared;
  }
  return compared;
}

TEST(CheckBoardRandomTest, TheCheckNeverDisagreesWithTheRun) {
  if (!testing::platform_rules().posix_files) GTEST_SKIP() << "a POSIX system only";
  EXPECT_GT(compare_random_boards(400, false), 300);
}

TEST(CheckBoardRandomTest, WithJsonAndHideFilesTheCheckNeverDisagreesWithTheRun) {
  if (!testing::platform_rules().posix_files) GTEST_SKIP() << "a POSIX system only";
  EXPECT_GT(compare_random_boards(1000, true), 750);
}

}  // namespace
}  // namespace kestrum
