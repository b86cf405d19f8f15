/*
 * Drives whole runs through run_kestrum over a disk in memory, then compares exit status, console
 * output and file contents. board() supplies a disk on which a run completes, settings_with()
 * changes one line of its parameter file, run() makes the call with a fixed date, and record()
 * builds the expected error-log entry. The disk goes in by reference, so it afterwards holds what
 * the run left, and a second run on it starts from there. Tests that need another date, a
 * standard-error sink or a failing output build their own Console and call run_kestrum themselves.
 */
#include "program/run_sequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

#include "support/memory_file.h"
#include "support/memory_file_system.h"

namespace kestrum {
namespace {

// Expected dates throughout derive from this one: 22-12-26 in error-log records, 12-22-26 in the
// log's call lines, 2026-12-22 in the JSON file. Change it and all of those must change too.
const CalendarDate kDate{2026, 12, 22, 2};  // Tuesday 22 December 2026
const std::string kBannerLines = "\nKESTRUM 1.0 Daily Caller Bulletin\n";
// The tests refer to these lines by number, counted from 1: 1 and 2 are the titles, 4 the activity
// log, 6 the text bulletin and 7 the ANSI bulletin.
const std::string kSettings =
    "Title one\r\nTitle two\r\nN\r\nACTIVITY.1\r\nE\r\nKESTRUM.BBS\r\nKESTRUM.SCR\r\n";
// A separator with no call after it: enough for a run to complete with status 0 and list nobody.
// Tests that need calls append them to it.
const std::string kLog = "------------------------------------------------------------\r\n";

// What one run shows from outside. The files it wrote are read from the disk that was passed in.
struct RunResult {
  int status;
  std::string console;
};

// Calls run_kestrum at kDate with no sink for standard error and with output that is not a
// terminal. Without arguments it runs as the bare command, which reads KESTRUM.CFG.
RunResult run(MemoryFileSystem& files, std::vector<const char*> args = {"kestrum"}) {
  MemorySink out;
  int status;
  {
    // The console lives in a block of its own, so that it is gone before the bytes in `out` are
    // read.
    Console console(out, false);
    status = run_kestrum(static_cast<int>(args.size()), args.data(), kDate, files, console);
  }
  return {status, out.bytes()};
}

// The settings of kSettings with one line replaced.
std::string settings_with(int line, const std::string& text) {
  // Must stay equal to kSettings line for line, or a test that replaces one line would change
  // others as well.
  std::vector<std::string> lines = {"Title one", "Title two",   "N",          "ACTIVITY.1",
                                    "E",         "KESTRUM.BBS", "KESTRUM.SCR"};
  lines[static_cast<std::size_t>(line - 1)] = text;
  std::string file;
  for (const std::string& l : lines) file += l + "\r\n";
  return file;
}

// Mirrors Run::report: the date of kDate on one line, the message with its detail on the next,
// both ending in CR LF. The console shows the same message with a bare line feed and no date.
std::string record(const std::string& message) {
  return "22-12-26\r\n" + message + "\r\n";
}

// Only the parameter file and the log exist. Bulletins and error log are absent, so a test can
// tell whether the run created them, and a test that needs old contents plants them itself.
MemoryFileSystem board() {
  MemoryFileSystem files;
  files.files["KESTRUM.CFG"].bytes = kSettings;
  files.files["ACTIVITY.1"].bytes = kLog;
  return files;
}

// The error log is opened ahead of the parameter file, so this failure can already be recorded.
// The bulletins' paths stand in the missing file, hence neither bulletin may appear, not even
// under its usual name.
TEST(RunSequenceTest, MissingParameterFileIsStatus2) {
  MemoryFileSystem files;
  RunResult result = run(files);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.console, kBannerLines + "Cannot find parameter file : KESTRUM.CFG\n");
  EXPECT_EQ(files.bytes("KESTRUM.ERR"), record("Cannot find parameter file : KESTRUM.CFG"));
  EXPECT_FALSE(files.exists("KESTRUM.BBS"));
  EXPECT_FALSE(files.exists("KESTRUM.SCR"));
}

// An empty argument counts as no path given. The second path is long and holds a percent sign, so
// a fixed-size buffer or a message used as a format string would spoil the expected text.
TEST(RunSequenceTest, EmptyArgumentReadsTheDefaultAndAnyOtherIsThePath) {
  MemoryFileSystem files;
  EXPECT_EQ(run(files, {"kestrum", ""}).console,
            kBannerLines + "Cannot find parameter file : KESTRUM.CFG\n");
  std::string long_name = "/boards/" + std::string(120, 'n') + "/100%.CFG";
  RunResult result = run(files, {"kestrum", long_name.c_str()});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.console, kBannerLines + "Cannot find parameter file : " + long_name + "\n");
  // Both runs used the same disk: the second appended its record after the first one's instead of
  // starting the error log afresh.
  EXPECT_EQ(files.bytes("KESTRUM.ERR"), record("Cannot find parameter file : KESTRUM.CFG") +
                                            record("Cannot find parameter file : " + long_name));
}

TEST(RunSequenceTest, MissingParameterLineIsStatus3AndLeavesTheBulletinsAlone) {
  struct Case {
    std::string file;
    const char* detail;
  } cases[] = {{"", "line 1"}, {"Title", "line 2"}, {"1\n2\n3\n4\n5\n6\n", "line 7"}};
  for (const Case& c : cases) {
    MemoryFileSystem files = board();
    files.files["KESTRUM.CFG"].bytes = c.file;
    // The old bulletin must survive, because all seven lines are needed before the run opens any
    // bulletin.
    files.files["KESTRUM.BBS"].bytes = "yesterday";
    RunResult result = run(files);
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.console, kBannerLines + "Error in parameter file : " + c.detail + "\n");
    EXPECT_EQ(files.bytes("KESTRUM.ERR"),
              record(std::string("Error in parameter file : ") + c.detail));
    EXPECT_EQ(files.bytes("KESTRUM.BBS"), "yesterday");
    EXPECT_FALSE(files.exists("KESTRUM.SCR"));
  }
}

// With the error log out of reach there is nowhere to put a record, so execute() writes the
// message to the console and returns without calling fail_run().
TEST(RunSequenceTest, ErrorLogThatCannotBeOpenedIsStatus4OnTheConsoleOnly) {
  MemoryFileSystem files = board();
  files.files["KESTRUM.ERR"].directory = true;
  // Both faults are present at once to prove the order: if the parameter file were tried first,
  // the status would be 2 instead of 4.
  files.files.erase("KESTRUM.CFG");  // not even looked for
  RunResult result = run(files);
  EXPECT_EQ(result.status, 4);
  EXPECT_EQ(result.console, kBannerLines + "Cannot open KESTRUM.ERR\n");
  EXPECT_EQ(files.bytes("KESTRUM.ERR"), "");
}

TEST(RunSequenceTest, TextBulletinThatCannotBeOpenedIsStatus5) {
  MemoryFileSystem files = board();
  // A path other than the usual one shows that the message names the file the settings chose.
  files.files["KESTRUM.CFG"].bytes = settings_with(6, "TXT");
  files.files["TXT"].directory = true;
  files.files["KESTRUM.SCR"].bytes = "old ansi";
  RunResult result = run(files);
  EXPECT_EQ(result.status, 5);
  EXPECT_EQ(result.console, kBannerLines + "Cannot open TEXT bulletin file : TXT\n");
  EXPECT_EQ(files.bytes("KESTRUM.ERR"), record("Cannot open TEXT bulletin file : TXT"));
  // The text bulletin is opened first, so its failure stops the run before the ANSI bulletin is
  // emptied. The old contents prove that it was never opened for writing.
  EXPECT_EQ(files.bytes("KESTRUM.SCR"), "old ansi");
  EXPECT_EQ(files.bytes("ACTIVITY.1"), kLog);
}

