// `kestrum --check` run as root, as a sysop often runs it, for a board whose scheduled run is
// another user's: the check judges the board's files for the owner of the parameter file, and
// a run as that user then ends as the check said. Only root can hand files to another user,
// so these cases are skipped for any other.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace kestrum::testing {
namespace {

#if !defined(_WIN32)
namespace fs = std::filesystem;

// Present on every Debian system, in the group of the same number.
constexpr uid_t kNobody = 65534;
// A uid the system has no entry for, so its groups cannot be known.
constexpr uid_t kNameless = 54321;

const std::string kSettings =
    "Callers\r\nof the day\r\nN\r\nACTIVITY.1\r\nE\r\npub/KESTRUM.BBS\r\npub/KESTRUM.SCR\r\n";
const std::string kLog = "------------------------------------------------------------\r\n";

struct Entry {
  const char* path;  // in the board's folder, "." for the folder itself; "/" at the end: a folder
  uid_t owner;
  gid_t group;
  mode_t mode;
};

struct RootCase {
  const char* name;
  std::vector<Entry> entries;
  int check_status;
  int run_status;                   // of a run as the owner of the parameter file
  std::vector<std::string> shown;   // whole lines of the report; {board} is the board's folder
  std::vector<std::string> absent;  // texts the report must not hold
};

ProgramResult run_as(uid_t uid, const fs::path& folder, const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // The reason lines too: what the run says is the run's console here.
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    const gid_t group = uid == kNobody ? kNobody : uid;
    if (chdir(folder.c_str()) != 0 || setgroups(0, nullptr) != 0 || setgid(group) != 0 ||
        setuid(uid) != 0) {
      _exit(126);
    }
    exec_program(KESTRUM_EXE, args);
    _exit(127);
  }
  close(out[1]);
  return collect_program(child, out[0]);
}

std::string with_board(std::string text, const std::string& board) {
  for (std::size_t at; (at = text.find("{board}")) != std::string::npos;) {
    text.replace(at, 7, board);
  }
  return text;
}

