// `kestrum --check` run as root, as a sysop often runs it, for a board whose scheduled run is
// another user's: the check judges the board's files for the owner of the parameter file, and
// a run as that user then ends as the check said. Only root can hand files to another user,
// so these cases are skipped for any other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "io/account_access.h"
#include "support/platform.h"
#include "support/program_run.h"

namespace kestrum::testing {
namespace {

namespace fs = std::filesystem;

// Present on every Debian system, in the group of the same number.
constexpr std::uint32_t kNobody = 65534;
// A uid the system has no entry for, so its groups cannot be known.
constexpr std::uint32_t kNameless = 54321;

const std::string kSettings =
    "Callers\r\nof the day\r\nN\r\nACTIVITY.1\r\nE\r\npub/KESTRUM.BBS\r\npub/KESTRUM.SCR\r\n";
const std::string kLog = "------------------------------------------------------------\r\n";

struct Entry {
  const char* path;  // in the board's folder, "." for the folder itself; "/" at the end: a folder
  std::uint32_t owner;
  std::uint32_t group;
  unsigned mode;
};

struct RootCase {
  const char* name;
  std::vector<Entry> entries;
  int check_status;
  int run_status;                      // of a run as the owner of the parameter file
  std::vector<std::string> shown;      // whole lines of the report; {board} is the board's folder
  std::vector<std::string> absent;     // texts the report must not hold
  std::vector<std::string> args = {};  // of the check and the run, besides the day
};

std::string with_board(std::string text, const std::string& board) {
  for (std::size_t at; (at = text.find("{board}")) != std::string::npos;) {
    text.replace(at, 7, board);
  }
  return text;
}

TEST(CheckAsRootTest, TheBoardAsTheOwnerOfTheParameterFileFindsIt) {
  if (!platform_rules().posix_files || !running_as_root()) {
    GTEST_SKIP() << "only root can hand files to another user, where files have owners";
  }
  const std::uint32_t n = kNobody;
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
      {"a hide file only root may read",
       {{".", n, n, 0755},
        {"KESTRUM.CFG", n, n, 0644},
        {"ACTIVITY.1", n, n, 0644},
        {"pub/", n, n, 0755},
        {"HIDE.TXT", 0, 0, 0600},
        {"MORE.TXT", n, n, 0644}},
       8,
       7,
       {"  the hide file HIDE.TXT" + nobody_runs +
        "{board}/HIDE.TXT has owner root, group root, mode 0600; a run as nobody stops with "
        "status 7"},
       {"MORE.TXT cannot"},
       // The first of two: a run reads every one.
       {"--hide-file", "HIDE.TXT", "--hide-file", "MORE.TXT"}},
      // The JSON file is put in place by a rename: its folder decides, not the file.
      {"a JSON file of the owner's in a folder only root may write in",
       {{".", n, n, 0755},
        {"KESTRUM.CFG", n, n, 0644},
        {"ACTIVITY.1", n, n, 0644},
        {"pub/", n, n, 0755},
        {"web/", 0, 0, 0755},
        {"web/day.json", n, n, 0644}},
       8,
       10,
       {"  the JSON file web/day.json cannot be written by nobody, who owns the parameter file "
        "and so runs the scheduled job: {board}/web has owner root, group root, mode 0755; a "
        "run as nobody stops with status 10"},
       {},
       {"--json", "web/day.json"}},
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
      // The command carries what decides the check's verdict: the day, hide files, JSON file.
      {"the command that checks as the job's user, with the job's options",
       {{".", n, n, 0755},
        {"KESTRUM.CFG", 0, 0, 0644},
        {"pub/", n, n, 0755},
        {"web site/", n, n, 0755},
        {"HIDE.TXT", n, n, 0644}},
       8,
       0,
       {"  the check runs as root, and the parameter file belongs to root: it cannot tell which "
        "user a scheduled run runs as; check as the job's user: sudo -u USER kestrum --check "
        "--date 2026-12-22 --hide-file HIDE.TXT --json 'web site/day.json'"},
       {},
       {"--hide-file", "HIDE.TXT", "--json", "web site/day.json"}},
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
    const fs::path board = fs::canonical(scratch.path());
    std::ofstream(board / "KESTRUM.CFG", std::ios::binary) << kSettings;
    std::ofstream(board / "ACTIVITY.1", std::ios::binary) << kLog;
    for (const Entry& e : c.entries) {
      std::string name = e.path;
      if (name.back() == '/') {
        name.pop_back();
        fs::create_directory(board / name);
      } else if (!fs::exists(board / name)) {
        std::ofstream(board / name, std::ios::binary)
            << (name.ends_with(".TXT") ? "ROBIN\n" : "{}");
      }
      ASSERT_TRUE(hand_over(board / name, e.owner, e.group, e.mode)) << c.name << ": " << name;
    }
    const std::string folder = board.string();
    auto run_in_board = [&](std::vector<std::string> args, const Launch& how) {
      args.insert(args.end(), {"--date", "2026-12-22"});
      args.insert(args.end(), c.args.begin(), c.args.end());
      return run_program(scratch, args, how);
    };
    Launch as_root;
    as_root.errors_captured = true;
    ProgramResult result = run_in_board({"--check"}, as_root);
    EXPECT_EQ(result.status, c.check_status) << c.name << "\n" << result.console;
    for (const std::string& line : c.shown) {
      const std::string whole = with_board(line, folder);
      EXPECT_NE(result.console.find("\n" + whole + "\n"), std::string::npos)
          << c.name << ": no line\n"
          << whole << "\nin\n"
          << result.console;
    }
    for (const std::string& text : c.absent) {
      EXPECT_EQ(result.console.find(text), std::string::npos) << c.name << "\n" << result.console;
    }
    // A scheduled run as the owner ends as the check foretold for that user.
    const std::optional<Account> owner = owner_of(folder + "/KESTRUM.CFG");
    ASSERT_TRUE(owner);
    if (owner->uid == 0) continue;
    Launch as_owner;
    as_owner.unprivileged = true;
    as_owner.unprivileged_uid = owner->uid;
    as_owner.errors_captured = true;
    const ProgramResult run = run_in_board({}, as_owner);
    EXPECT_EQ(run.status, c.run_status) << c.name << "\n" << run.console;
  }
}
}  // namespace
}  // namespace kestrum::testing