TEST(RunSequenceTest, AnsiBulletinThatCannotBeOpenedIsStatus6) {
  MemoryFileSystem files = board();
  files.files["KESTRUM.BBS"].bytes = "old text";
  files.files["KESTRUM.SCR"].unwritable = true;
  RunResult result = run(files);
  EXPECT_EQ(result.status, 6);
  EXPECT_EQ(result.console, kBannerLines + "Cannot open ANSI bulletin file : KESTRUM.SCR\n");
  EXPECT_EQ(files.bytes("KESTRUM.ERR"), record("Cannot open ANSI bulletin file : KESTRUM.SCR"));
  // The order seen from the other side: the text bulletin had been opened, and so emptied, by the
  // time the ANSI bulletin failed. It stays empty, since no call was scanned.
  EXPECT_EQ(files.bytes("KESTRUM.BBS"), "");
}

// The log is opened last, after both bulletins. A missing log therefore costs the old bulletins
// their contents, while the error log, which is appended to, keeps its earlier record.
TEST(RunSequenceTest, MissingLogIsStatus1AndLeavesBothBulletinsEmpty) {
  MemoryFileSystem files = board();
  // The backslashes and the percent sign must reach console and error log unchanged. ACTIVITY.1
  // from board() still exists, but the settings no longer name it.
  files.files["KESTRUM.CFG"].bytes = settings_with(4, "C:\\100%\\ACTIVITY.1");
  files.files["KESTRUM.BBS"].bytes = "old text";
  files.files["KESTRUM.SCR"].bytes = "old ansi";
  files.files["KESTRUM.ERR"].bytes = "earlier\r\nrecord\r\n";
  RunResult result = run(files);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.console, kBannerLines + "Cannot find logfile : C:\\100%\\ACTIVITY.1\n");
  EXPECT_EQ(files.bytes("KESTRUM.ERR"),
            "earlier\r\nrecord\r\n" + record("Cannot find logfile : C:\\100%\\ACTIVITY.1"));
  EXPECT_EQ(files.bytes("KESTRUM.BBS"), "");
  EXPECT_EQ(files.bytes("KESTRUM.SCR"), "");
}

TEST(RunSequenceTest, BulletinNamingAFileTheRunKeepsIsRefusedBeforeAnythingIsEmptied) {
  struct Case {
    int line;
    const char* path;
    const char* message;
    int status;
  } cases[] = {
      {6, "ACTIVITY.1", "Cannot open TEXT bulletin file : ACTIVITY.1", 5},
      {6, "KESTRUM.CFG", "Cannot open TEXT bulletin file : KESTRUM.CFG", 5},
      {6, "KESTRUM.ERR", "Cannot open TEXT bulletin file : KESTRUM.ERR", 5},
      {7, "ACTIVITY.1", "Cannot open ANSI bulletin file : ACTIVITY.1", 6},
      {7, "KESTRUM.CFG", "Cannot open ANSI bulletin file : KESTRUM.CFG", 6},
      {7, "KESTRUM.ERR", "Cannot open ANSI bulletin file : KESTRUM.ERR", 6},
      {7, "KESTRUM.BBS", "Cannot open ANSI bulletin file : KESTRUM.BBS", 6},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files = board();
    // Kept in a variable because the parameter file is itself one of the targets and must still
    // hold exactly these bytes after the run.
    std::string settings = settings_with(c.line, c.path);
    files.files["KESTRUM.CFG"].bytes = settings;
    RunResult result = run(files);
    EXPECT_EQ(result.status, c.status) << c.path;
    EXPECT_EQ(result.console, kBannerLines + c.message + "\n");
    EXPECT_EQ(files.bytes("ACTIVITY.1"), kLog);
    EXPECT_EQ(files.bytes("KESTRUM.CFG"), settings);
    if (std::string(c.path) != "KESTRUM.ERR") {
      EXPECT_EQ(files.bytes("KESTRUM.ERR"), record(c.message));
    }
  }
}

// A bulletin opened where the missing log should be was read back as the log, and the run
// reported a complete bulletin of no callers.
TEST(RunSequenceTest, BulletinCreatedAtTheMissingLogsPathIsNotTakenForTheLog) {
  for (int line : {6, 7}) {
    MemoryFileSystem files = board();
    files.files.erase("ACTIVITY.1");
    files.files["KESTRUM.CFG"].bytes = settings_with(line, "ACTIVITY.1");
    RunResult result = run(files);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.console, kBannerLines + "Cannot find logfile : ACTIVITY.1\n");
    EXPECT_EQ(files.bytes("KESTRUM.ERR"), record("Cannot find logfile : ACTIVITY.1"));
    EXPECT_EQ(files.bytes("ACTIVITY.1"), "");
    // The bulletin that kept its own path must be empty as well: both were opened before the log
    // was found missing, and neither received a header.
    EXPECT_EQ(files.bytes(line == 6 ? "KESTRUM.SCR" : "KESTRUM.BBS"), "");
  }
}

TEST(RunSequenceTest, CompleteRunWritesBothBulletinsAndNothingToTheErrorLog) {
  MemoryFileSystem files = board();
  RunResult result = run(files);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.console.substr(0, kBannerLines.size()), kBannerLines);
  // These two newlines end the row of progress dots. execute() writes them just before finish(),
  // so they close the output only when finish() has no failure to report.
  EXPECT_EQ(result.console.substr(result.console.size() - 2), "\n\n");
  EXPECT_EQ(files.bytes("KESTRUM.ERR"), "");
  EXPECT_NE(files.bytes("KESTRUM.BBS"), "");
  EXPECT_NE(files.bytes("KESTRUM.SCR"), "");
  EXPECT_EQ(files.bytes("ACTIVITY.1"), kLog);
}