TEST(CheckAsRootTest, TheBoardAsTheOwnerOfTheParameterFileFindsIt) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can hand files to another user";
  const uid_t n = kNobody;
  const std::string nobody_runs =
      " cannot be read by nobody, who owns the parameter file and so runs the scheduled job: ";
  const RootCase cases[] = {
      {"every file the owner's",
       {{".", n, n, 0755},
        {"KESTRUM.CFG", n, n, 0644},
        {"ACTIVITY.1", n, n, 0644},
        {"pub/", n, n, 0755}},
       0,
       0,
       {"Findings: none"},
       {"Notes:"}},
      {"a log only root may read",
       {{".", n, n, 0755},
        {"KESTRUM.CFG", n, n, 0644},
        {"ACTIVITY.1", 0, 0, 0600},
        {"pub/", n, n, 0755}},
       8,
       1,
       {"  the activity log ACTIVITY.1" + nobody_runs +
        "{board}/ACTIVITY.1 has owner root, group root, mode 0600; a run as nobody stops with "
        "status 1"},
       {}},
      {"a bulletin folder only root may write in",
       {{".", n, n, 0755},
        {"KESTRUM.CFG", n, n, 0644},
        {"ACTIVITY.1", n, n, 0644},
        {"pub/", 0, 0, 0755}},
       8,
       5,
       {"  the text bulletin pub/KESTRUM.BBS cannot be written by nobody, who owns the parameter "
        "file and so runs the scheduled job: {board}/pub has owner root, group root, mode 0755; "
        "a run as nobody stops with status 5",
        "  the ANSI bulletin pub/KESTRUM.SCR cannot be written by nobody, who owns the parameter "
        "file and so runs the scheduled job: {board}/pub has owner root, group root, mode 0755; "
        "a run as nobody stops with status 6"},
       {}},
      // The error log is made in the folder the run starts in.
      {"a board folder that takes no new file from the owner",
       {{".", 0, 0, 0755},
        {"KESTRUM.CFG", n, n, 0644},
        {"ACTIVITY.1", n, n, 0644},
        {"pub/", n, n, 0755}},
       8,
       4,
       {"  the error log KESTRUM.ERR cannot be written by nobody, who owns the parameter file and "
        "so runs the scheduled job: {board} has owner root, group root, mode 0755; a run as "
        "nobody stops with status 4"},
       {}},
      // The group's bits bind the group's members, though the others may read.
      {"a log whose group the owner is in, and may not read",
       {{".", n, n, 0755},
        {"KESTRUM.CFG", n, n, 0644},
        {"ACTIVITY.1", 0, n, 0604},
        {"pub/", n, n, 0755}},
       8,
       1,
       {"  the activity log ACTIVITY.1" + nobody_runs +
        "{board}/ACTIVITY.1 has owner root, group nogroup, mode 0604; a run as nobody stops with "
        "status 1"},
       {}},
      {"a parameter file of root's: whose job it is cannot be told",
       {{".", n, n, 0755},
        {"KESTRUM.CFG", 0, 0, 0644},
        {"ACTIVITY.1", 0, 0, 0600},
        {"pub/", n, n, 0755}},
       0,
       0,
       {"  the check runs as root, and the parameter file belongs to root: it cannot tell which "
        "user a scheduled run runs as; check as the job's user: sudo -u USER kestrum --check "
        "--date "
        "2026-12-22",
        "Findings: none"},
       {}},
      // Without an entry for the uid, its groups are unknown, and only the group may read.
      {"an owner the system has no name for",
       {{".", kNameless, kNameless, 0755},
        {"KESTRUM.CFG", kNameless, kNameless, 0644},
        {"ACTIVITY.1", 0, 0, 0640},
        {"pub/", kNameless, kNameless, 0755}},
       0,
       1,
       {"  the check runs as root, and cannot tell whether uid 54321, who owns the parameter "
        "file, may read the activity log ACTIVITY.1 ({board}/ACTIVITY.1 has owner root, group "
        "root, mode 0640); check as that user: sudo -u '#54321' kestrum --check --date 2026-12-22",
        "Findings: none"},
       {}},
  };
  for (const RootCase& c : cases) {
    ScratchDirectory scratch;
    const fs::path board = fs::canonical(scratch.path()) / "board";
    fs::create_directory(board);
    ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
    std::ofstream(board / "KESTRUM.CFG", std::ios::binary) << kSettings;
    std::ofstream(board / "ACTIVITY.1", std::ios::binary) << kLog;
    for (const Entry& e : c.entries) {
      std::string name = e.path;
      if (name.back() == '/') {
        name.pop_back();
        fs::create_directory(board / name);
      }
      const fs::path path = board / name;
      ASSERT_EQ(chown(path.c_str(), e.owner, e.group), 0) << c.name << ": " << name;
      ASSERT_EQ(chmod(path.c_str(), e.mode), 0) << c.name << ": " << name;
    }
    const std::vector<std::string> check = {"--check", "--date", "2026-12-22"};
    ProgramResult result = run_as(0, board, check);
    EXPECT_EQ(result.status, c.check_status) << c.name << "\n" << result.console;
    for (const std::string& line : c.shown) {
      const std::string whole = with_board(line, board.string());
      EXPECT_NE(result.console.find("\n" + whole + "\n"), std::string::npos)
          << c.name << ": no line\n"
          << whole << "\nin\n"
          << result.console;
    }
    for (const std::string& text : c.absent) {
      EXPECT_EQ(result.console.find(text), std::string::npos) << c.name << "\n" << result.console;
    }
    // A scheduled run as the owner ends as the check foretold for that user.
    struct stat info;
    ASSERT_EQ(stat((board / "KESTRUM.CFG").c_str(), &info), 0);
    if (info.st_uid == 0) continue;
    const ProgramResult as_owner = run_as(info.st_uid, board, {"--date", "2026-12-22"});
    EXPECT_EQ(as_owner.status, c.run_status) << c.name << "\n" << as_owner.console;
  }
}
#endif

}  // namespace
}  // namespace kestrum::testing