// Run::finish() closes both bulletins before it reports on either, so a failure of one does not
// keep the other from being finished. The messages come last on the console, after the newlines
// that end the dots.
TEST(RunSequenceTest, FullDiskIsReportedAfterBothBulletinsAreFinished) {
  struct Case {
    std::size_t text_room;
    std::size_t ansi_room;
    int status;
    // The third case fails both: each gets its message, text first, but the status stays 5,
    // because a later failure sets the status only while it is still the complete one.
    std::string messages;
  } cases[] = {
      {10, std::string::npos, 5, "Cannot write TEXT bulletin file : KESTRUM.BBS\n"},
      {std::string::npos, 10, 6, "Cannot write ANSI bulletin file : KESTRUM.SCR\n"},
      {0, 0, 5,
       "Cannot write TEXT bulletin file : KESTRUM.BBS\n"
       "Cannot write ANSI bulletin file : KESTRUM.SCR\n"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files = board();
    files.files["KESTRUM.BBS"].capacity = c.text_room;
    files.files["KESTRUM.SCR"].capacity = c.ansi_room;
    RunResult result = run(files);
    EXPECT_EQ(result.status, c.status);
    ASSERT_GE(result.console.size(), c.messages.size());
    EXPECT_EQ(result.console.substr(result.console.size() - c.messages.size()), c.messages);
    std::string records;
    std::string messages = c.messages;
    // Cuts the expected console text at its line feeds and turns each line into a dated record.
    // With two messages the error log must hold two records, each under its own date line, not two
    // messages under one.
    for (std::size_t end; (end = messages.find('\n')) != std::string::npos;) {
      records += record(messages.substr(0, end));
      messages.erase(0, end + 1);
    }
    EXPECT_EQ(files.bytes("KESTRUM.ERR"), records);
  }
}

TEST(RunSequenceTest, LogReadErrorIsReportedAfterTheBulletinsAreFinished) {
  MemoryFileSystem files = board();
  files.files["ACTIVITY.1"].bytes = kLog + kLog + kLog;
  // The log opens normally and fails only while it is read, so the bulletins are already under
  // way. This fault ends in the same status 1 as a missing log but with a message of its own.
  files.files["ACTIVITY.1"].read_fails_at = 1;
  RunResult result = run(files);
  EXPECT_EQ(result.status, 1);
  // The expected tail is 35 characters: two newlines after the dots, 32 of message and path, and
  // the closing newline.
  EXPECT_EQ(result.console.substr(result.console.size() - 35),
            "\n\nCannot read logfile : ACTIVITY.1\n");
  EXPECT_EQ(files.bytes("KESTRUM.ERR"), record("Cannot read logfile : ACTIVITY.1"));
  // The run does not break off at the read error. It writes what it has and checks the reader only
  // after closing both bulletins.
  EXPECT_NE(files.bytes("KESTRUM.SCR"), "");
}

// Quiet may drop the banner, the dots and the newlines after them, but no failure message, and it
// must change neither the status nor a byte of any file. Each quiet run is compared with a plain
// run on an equal disk.
TEST(RunSequenceTest, QuietRunsShowOnlyTheirFailures) {
  struct Case {
    std::string settings;
    bool error_log_blocked;
    int status;
    std::string message;  // what a plain run prints after the banner, without its dots
  };
  const Case cases[] = {
      {kSettings, false, 0, ""},
      {settings_with(4, "MISSING.1"), false, 1, "Cannot find logfile : MISSING.1\n"},
      {kSettings, true, 4, "Cannot open KESTRUM.ERR\n"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem plain = board();
    // This call is dated 1980 and so is not listed, but it still produces one dot, which gives the
    // quiet run something to suppress.
    plain.files["ACTIVITY.1"].bytes = kLog + "07:05 ROBIN  [Line 2]  01-01-80\r\n";
    plain.files["KESTRUM.CFG"].bytes = c.settings;
    if (c.error_log_blocked) plain.files["KESTRUM.ERR"].directory = true;
    // Copied before the plain run, so that both kinds of run start from the same disk. The loop
    // copies it again for each spelling of the option.
    MemoryFileSystem quiet = plain;
    const RunResult loud = run(plain);
    for (const char* option : {"-q", "--quiet"}) {
      MemoryFileSystem files = quiet;
      const RunResult result = run(files, {"kestrum", option});
      EXPECT_EQ(result.status, c.status) << c.message;
      EXPECT_EQ(loud.status, c.status) << c.message;
      EXPECT_EQ(result.console, c.message);
      // Only the complete run gets as far as the scan, hence its dot and two newlines. The other
      // two cases stop while files are being opened and print nothing between banner and message.
      EXPECT_EQ(loud.console, kBannerLines + (c.status == 0 ? ".\n\n" : "") + c.message);
      for (const auto& [name, file] : plain.files) {
        EXPECT_EQ(files.bytes(name), file.bytes) << option << " " << name;
      }
      // With equal counts, and every file of the plain run matched above, the quiet run can have
      // left no additional file.
      EXPECT_EQ(files.files.size(), plain.files.size());
    }
  }
}

TEST(RunSequenceTest, TheOperatorsNameChoosesTheWhiteNames) {
  const std::string white = "\x1b[37m", cyan = "\x1b[36m";
  // Pads the name to 21 columns before the line number, as the log's call lines have it. A name
  // longer than 21 characters would make the subtraction wrap.
  auto call = [](const std::string& name) {
    return kLog + "14:02 " + name + std::string(21 - name.size(), ' ') + "[Line 1]  12-22-26\r\n" +
           "14:11 Signed off NORMALLY   Time Logged: 9\r\n";
  };
  MemoryFileSystem plain = board();
  plain.files["ACTIVITY.1"].bytes = call("TAVO MERK") + call("ANNA LEE");
  // The copy is taken before either run, so the two disks differ only in the option given.
  MemoryFileSystem chosen = plain;
  ASSERT_EQ(run(plain).status, 0);
  ASSERT_EQ(run(chosen, {"kestrum", "KESTRUM.CFG", "--operator", "ANNA LEE"}).status, 0);
  // The bulletin pads names to 20 columns: 9 characters and 11 blanks here, 8 and 12 for the other
  // name. Searching for colour and padded name together ties each colour to its own row.
  const std::string tavo = "TAVO MERK" + std::string(11, ' ');
  const std::string anna = "ANNA LEE" + std::string(12, ' ');
  const std::string& before = plain.bytes("KESTRUM.SCR");
  const std::string& after = chosen.bytes("KESTRUM.SCR");
  // Without the option the white row is TAVO MERK's. The option moves white to the chosen name and
  // leaves the former one cyan like other callers.
  EXPECT_NE(before.find(white + tavo), std::string::npos);
  EXPECT_NE(before.find(cyan + anna), std::string::npos);
  EXPECT_NE(after.find(cyan + tavo), std::string::npos);
  EXPECT_NE(after.find(white + anna), std::string::npos);
  // Nothing else changes: the same ANSI bulletin with the two colours swapped, the same text.
  std::string swapped = after;
  // After this replacement both names are white for a moment. The next search still finds the
  // right spot, because it looks for the colour followed by the other name. Both sequences are
  // five bytes, so nothing shifts.
  swapped.replace(swapped.find(cyan + tavo), cyan.size(), white);
  swapped.replace(swapped.find(white + anna), white.size(), cyan);
  EXPECT_EQ(swapped, before);
  EXPECT_EQ(chosen.bytes("KESTRUM.BBS"), plain.bytes("KESTRUM.BBS"));
}

// run_kestrum answers help and refuses a bad command line before it looks at the date. Everything
// that opens files comes after that test, so status 9 must leave the disk exactly as it was.
TEST(RunSequenceTest, AClockThatGivesNoDateStopsTheRunBeforeAnyFile) {
  struct Case {
    std::vector<const char*> args;
    int status;
    std::string console_start;
  };
  const std::string no_date =
      "kestrum: the system clock gives no date; set the clock and run again\n";
  const Case cases[] = {
      {{"kestrum"}, 9, no_date},
      {{"kestrum", "-q", "KESTRUM.CFG"}, 9, no_date},
      {{"kestrum", "--yesterday"}, 9, no_date},
      {{"kestrum", "--date", "2026-12-24"}, 9, no_date},
      // The check foretells the run, and tells it the same.
      {{"kestrum", "--check"}, 9, no_date},
      // What needs no date goes on without one.
      {{"kestrum", "--bogus"}, 7, "kestrum: unknown option '--bogus'"},
      {{"kestrum", "--help"}, 0, "Usage: kestrum"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files = board();
    const MemoryFileSystem before = files;
    MemorySink out;
    int status;
    {
      Console console(out, false);
      status =
          run_kestrum(static_cast<int>(c.args.size()), c.args.data(), std::nullopt, files, console);
    }
    EXPECT_EQ(status, c.status) << c.console_start;
    EXPECT_EQ(out.bytes().substr(0, c.console_start.size()), c.console_start);
    if (c.status == 9) {
      // For status 9 the output must be this one line and nothing else, with no banner before it,
      // and the quiet option does not silence it. The other cases are compared only by how their
      // output begins.
      EXPECT_EQ(out.bytes(), no_date);
    }
    EXPECT_EQ(files.files.size(), before.files.size()) << c.console_start;
    for (const auto& [name, file] : before.files) EXPECT_EQ(files.bytes(name), file.bytes);
  }
}

TEST(RunSequenceTest, EachFailureTellsItsReasonOnStandardError) {
  // Takes the wording from the standard library at run time, so the expected reasons follow the
  // platform's own error texts instead of being fixed here.
  const auto system = [](std::errc reason) { return std::make_error_code(reason).message(); };
  struct Case {
    // Plants one fault on a fresh board. `path` is the file that standard error must then name,
    // and `reason` is either a system text or one of the run's own.
    std::function<void(MemoryFileSystem&)> setup;
    int status;
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {[](MemoryFileSystem& f) { f.files.erase("KESTRUM.CFG"); }, 2, "KESTRUM.CFG",
       system(std::errc::no_such_file_or_directory)},
      {[](MemoryFileSystem& f) { f.files["KESTRUM.CFG"].bytes = "1\n2\n3\n"; }, 3, "KESTRUM.CFG",
       "the file ends before line 4"},
      {[](MemoryFileSystem& f) { f.files["KESTRUM.ERR"].directory = true; }, 4, "KESTRUM.ERR",
       system(std::errc::is_a_directory)},
      {[](MemoryFileSystem& f) { f.files["KESTRUM.BBS"].unwritable = true; }, 5, "KESTRUM.BBS",
       system(std::errc::permission_denied)},
      {[](MemoryFileSystem& f) { f.files["KESTRUM.CFG"].bytes = settings_with(7, "KESTRUM.BBS"); },
       6, "KESTRUM.BBS", "the same file as another file of the run"},
      {[](MemoryFileSystem& f) { f.files["ACTIVITY.1"].unreadable = true; }, 1, "ACTIVITY.1",
       system(std::errc::permission_denied)},
      {[](MemoryFileSystem& f) { f.files["KESTRUM.BBS"].capacity = 10; }, 5, "KESTRUM.BBS",
       system(std::errc::no_space_on_device)},
      {[](MemoryFileSystem& f) { f.files["KESTRUM.SCR"].close_fails = true; }, 6, "KESTRUM.SCR",
       system(std::errc::io_error)},
      {[](MemoryFileSystem& f) { f.files["ACTIVITY.1"].read_fails_at = 1; }, 1, "ACTIVITY.1",
       system(std::errc::io_error)},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files = board();
    c.setup(files);
    // Copied after the fault is planted but before the run alters the disk, so that the second run
    // below meets the same fault in the same state.
    MemoryFileSystem untold = files;
    MemorySink out;
    MemorySink errors;
    int status;
    {
      Console console(out, errors, false);
      const char* argv[] = {"kestrum"};
      status = run_kestrum(1, argv, kDate, files, console);
    }
    EXPECT_EQ(status, c.status) << c.reason;
    // Exactly one line per failure, with the path before the reason. It goes to the separate sink,
    // which is why the console output can be compared with a plain run's unchanged.
    EXPECT_EQ(errors.bytes(),
              "kestrum: " + c.path + ": " + c.reason + "; 'kestrum --check' tells more\n");
    // The console and the error log are those of a run whose standard error nobody reads.
    const RunResult plain = run(untold);
    EXPECT_EQ(out.bytes(), plain.console) << c.reason;
    for (const auto& [name, file] : untold.files) {
      EXPECT_EQ(files.bytes(name), file.bytes) << c.reason << ": " << name;
    }
  }
  MemoryFileSystem files = board();
  MemorySink out;
  MemorySink errors;
  {
    Console console(out, errors, false);
    const char* argv[] = {"kestrum"};
    EXPECT_EQ(run_kestrum(1, argv, kDate, files, console), 0);
  }
  // A complete run leaves standard error empty, so a script may take any text there as a sign of
  // failure.
  EXPECT_EQ(errors.bytes(), "");
}

TEST(RunSequenceTest, HelpAndVersionTouchNoFile) {
  struct Case {
    const char* option;
    std::string console_start;
  };
  // The version in the GNU form, from the build; the banner keeps its own wording.
  const std::string version = std::string("kestrum ") + KESTRUM_VERSION + "\n";
  for (const Case& c : {Case{"--help", "Usage: kestrum [OPTION]... [PARAMETER-FILE]\n"},
                        Case{"-h", "Usage: kestrum [OPTION]... [PARAMETER-FILE]\n"},
                        Case{"--version", version}, Case{"-V", version}}) {
    // The disk starts empty and must end empty, so even the error log, the first file an ordinary
    // run creates, may not appear.
    MemoryFileSystem files;
    RunResult result = run(files, {"kestrum", c.option});
    EXPECT_EQ(result.status, 0) << c.option;
    EXPECT_TRUE(files.files.empty()) << c.option;
    EXPECT_EQ(result.console.substr(0, c.console_start.size()), c.console_start) << c.option;
    if (c.console_start == version) {
      // The version answer is one line and is compared whole. Help is checked only by its first
      // line, so that its text can grow.
      EXPECT_EQ(result.console, version);
    }
  }
  // Name, blank, major.minor.patch: what packaging tools and scripts expect to read.
  EXPECT_TRUE(std::regex_match(version, std::regex("kestrum [0-9]+\\.[0-9]+\\.[0-9]+\n")));
}

// Standard output on a full disk or a closed pipe: it takes `room` bytes, then fails.
class FullOutput : public ByteSink {
 public:
  explicit FullOutput(std::size_t room) : room_(room) {}
  // A write is taken whole or not at all: with 100 bytes of room, one of 60 leaves 40, and a
  // following one of 50 fails.
  bool write_bytes(const char*, std::size_t size) override {
    if (size <= room_) {
      room_ -= size;
      return true;
    }
    // Drops whatever room was left, so a shorter write after a failure cannot slip through and
    // leave a gap in the output.
    room_ = 0;
    return false;
  }
  // Closing succeeds even after a failed write, so the failure can be learnt only from the writes
  // themselves.
  bool close() override { return true; }
  std::error_code failure() const override {
    return std::make_error_code(std::errc::no_space_on_device);
  }

 private:
  std::size_t room_;
};

// An answer that is all output and cannot be written ends with its own status and one line on
// standard error, as GNU tools do; a run goes on when its dots cannot be written.
TEST(RunSequenceTest, AnAnswerThatCannotBeWrittenEndsWithStatus12) {
  struct Case {
    std::vector<const char*> args;
    std::size_t room;
    int status;
  };
  const std::string reason = std::make_error_code(std::errc::no_space_on_device).message();
  // Rooms of 100 and 200 bytes let the answer begin and fail partway, which must count as much as
  // failing at the first byte. The last case is an ordinary run with no room at all: it loses its
  // banner and dots but still ends with 0.
  const Case cases[] = {
      {{"kestrum", "--help"}, 0, 12},       {{"kestrum", "--help"}, 100, 12},
      {{"kestrum", "-V"}, 0, 12},           {{"kestrum", "--version"}, 1000000, 0},
      {{"kestrum", "--check"}, 0, 12},      {{"kestrum", "--check"}, 200, 12},
      {{"kestrum", "--check"}, 1000000, 0}, {{"kestrum"}, 0, 0},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files = board();
    const MemoryFileSystem before = files;
    FullOutput out(c.room);
    MemorySink errors;
    int status;
    {
      Console console(out, errors, false);
      status = run_kestrum(static_cast<int>(c.args.size()), c.args.data(), kDate, files, console);
    }
    // Names the failing case by its last argument and its room, since several cases share an
    // option.
    const std::string shown = std::string(c.args.back()) + " " + std::to_string(c.room);
    EXPECT_EQ(status, c.status) << shown;
    if (c.status == 12) {
      EXPECT_EQ(errors.bytes(), "kestrum: standard output: " + reason + "\n") << shown;
    } else {
      EXPECT_EQ(errors.bytes(), "") << shown;
    }
    // Only the answers must leave the disk alone. The bare run, recognised by its single argument,
    // has written its bulletins by now.
    if (c.args.size() > 1) {
      for (const auto& [name, file] : before.files) EXPECT_EQ(files.bytes(name), file.bytes);
      EXPECT_EQ(files.files.size(), before.files.size()) << shown;
    }
  }
}

// The hide files are read before the banner is printed and before the error log is opened, so the
// complaint is the entire output and no KESTRUM.ERR appears. Run and check refuse with the same
// words and the same status 7.
TEST(RunSequenceTest, AHideFileThatIsRefusedEndsTheRunBeforeAnyFileIsTouched) {
  struct Case {
    const char* hide_file;  // nullptr: none on the disk
    std::string complaint;
  };
  const Case cases[] = {
      {nullptr,
       "kestrum: --hide-file HIDE.TXT: cannot be read: No such file or directory; see 'kestrum "
       "--help'\n"},
      {"ROBIN\nROBIN\x1b\n",
       "kestrum: --hide-file HIDE.TXT line 2: a name that holds a control byte; see 'kestrum "
       "--help'\n"},
  };
  for (const Case& c : cases) {
    for (const char* action : {"--yesterday", "--check"}) {
      MemoryFileSystem files = board();
      if (c.hide_file != nullptr) files.files["HIDE.TXT"].bytes = c.hide_file;
      const auto before = files.files.size();
      RunResult result =
          run(files, {"kestrum", "--hide", "JANE", action, "--hide-file", "HIDE.TXT"});
      EXPECT_EQ(result.status, 7);
      EXPECT_EQ(result.console, c.complaint);
      EXPECT_EQ(files.files.size(), before);
      EXPECT_FALSE(files.exists("KESTRUM.ERR"));
    }
  }
}

TEST(RunSequenceTest, HiddenCallersAreLeftOutOfTheRunAndNamedByTheCheck) {
  MemoryFileSystem files = board();
  files.files["ACTIVITY.1"].bytes = kLog +
                                    "10:00 TAVO MERK [Line 2] 12-22-26\r\n"
                                    "10:09 Signed off NORMALLY   Time Logged: 9\r\n" +
                                    kLog +
                                    "11:00 JANE DOE [Line 2] 12-22-26\r\n"
                                    "11:05 Signed off NORMALLY   Time Logged: 5\r\n";
  // The line starting with # hides nobody, and the lower-case name still matches the capitals in
  // the log.
  files.files["HIDE.TXT"].bytes = "# the sysop\r\ntavo merk\r\n";
  RunResult result = run(files, {"kestrum", "--hide-file", "HIDE.TXT"});
  EXPECT_EQ(result.status, 0);
  // Two dots, one for each call in the log: hiding a caller takes the row out of the bulletin but
  // not the progress.
  EXPECT_EQ(result.console, kBannerLines + "..\n\n");
  const std::string& text = files.bytes("KESTRUM.BBS");
  EXPECT_EQ(text.find("TAVO MERK"), std::string::npos);
  EXPECT_NE(text.find("JANE DOE"), std::string::npos);
  // The totals leave the hidden call out too: one call and 5 minutes, where both calls together
  // would give 2 and 14.
  EXPECT_NE(text.find("Calls:  1 New:  0 Carrier:  0    \xb3   5\xb3"), std::string::npos);

  // No call of the log is ROBIN's: that name hides nobody, which the check finds.
  result = run(files, {"kestrum", "--check", "--hide", "ROBIN  ", "--hide-file", "HIDE.TXT"});
  EXPECT_EQ(result.status, 8);
  EXPECT_NE(result.console.find("\nCalls left out by name (--hide, --hide-file), upper and lower "
                                "case alike:\n  \"ROBIN\"\n  \"tavo merk\"\n\n"),
            std::string::npos)
      << result.console;
  EXPECT_NE(result.console.find("\nFindings:\n  the name to hide \"ROBIN\" is the name of no "
                                "call anywhere in the log: a run hides nobody by it\n\n"),
            std::string::npos)
      << result.console;
  // Without names to hide, the section about them is left out altogether instead of being shown
  // empty.
  result = run(files, {"kestrum", "--check"});
  EXPECT_EQ(result.console.find("left out by name"), std::string::npos);
}

// What a run over board() writes at kDate: titles from kSettings, no calls, all totals zero. The
// comparison is byte for byte, so spacing and the order of the keys count as well.
const std::string kJsonOfEmptyDay =
    "{\n"
    "  \"version\": 1,\n"
    "  \"date\": \"2026-12-22\",\n"
    "  \"titles\": [\"Title one\", \"Title two\"],\n"
    "  \"calls\": [],\n"
    "  \"totals\": {\"calls\": 0, \"new_users\": 0, \"carrier_drops\": 0, \"minutes\": 0, "
    "\"messages\": 0, \"uploads\": 0, \"downloads\": 0, \"bulletins\": 0, "
    "\"questionnaires\": 0, \"newsletters\": 0, \"mail_calls\": 0}\n"
    "}\n";

TEST(RunSequenceTest, TheJsonFileIsWrittenWholeAndPutInPlaceOfTheOldOne) {
  // Once with no file at the path and once with an old one, because putting the new file in place
  // must work in both situations and give the same bytes.
  for (bool old_file : {false, true}) {
    MemoryFileSystem files = board();
    files.files["pub"].directory = true;
    if (old_file) files.files["pub/day.json"].bytes = "old";
    RunResult result = run(files, {"kestrum", "--json", "pub/day.json"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(files.bytes("pub/day.json"), kJsonOfEmptyDay);
    EXPECT_FALSE(files.exists("pub/day.json.tmp"));
    EXPECT_EQ(files.bytes("KESTRUM.ERR"), "");
  }
}

// A JSON file that cannot be made, or that is no file to write over, is found before the first
// bulletin is emptied: both stand as they were. One that fails once written (a full disk) is
// found at the end, beside the finished bulletins. Either way the old file stays as it was and
// no temporary file is left.
TEST(RunSequenceTest, AJsonFileThatCannotBeWrittenIsStatus10AndLeavesTheOldOne) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since none of the faults captures anything.
    void (*fault)(MemoryFileSystem&);
    int status;
    const char* named;  // the file the message names
    bool bulletins_written;
  };
  // The temporary file is named for the run's process (1 on the disk in memory) and a count.
  const Case cases[] = {
      {"full disk", [](MemoryFileSystem& f) { f.new_file_capacity = 100; }, 10, "pub/day.json",
       true},
      {"folder takes no new file", [](MemoryFileSystem& f) { f.files["pub"].unwritable = true; },
       10, "pub/day.json.1.0.tmp", false},
      {"a folder where the file should be",
       [](MemoryFileSystem& f) {
         f.files.erase("pub/day.json");
         f.files["pub/day.json"].directory = true;
       },
       10, "pub/day.json", false},
      {"the text bulletin fails too",
       [](MemoryFileSystem& f) {
         f.new_file_capacity = 100;
         f.files["KESTRUM.BBS"].capacity = 10;
       },
       5, "pub/day.json", true},
  };
  for (const Case& c : cases) {
    const std::string message = std::string("Cannot write JSON file : ") + c.named;
    MemoryFileSystem files = board();
    files.files["pub"].directory = true;
    files.files["pub/day.json"].bytes = "old";
    // The run's other files are there already, so a full disk only fails the new one.
    for (const char* name : {"KESTRUM.BBS", "KESTRUM.SCR", "KESTRUM.ERR"}) {
      files.files[name].bytes = "before";
    }
    // The fault comes after the files are set up, since one case replaces the old JSON file with a
    // folder.
    c.fault(files);
    const auto before = files.files;
    // Where the fault put a folder at the target there is no old content left to compare.
    const bool folder_target = files.files["pub/day.json"].directory;
    RunResult result = run(files, {"kestrum", "--json", "pub/day.json"});
    EXPECT_EQ(result.status, c.status) << c.name;
    ASSERT_GE(result.console.size(), message.size() + 1) << c.name;
    // Only the end is compared, because some cases print dots or another message before this one.
    EXPECT_EQ(result.console.substr(result.console.size() - message.size() - 1), message + "\n")
        << c.name;
    const std::string& log = files.bytes("KESTRUM.ERR");
    ASSERT_GE(log.size(), record(message).size()) << c.name;
    // Again only the end: the error log began with "before", and the case with two failures holds
    // the bulletin's record ahead of this one.
    EXPECT_EQ(log.substr(log.size() - record(message).size()), record(message)) << c.name;
    if (!folder_target) {
      EXPECT_EQ(files.bytes("pub/day.json"), "old") << c.name;
    }
    for (const auto& [path, file] : files.files) {
      // Searches every path instead of one expected name, so a temporary file left under any count
      // is noticed.
      EXPECT_TRUE(path.find(".tmp") == std::string::npos) << c.name << ": " << path;
    }
    for (const char* bulletin : {"KESTRUM.BBS", "KESTRUM.SCR"}) {
      if (c.bulletins_written) {
        EXPECT_NE(files.bytes(bulletin), "before") << c.name;
      } else {
        EXPECT_EQ(files.bytes(bulletin), "before") << c.name;
      }
    }
  }
}

// Whatever lies at a name the run might take for its temporary file, the run takes another:
// a file, a folder, or the log itself, none of them changed.
TEST(RunSequenceTest, ATakenTemporaryNameIsPassedOver) {
  // `taken` is the number of names already in use, counted from 0, so the run must settle on the
  // name with that count. With 2, the log holds 1.0 and a folder holds 1.1, and 1.2 is the first
  // free one.
  for (int taken = 1; taken <= 3; ++taken) {
    MemoryFileSystem files = board();
    // The activity log itself lies at the first candidate name, so writing there would destroy the
    // run's own input.
    files.files["KESTRUM.CFG"].bytes = settings_with(4, "day.json.1.0.tmp");
    files.files["day.json.1.0.tmp"].bytes = kLog;
    if (taken >= 2) files.files["day.json.1.1.tmp"].directory = true;
    if (taken >= 3) files.files["day.json.1.2.tmp"].bytes = "other";
    RunResult result = run(files, {"kestrum", "--json", "day.json"});
    EXPECT_EQ(result.status, 0) << taken;
    EXPECT_EQ(files.bytes("day.json"), kJsonOfEmptyDay) << taken;
    EXPECT_EQ(files.bytes("day.json.1.0.tmp"), kLog);
    // The name the run did use is gone again, since the finished file was moved from it to
    // day.json.
    EXPECT_FALSE(files.exists(std::string("day.json.1.") + std::to_string(taken) + ".tmp"));
    if (taken >= 3) {
      EXPECT_EQ(files.bytes("day.json.1.2.tmp"), "other");
    }
  }
}

// The JSON file must be none of the run's other files, existing or yet to be made, the hide
// file among them: the run stops before the first bulletin is emptied, with every file as it
// was, and the check says so first.
TEST(RunSequenceTest, AJsonFileNamingAFileOfTheRunIsNeverWritten) {
  for (const char* target :
       {"ACTIVITY.1", "KESTRUM.CFG", "KESTRUM.ERR", "KESTRUM.BBS", "KESTRUM.SCR", "H.TXT"}) {
    for (bool bulletins_exist : {false, true}) {
      MemoryFileSystem files = board();
      files.files["H.TXT"].bytes = "TAVO MERK\r\n";
      // The subscript alone creates an empty error log. The failing run will write to one, and
      // having it beforehand keeps the number of files equal at the end.
      files.files["KESTRUM.ERR"];
      // With the bulletins absent, the JSON path must be recognised as theirs by name, as there is
      // no file yet to compare it with.
      if (bulletins_exist) {
        files.files["KESTRUM.BBS"].bytes = "text";
        files.files["KESTRUM.SCR"].bytes = "ansi";
      }
      const auto before = files.files;
      // The check runs first on the same disk, so the comparison with `before` further down covers
      // both: the check may not change anything either.
      RunResult check =
          run(files, {"kestrum", "--check", "--hide-file", "H.TXT", "--json", target});
      EXPECT_EQ(check.status, 10) << target << check.console;
      RunResult result = run(files, {"kestrum", "--hide-file", "H.TXT", "--json", target});
      EXPECT_EQ(result.status, 10) << target;
      EXPECT_EQ(result.console, kBannerLines + "Cannot write JSON file : " + target + "\n")
          << target;
      for (const auto& [path, file] : before) {
        // The error log is the one file that may differ, because the run's failure is recorded
        // there.
        if (path == "KESTRUM.ERR") continue;
        EXPECT_EQ(files.bytes(path), file.bytes) << target << ": " << path;
      }
      // An equal count shows that bulletins which did not exist were not created on the way to the
      // refusal.
      EXPECT_EQ(files.files.size(), before.size()) << target;
    }
  }
}

}  // namespace
}  // namespace kestrum

namespace kestrum {
namespace {

// A hide file is read first, and only a regular file is: a folder is refused without a wait,
// and each later file that would change it is refused as being it, run and check alike.
TEST(RunSequenceTest, AHideFileIsARegularFileThatNoLaterFileOfTheRunMayBe) {
  // The folder is refused while hide files are read, before the banner. The other three are
  // regular files and are read as lists of names; the run stops later, when it comes to open the
  // same file for writing.
  struct Case {
    const char* hide_file;
    int status;
    std::string console;  // after the banner lines, but for a refused command line
  };
  const Case cases[] = {
      {"PUB", 7,
       "kestrum: --hide-file PUB: not a regular file (a folder, a FIFO, a device or a socket); "
       "see 'kestrum --help'\n"},
      {"KESTRUM.ERR", 4, kBannerLines + "Cannot open KESTRUM.ERR\n"},
      {"KESTRUM.BBS", 5, kBannerLines + "Cannot open TEXT bulletin file : KESTRUM.BBS\n"},
      {"KESTRUM.SCR", 6, kBannerLines + "Cannot open ANSI bulletin file : KESTRUM.SCR\n"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files = board();
    files.files["PUB"].directory = true;
    for (const char* name : {"KESTRUM.ERR", "KESTRUM.BBS", "KESTRUM.SCR"}) {
      // All three hold a valid name, so each can serve as the hide file, and a changed one is easy
      // to tell from its contents.
      files.files[name].bytes = "JANE\r\n";
    }
    const auto before = files.files;
    RunResult check = run(files, {"kestrum", "--check", "--hide-file", c.hide_file});
    EXPECT_EQ(check.status, c.status) << c.hide_file << check.console;
    RunResult result = run(files, {"kestrum", "--hide-file", c.hide_file});
    EXPECT_EQ(result.status, c.status) << c.hide_file;
    EXPECT_EQ(result.console, c.console) << c.hide_file;
    // Holds in every case: the first three stop before the ANSI bulletin's turn, and in the last
    // one that bulletin is the hide file itself.
    EXPECT_EQ(files.bytes("KESTRUM.SCR"), "JANE\r\n") << c.hide_file;
    EXPECT_EQ(files.bytes(c.hide_file), before.at(c.hide_file).bytes) << c.hide_file;
  }
}

TEST(RunSequenceTest, AByteOrderMarkBeforeTheFirstHiddenNameIsSkippedAndTheCheckSaysSo) {
  MemoryFileSystem files = board();
  files.files["ACTIVITY.1"].bytes = kLog +
                                    "10:00 TAVO MERK [Line 2] 12-22-26\r\n"
                                    "10:09 Signed off NORMALLY   Time Logged: 9\r\n";
  // The first three bytes are the UTF-8 byte order mark. Were they kept as part of the name, it
  // would equal no caller and TAVO MERK would be listed.
  files.files["HIDE.TXT"].bytes = "\xEF\xBB\xBFTAVO MERK\r\n";
  RunResult result = run(files, {"kestrum", "--hide-file", "HIDE.TXT"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(files.bytes("KESTRUM.BBS").find("TAVO MERK"), std::string::npos);
  result = run(files, {"kestrum", "--check", "--hide-file", "HIDE.TXT"});
  // Status 0 also shows that the name matched a call, since a name that hides nobody would have
  // been a finding.
  EXPECT_EQ(result.status, 0) << result.console;
  EXPECT_NE(result.console.find("  \"TAVO MERK\"\n  (HIDE.TXT begins with a UTF-8 byte order "
                                "mark, which a run skips as the check did)\n"),
            std::string::npos)
      << result.console;
}

// The check names why the JSON file cannot be made, as the run then fails to make it.
TEST(RunSequenceTest, TheCheckSaysWhyTheJsonFileCannotBeMade) {
  struct Case {
    const char* path;
    // A part of the check's text that names the cause: a folder that takes no new file, a target
    // that is no regular file, or a file the run reads.
    const char* finding;
  };
  const Case cases[] = {
      {"ro/day.json", "the JSON file ro/day.json cannot be made: its folder takes no new file"},
      {"PUB", "the JSON file PUB is not a regular file, which a run never writes over"},
      {"KESTRUM.CFG",
       "the JSON file KESTRUM.CFG is the parameter file, which a run never writes over"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files = board();
    files.files["ro"].directory = true;
    files.files["ro"].unwritable = true;
    files.files["PUB"].directory = true;
    RunResult check = run(files, {"kestrum", "--check", "--json", c.path});
    EXPECT_EQ(check.status, 10) << c.path;
    EXPECT_NE(check.console.find(c.finding), std::string::npos) << check.console;
    // The run has to agree with the check on the same disk, and so end in the same status.
    EXPECT_EQ(run(files, {"kestrum", "--json", c.path}).status, 10) << c.path;
  }
}

// A clock past the year 9999 gives no date a bulletin can write in four digits.
TEST(RunSequenceTest, AClockPastTheYear9999IsStatus9AndTouchesNoFile) {
  // The limit applies to the clock's date, not to the listed day: the day before 1 January 10000
  // still has a year of four digits, yet that run is refused too.
  for (const char* action : {"--check", "--yesterday"}) {
    MemoryFileSystem files = board();
    const auto before = files.files.size();
    MemorySink out;
    const char* argv[] = {"kestrum", action};
    int status;
    {
      Console console(out, false);
      status = run_kestrum(2, argv, CalendarDate{10000, 1, 1, 6}, files, console);
    }
    EXPECT_EQ(status, 9) << action;
    EXPECT_EQ(out.bytes(), std::string(kClockMessage) + "\n") << action;
    EXPECT_EQ(files.files.size(), before) << action;
  }
}

// A second run of the board waits for the first, the whole bound, and then gives up with a
// status of its own, touching no file but the error log; the check never waits, and says that
// a run holds the board, or that nothing keeps two runs apart.
TEST(RunSequenceTest, ARunThatFindsTheBoardHeldGivesUpAndTheCheckSaysSo) {
  MemoryFileSystem files = board();
  files.files["KESTRUM.BBS"].bytes = "text";
  files.files["KESTRUM.SCR"].bytes = "ansi";
  // Makes the disk in memory answer that another run has the lock, so no second run is needed.
  files.board_lock = BoardLock::kBusy;
  RunResult result = run(files, {"kestrum", "--json", "day.json"});
  EXPECT_EQ(result.status, 11);
  EXPECT_EQ(result.console, kBannerLines + "Another run holds the board : KESTRUM.ERR\n");
  // The failure concerns the error log, yet it is recorded there: execute() exempts the busy
  // status from its console-only ending, because the file can still be written.
  EXPECT_EQ(files.bytes("KESTRUM.ERR"), record("Another run holds the board : KESTRUM.ERR"));
  EXPECT_EQ(files.bytes("KESTRUM.BBS"), "text");
  EXPECT_EQ(files.bytes("KESTRUM.SCR"), "ansi");
  EXPECT_FALSE(files.exists("day.json"));
  // The disk notes each wait it is asked for. There must be exactly one, with the full bound of 60
  // seconds.
  EXPECT_EQ(files.lock_waits, std::vector<std::chrono::milliseconds>{std::chrono::seconds(60)});

  result = run(files, {"kestrum", "--check"});
  // A held board is no finding: it passes by itself, so the check mentions it and still ends with
  // 0.
  EXPECT_EQ(result.status, 0) << result.console;
  EXPECT_NE(result.console.find("A run of this board holds KESTRUM.ERR now: a run started "
                                "meanwhile waits for it to end, 60 seconds at most.\n"),
            std::string::npos)
      << result.console;
  EXPECT_EQ(files.lock_waits.size(), 1u);  // the check asked without waiting

  // On a file system without locks the run goes ahead unprotected, as the last lines show: status
  // 0 and a new bulletin. Only the check tells the user about it.
  files.board_lock = BoardLock::kNoLocks;
  result = run(files, {"kestrum", "--check"});
  EXPECT_EQ(result.status, 0) << result.console;
  EXPECT_NE(result.console.find("The file system gives no locks on KESTRUM.ERR: two runs of "
                                "this board at once are not kept apart.\n"),
            std::string::npos)
      << result.console;
  result = run(files);
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(files.bytes("KESTRUM.BBS"), "text");
}

TEST(RunSequenceTest, Utf8BulletinsHoldTheFrameAsUnicodeAndTheRestAsItIs) {
  MemoryFileSystem files = board();
  // The title ends in a CP437 letter above 127, so the test covers text from the settings as well
  // as the frame's own glyphs.
  files.files["KESTRUM.CFG"].bytes = settings_with(1, "Caf\x82");
  ASSERT_EQ(run(files, {"kestrum", "--encoding", "utf-8"}).status, 0);
  std::string double_rule;
  for (int i = 0; i < 73; ++i) double_rule += "\xe2\x95\x90";  // U+2550
  // The clear, an empty line, then the top frame: U+2552, the double rule, U+2555.
  const std::string text_top = "\x0c\r\n\r\n\xe2\x95\x92" + double_rule + "\xe2\x95\x95\r\n";
  const std::string ansi_top =
      "\x1b[2J\r\n\r\n\x1b[0;1;31m\xe2\x95\x92" + double_rule + "\xe2\x95\x95\r\n";
  const std::string& text = files.bytes("KESTRUM.BBS");
  const std::string& ansi = files.bytes("KESTRUM.SCR");
  EXPECT_EQ(text.substr(0, text_top.size()), text_top);
  EXPECT_EQ(ansi.substr(0, ansi_top.size()), ansi_top);
  // The title's e-acute (0x82) is U+00E9; the bar after it U+2502.
  EXPECT_NE(text.find("Caf\xc3\xa9"), std::string::npos);
  // The 33 blanks were laid out while the title was still four CP437 bytes. The conversion sits
  // below the writer, so the letter's second byte does not shift the line.
  EXPECT_NE(ansi.find("\x1b[36m" + std::string(33, ' ') + "Caf\xc3\xa9"), std::string::npos);
  // The last bytes: the bottom right corner U+255B, CR LF, and the ANSI bulletin's reset.
  EXPECT_EQ(text.substr(text.size() - 5), "\xe2\x95\x9b\r\n");
  // Nine bytes: three for the corner, two for CR LF and four for the reset. The text bulletin ends
  // after the first five.
  EXPECT_EQ(ansi.substr(ansi.size() - 9), "\xe2\x95\x9b\r\n\x1b[0m");
}

TEST(RunSequenceTest, ABadTemplateEndsTheRunBeforeAnyFileIsTouched) {
  struct Case {
    const char* look;  // nullptr: none on the disk
    bool folder;
    std::string complaint;
  };
  const std::string big = "@@row\n" + std::string(70000, '-');
  // A good template, given with a period.
  const char* const week = "--week";
  const Case cases[] = {
      {week, false,
       "kestrum: --template writes the bulletins of one day: give it without --days, --week or "
       "--month; see 'kestrum --help'\n"},
      {nullptr, false, "kestrum: --template LOOK.TPL: cannot be read\n"},
      {"", true,
       "kestrum: --template LOOK.TPL: not a regular file (a folder, a FIFO, a device or a "
       "socket)\n"},
      {"A look\r\n@@row\r\n|11@NAME@|12 @MINUTS:>4@\r\n", false,
       "kestrum: --template LOOK.TPL: line 3, column 14: unknown code @MINUTS:>4@\n"},
      {"@@top\n@@bottom\n", false,
       "kestrum: --template LOOK.TPL: line 2, column 1: no @@row section: the template needs "
       "one for the calls\n"},
      {big.c_str(), false,
       "kestrum: --template LOOK.TPL: line 2, column 65531: the template is over 65536 bytes\n"},
  };
  for (const Case& c : cases) {
    for (const char* action : {"--yesterday", "--check"}) {
      MemoryFileSystem files = board();
      files.files["KESTRUM.BBS"].bytes = "old text";
      if (c.look == week) files.files["LOOK.TPL"].bytes = "@@row\n";
      if (c.look != nullptr && c.look != week) files.files["LOOK.TPL"].bytes = c.look;
      // The subscript creates the file if it is absent, which is why the case without a template
      // has to erase it again on the next line.
      files.files["LOOK.TPL"].directory = c.folder;
      if (c.look == nullptr) files.files.erase("LOOK.TPL");
      const auto before = files.files.size();
      std::vector<const char*> args = {"kestrum", action, "--template", "LOOK.TPL"};
      if (c.look == week) args.push_back(week);
      RunResult result = run(files, args);
      EXPECT_EQ(result.status, 7) << c.complaint;
      EXPECT_EQ(result.console, c.complaint);
      // Counted after the template was set up, so an additional file could only come from the run.
      // The old bulletin shows that the refusal came before anything was opened.
      EXPECT_EQ(files.files.size(), before);
      EXPECT_FALSE(files.exists("KESTRUM.ERR"));
      EXPECT_EQ(files.bytes("KESTRUM.BBS"), "old text");
    }
  }
}

TEST(RunSequenceTest, TheCheckShowsTheTemplatesSectionsAndTheRowOfTheFirstCall) {
  MemoryFileSystem files = board();
  files.files["ACTIVITY.1"].bytes = kLog +
                                    "14:02 ANNA LEE             [Line 1]  12-22-26\r\n"
                                    "14:11 Signed off NORMALLY   Time Logged: 9\r\n";
  files.files["LOOK.TPL"].bytes =
      "For the logon screen\n@@top\n|CL|15Last callers\n\n@@row\n"
      "|11@NAME:10@ @LOGON@ @MINUTES:>3@ min\n";
  RunResult result = run(files, {"kestrum", "--check", "--template", "LOOK.TPL"});
  EXPECT_EQ(result.status, 0) << result.console;
  const std::string shown =
      "\nThe template LOOK.TPL (--template), read whole:\n"
      "  @@top     line 2, 2 lines, written once, at the top\n"
      "  @@row     line 5, 1 line, written for each listed call\n"
      "  @@totals  none: nothing is written after the rows, when a call is listed\n"
      "  @@none    none: nothing is written in place of the rows, when no call is\n"
      "  @@bottom  none: nothing is written once, at the bottom\n"
      "The row of the first listed call, as the text bulletin gets it:\n"
      "  \"ANNA LEE   14:02   9 min\"\n";
  EXPECT_NE(result.console.find(shown), std::string::npos) << result.console;
  EXPECT_FALSE(files.exists("KESTRUM.BBS"));
}

TEST(RunSequenceTest, ATemplatedRunWritesTheTemplatesLook) {
  MemoryFileSystem files = board();
  files.files["ACTIVITY.1"].bytes = kLog +
                                    "14:02 ANNA LEE             [Line 1]  12-22-26\r\n"
                                    "14:11 Signed off NORMALLY   Time Logged: 9\r\n";
  // Both a @@none and a @@totals section are given. One call is listed, so the totals are written
  // and the word none must not appear.
  files.files["LOOK.TPL"].bytes =
      "@@top\n|CL|15@TITLE1@ @ISO@\n@@row\n|11@NAME:10@|07@MINUTES:>3@\n@@none\nnone\n"
      "@@totals\n@TOTAL_CALLS@ call\n@@bottom\n|RS";
  ASSERT_EQ(run(files, {"kestrum", "--template", "LOOK.TPL"}).status, 0);
  EXPECT_EQ(files.bytes("KESTRUM.BBS"),
            "\x0cTitle one 2026-12-22\r\nANNA LEE    9\r\n1 call\r\n\r\n");
  EXPECT_EQ(files.bytes("KESTRUM.SCR"),
            "\x1b[2J\x1b[0;1;37mTitle one 2026-12-22\r\n\x1b[36mANNA LEE  \x1b[0;37m  9\r\n"
            "1 call\r\n\r\n\x1b[0m");
  // The same look in UTF-8: nothing but the encoding changes.
  MemoryFileSystem utf8 = files;
  ASSERT_EQ(run(utf8, {"kestrum", "--template", "LOOK.TPL", "--encoding=utf-8"}).status, 0);
  // The template and the call are plain ASCII, so the conversion to UTF-8 must leave every byte as
  // it was.
  EXPECT_EQ(utf8.bytes("KESTRUM.BBS"), files.bytes("KESTRUM.BBS"));
}

// The template is read whole before any file is opened, so overwriting it would not disturb the
// current run but would ruin the next. It is protected against both bulletins and the JSON file.
TEST(RunSequenceTest, NoFileTheRunWritesMayBeTheTemplate) {
  // A valid template, so the status comes from the clash of paths and not from a refusal of the
  // template, which would be 7.
  const std::string look = "@@row\r\n@NAME@\r\n";
  for (const int line : {6, 7}) {
    MemoryFileSystem files = board();
    files.files["KESTRUM.CFG"].bytes = settings_with(line, "LOOK.TPL");
    files.files["LOOK.TPL"].bytes = look;
    const RunResult result = run(files, {"kestrum", "--template", "LOOK.TPL"});
    EXPECT_EQ(result.status, line == 6 ? 5 : 6) << result.console;
    EXPECT_EQ(files.bytes("LOOK.TPL"), look);
  }
  MemoryFileSystem files = board();
  files.files["LOOK.TPL"].bytes = look;
  const RunResult result = run(files, {"kestrum", "--template", "LOOK.TPL", "--json", "LOOK.TPL"});
  EXPECT_EQ(result.status, 10) << result.console;
  EXPECT_EQ(files.bytes("LOOK.TPL"), look);
}

}  // namespace
}  // namespace kestrum
