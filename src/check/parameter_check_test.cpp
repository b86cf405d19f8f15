/*
 * Runs the whole program through run_kestrum against files held in memory, and compares exit
 * statuses and lines of the --check report with the expected ones. The first test spoils a small
 * set of files in one way per case, checks that --check changes no file, then does a plain run
 * from the same starting state to see that its status agrees. The second test feeds in logs built
 * from call() and looks at the check's status and report alone. Both go through run(), which adds
 * the program name and a fixed date and hands the console's text back as a string.
 */
#include "check/parameter_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "program/run_sequence.h"
#include "support/memory_file.h"
#include "support/memory_file_system.h"

namespace kestrum {
namespace {

// Handed to run_kestrum by run(), so results do not depend on the day the tests are run. The log
// test passes --date as well; its usual 2026-12-22 is this same day, written 12-22-26 in the log
// headers.
const CalendarDate kDate{2026, 12, 22, 2};

// Ends each text with CR LF, the last one included. An empty text therefore gives an empty line, a
// setting that is present but blank, which is not the same as a file that ends early. Texts are
// appended as std::string, so a NUL inside one survives, provided the caller built it with an
// explicit length.
std::string lines(const std::vector<std::string>& texts) {
  std::string file;
  for (const std::string& text : texts) file += text + "\r\n";
  return file;
}

// Seven lines, one per setting, in the order the program reads them: two titles, local logons,
// activity log, tag filter, text bulletin, ANSI bulletin. The cases that shift or drop a line are
// variations on this list, so a change of order here changes what they mean.
const std::string kSettings = lines(
    {"Title one", "Title two", "N", "ACTIVITY.1", "E [Line 9]", "KESTRUM.BBS", "KESTRUM.SCR"});

// A snapshot by name and bytes. Comparing two of them shows a file that was made, removed or
// rewritten; flags such as unreadable or directory are not part of it.
std::map<std::string, std::string> contents(const MemoryFileSystem& files) {
  std::map<std::string, std::string> all;
  for (const auto& [name, file] : files.files) all[name] = file.bytes;
  return all;
}

// Returns the exit status and puts the console's text into console_out, replacing what was there.
// The argument list is taken by value, so the caller's copy stays without the program name.
int run(MemoryFileSystem& files, std::vector<const char*> args, std::string& console_out) {
  // The program name takes place 0, as in main's arguments, so {"--check"} reaches run_kestrum as
  // two arguments with the option at index 1.
  args.insert(args.begin(), "kestrum");
  MemorySink out;
  int status;
  {
    // The inner block ends the console's life before the sink is read, so whatever it still writes
    // while being destroyed is in the bytes as well. Moving out.bytes() into the block would lose
    // that guarantee.
    Console console(out, false);
    status = run_kestrum(static_cast<int>(args.size()), args.data(), kDate, files, console);
  }
  console_out = out.bytes();
  return status;
}

// One row of the first test: the parameter file's bytes, a change to the files, and what the check
// must then answer. The same row also drives a plain run, whose expected status is worked out from
// this one.
struct FaultCase {
  const char* name;
  std::string settings;
  // Null when the settings alone make the case. It is applied after the parameter file and the log
  // are in place, so it can overwrite, flag or erase either of them.
  std::function<void(MemoryFileSystem&)> fault;
  int status;                            // the check's; a run's is the same, or 0 for findings
  // These are searched for one by one, so their order in the report is not tested, and other lines
  // may stand between them.
  std::vector<std::string> lines_shown;  // lines of the report, each one whole line
};

// Faults the real disk gives only to some users, and bytes that cut a setting short.
TEST(ParameterCheckFaultTest, FaultsOfTheDiskAndStatusAsARunEnds) {
  const FaultCase cases[] = {
      {"unreadable log",
       kSettings,
       [](MemoryFileSystem& f) { f.files["ACTIVITY.1"].unreadable = true; },
       1,
       {"  reads ACTIVITY.1: a file that cannot be read (Permission denied)",
        "  setting 4 (activity log) names ACTIVITY.1, which cannot be read (Permission denied): "
        "a run ends with status 1 and leaves both bulletins empty",
        "Exit status 1: a run would stop with \"Cannot find logfile : ACTIVITY.1\"."}},
      {"unwritable text bulletin",
       kSettings,
       [](MemoryFileSystem& f) { f.files["KESTRUM.BBS"].unwritable = true; },
       5,
       {"  writes KESTRUM.BBS: a file that cannot be written (Permission denied)",
        "  setting 6 (text bulletin) names KESTRUM.BBS, which cannot be written (Permission "
        "denied): a run refuses it with status 5"}},
      {"unreadable parameter file",
       kSettings,
       [](MemoryFileSystem& f) { f.files["KESTRUM.CFG"].unreadable = true; },
       2,
       {"  the parameter file KESTRUM.CFG cannot be read: Permission denied",
        "Exit status 2: a run would stop with \"Cannot find parameter file : KESTRUM.CFG\"."}},
      {"unwritable error log",
       kSettings,
       [](MemoryFileSystem& f) { f.files["KESTRUM.ERR"].unwritable = true; },
       4,
       {"  KESTRUM.ERR cannot be opened for appending here (Permission denied): a run stops at "
        "once",
        "Exit status 4: a run would stop with \"Cannot open KESTRUM.ERR\"."}},
      {"error log and parameter file both blocked: the error log comes first",
       kSettings,
       [](MemoryFileSystem& f) {
         // Each of the two faults has a status of its own, 4 for the error log and 2 for the
         // parameter file. Expecting 4 pins the order in which a run meets them, while the line
         // expected below shows that the check goes on to report the second fault too.
         f.files["KESTRUM.ERR"].unwritable = true;
         // Erased rather than flagged unreadable, since a missing file gets another wording: "does
         // not exist" in place of "cannot be read".
         f.files.erase("KESTRUM.CFG");
       },
       4,
       {"  the parameter file KESTRUM.CFG does not exist"}},
      // A NUL ends the path that a run uses, though the read went on past it.
      {"NUL in the log path",
       lines({"Title one", "Title two", "N", std::string("ACT\0IVITY.1", 11), "E", "KESTRUM.BBS",
              "KESTRUM.SCR"}),
       nullptr,
       1,
       {"setting 4 (activity log), line 4: \"ACT<NUL>IVITY.1\"", "  reads ACT: no such file"}},
      {"lone CR and a control byte in a title",
       lines({"One\rTwo\x0c", "", "N", "ACTIVITY.1", "E", "", ""}),
       nullptr,
       0,
       {"setting 1 (first title), line 1: \"One<CR>Two<0C>\"",
        "  centred in the header: \"One<CR>Two<0C>\"", "Findings: none"}},
      // Every byte that is not printable ASCII is written out wherever a setting is quoted: DEL,
      // C0 and C1 bytes, and UTF-8 that is broken or overlong, which is therefore no UTF-8.
      {"DEL, C1 and broken UTF-8 in a title",
       lines({"\x7f\x85\xc3(\xe2\x82", "\xc0\xaf\x01", "N", "ACTIVITY.1", "E", "", ""}),
       nullptr,
       0,
       {"setting 1 (first title), line 1: \"<DEL><85><C3>(<E2><82>\"",
        "setting 2 (second title), line 2: \"<C0><AF><01>\"", "Findings: none"}},
      {"control bytes in the tags",
       lines({"T", "T", "N", "ACTIVITY.1",
              "E [\x1b"
              "1] [x\x7f] [\x9b]",
              "", ""}),
       nullptr,
       0,
       {"  lists every call but those tagged [<ESC>1], [x<DEL>], [<9B>]"}},
      {"an escape in the path of the final line",
       lines({"T", "T", "N", "ACTIVITY.1", "E", "\x1bPUB", ""}),
       [](MemoryFileSystem& f) { f.files["\x1bPUB"].directory = true; },
       5,
       {"  writes \"<ESC>PUB\": a folder, not a file",
        "Exit status 5: a run would stop with \"Cannot open TEXT bulletin file : <ESC>PUB\"."}},
      {"empty parameter file",
       "",
       nullptr,
       3,
       {"  the file ends before setting 1 (first title)",
        "Exit status 3: a run would stop with \"Error in parameter file : line 1\"."}},
      {"one title without a line end",
       "Title",
       nullptr,
       3,
       {"setting 1 (first title), line 1: \"Title\", where the file ends",
        "  centred in the header: \"Titl\"", "  the file ends before setting 2 (second title)"}},
      // The run creates the error log before it opens the log, and so finds it.
      {"log path naming the error log",
       lines({"Title one", "Title two", "N", "KESTRUM.ERR", "E", "", ""}),
       nullptr,
       8,
       {"  reads KESTRUM.ERR: the error log",
        "  setting 4 (activity log) names the error log, KESTRUM.ERR: a run lists no call"}},
      {"bulletins that look swapped",
       lines({"Title one", "Title two", "N", "ACTIVITY.1", "E", "calls.scr", "CALLS.BBS"}),
       nullptr,
       8,
       {"  the bulletins look swapped: setting 6 (text bulletin) names calls.scr, a name for an "
        "ANSI bulletin, and setting 7 (ANSI bulletin) names CALLS.BBS, a name for a text "
        "bulletin"}},
      // A run reads seven bounded lines of an endless file; the check ends as soon.
      {"an endless parameter file",
       "",
       [](MemoryFileSystem& f) { f.files["KESTRUM.CFG"].bytes = std::string(1 << 20, '\0'); },
       8,
       {"  everything from the rest of line 1 on is never read, starting \"" +
        [] {
          std::string nuls;
          for (int i = 0; i < 60; ++i) nuls += "<NUL>";
          return nuls;
        }() +
        "\"..."}},
      {"an existing bulletin",
       lines({"Title one", "Title two", "N", "ACTIVITY.1", "E", "KESTRUM.BBS", "KESTRUM.SCR"}),
       [](MemoryFileSystem& f) { f.files["KESTRUM.BBS"].bytes = "old\r\n"; },
       0,
       {"  writes KESTRUM.BBS: an existing file, emptied and rewritten on every run"}},
      // Names that differ only in letter case are two files where names are spelt exactly.
      {"the log under a name in other letters",
       kSettings,
       [](MemoryFileSystem& f) {
         // Copied first and erased second: the other way round, there would be no log left to
         // copy. Afterwards only activity.1 exists, while setting 4 still asks for ACTIVITY.1.
         f.files["activity.1"] = f.files["ACTIVITY.1"];
         f.files.erase("ACTIVITY.1");
       },
       1,
       {"  setting 4 (activity log) names ACTIVITY.1, which does not exist, but activity.1 does: "
        "this system tells names apart by letter case, so a run does not read it"}},
      {"a bulletin under a name in other letters",
       lines({"Title one", "Title two", "N", "ACTIVITY.1", "E", "kestrum.bbs", "KESTRUM.SCR"}),
       [](MemoryFileSystem& f) { f.files["KESTRUM.BBS"].bytes = "old\r\n"; },
       8,
       {"  setting 6 (text bulletin) names kestrum.bbs, which does not exist yet, but "
        "KESTRUM.BBS does: this system tells names apart by letter case, so a run makes a new "
        "file beside it"}},
      {"the parameter file under a name in other letters",
       kSettings,
       [](MemoryFileSystem& f) {
         // The same move for the parameter file. Its name comes from the program and not from a
         // setting, so the expected status is 2, as for a file that cannot be read.
         f.files["Kestrum.cfg"] = f.files["KESTRUM.CFG"];
         f.files.erase("KESTRUM.CFG");
       },
       2,
       {"  the parameter file KESTRUM.CFG does not exist, but Kestrum.cfg does: this system "
        "tells names apart by letter case, so a run does not read it"}},
      // A missing line: the next setting's line in its place, told apart from a long line.
      {"line 3 missing",
       lines({"Title one", "Title two", "ACTIVITY.1", "E [Line 9]", "KESTRUM.BBS", "KESTRUM.SCR"}),
       nullptr,
       1,
       {"  a line may be missing before line 3: line 3 \"ACTIVITY.1\" reads as setting 4 "
        "(activity log), and setting 3 (local logons) takes it only in part, \"ACTI\", so the "
        "later settings shift"}},
      {"line 4 missing",
       lines({"Title one", "Title two", "N", "E [Line 9]", "KESTRUM.BBS", "KESTRUM.SCR"}),
       nullptr,
       3,
       {"  a line may be missing before line 4: line 4 \"E [Line 9]\" reads as setting 5 (tag "
        "filter), and setting 4 (activity log) takes it",
        "  the file ends before setting 7 (ANSI bulletin)"}},
      {"line 5 missing",
       lines({"Title one", "Title two", "N", "ACTIVITY.1", "KESTRUM.BBS", "KESTRUM.SCR", "", ""}),
       nullptr,
       6,
       {"  a line may be missing before line 5: line 5 \"KESTRUM.BBS\" reads as setting 6 (text "
        "bulletin), and setting 5 (tag filter) takes it",
        "  setting 5 (tag filter) begins with \"K\", not E or I: no call will ever be listed"}},
      // Four letters on line 3 are a long line, not the next setting's.
      {"a long line is no missing line",
       lines({"Title one", "Title two", "NONE", "ACTIVITY.1", "E [Line 9]", "KESTRUM.BBS",
              "KESTRUM.SCR"}),
       nullptr,
       8,
       {"  line 3 is too long for setting 3 (local logons), 3 characters at most: its rest "
        "becomes setting 4 (activity log) and shifts the later ones"}},
      {"a UTF-8 title, and the command that converts the file",
       lines({"Caf\xc3\xa9 Board", "\xe2\x80\x93 nightly", "N", "ACTIVITY.1", "E", "", ""}),
       nullptr,
       8,
       {"  setting 1 (first title) holds UTF-8 text: the bulletins are CP437, where it shows "
        "garbled and off-centre; this converts the file to CP437: iconv -f UTF-8 -t "
        "CP437//TRANSLIT KESTRUM.CFG >KESTRUM.NEW && mv KESTRUM.NEW KESTRUM.CFG",
        "  setting 2 (second title) holds UTF-8 text: the bulletins are CP437, where it shows "
        "garbled and off-centre"}},
      {"a byte-order mark alone, and the command that drops it",
       lines({"\xef\xbb\xbfTitle one", "Title two", "N", "ACTIVITY.1", "E", "", ""}),
       nullptr,
       8,
       {"  setting 1 (first title) begins with a UTF-8 byte-order mark: the header shows it as "
        "three characters before the title; this converts the file to CP437: iconv -f UTF-8 -t "
        "CP437//TRANSLIT KESTRUM.CFG >KESTRUM.NEW && mv KESTRUM.NEW KESTRUM.CFG"}},
  };
  // Every case starts from new files, so a flag or an erased name cannot carry over into the next
  // one. Each is then used twice, first for the check and then for a plain run.
  for (const FaultCase& c : cases) {
    MemoryFileSystem files;
    files.files["KESTRUM.CFG"].bytes = c.settings;
    // The default log holds a separator and no call. It can be opened and read, so a case about
    // another file is not disturbed by a missing log or by something in a call.
    files.files["ACTIVITY.1"].bytes =
        "------------------------------------------------------------\r\n";
    if (c.fault) c.fault(files);
    // Taken after the fault and before the check, so that the comparison below sees only what the
    // check itself did.
    const auto before = contents(files);
    // Copied before the check as well: the run must meet the files as the check met them, not as
    // the check left them.
    MemoryFileSystem for_a_run = files;

    std::string report;
    EXPECT_EQ(run(files, {"--check"}, report), c.status) << c.name;
    // The check foretells what a run would write but must not write it: no bulletin may appear or
    // be emptied, and no error log may be made, although a run makes one.
    EXPECT_EQ(contents(files), before) << c.name;
    for (const std::string& line : c.lines_shown) {
      // The line feeds on both sides make this a match of one whole line. Without them, an
      // expected "Findings: none" would also be found inside a longer line. It also means that the
      // report's very first line can never match, having no line feed before it.
      EXPECT_NE(report.find("\n" + line + "\n"), std::string::npos) << c.name << ": no line\n"
                                                                    << line << "\nin\n"
                                                                    << report;
    }
    // Now the same files go through a run without --check. Its status shows whether the check told
    // the truth; its console text is printed only when the statuses differ, and the bulletins it
    // writes are not looked at here.
    std::string console;
    // Findings leave a run to complete.
    EXPECT_EQ(run(for_a_run, {}, console), c.status == kCheckFindings ? kComplete : c.status)
        << c.name << "\n"
        << console;
  }
}

}  // namespace
}  // namespace kestrum

namespace kestrum {
namespace {

// Sixty dashes, the same line that the first test writes out as its whole log. call() puts it at
// the head of each call.
const std::string kSeparator(60, '-');

// One call: separator, header, and a sign-off line unless `signs_off` is false.
std::string call(const std::string& header, bool signs_off = true) {
  std::string lines = kSeparator + "\r\n" + header + "\r\n      * Bulletin 1 read\r\n";
  if (signs_off) lines += "14:11 Signed off NORMALLY   Time Logged: 9\r\n";
  return lines;
}

// One row of the second test: a log, the options added to --check, and the status and report lines
// expected. The tag filter comes last so that rows which do not need their own can leave it off
// and get the default.
struct LogCase {
  const char* name;
  std::string log;
  std::vector<const char*> options;  // besides --check, and --date 2026-12-22 when none is given
  int status;
  std::vector<std::string> lines_shown;  // whole lines of the report
  std::string tag_filter = "E [Line 9]";
};

// The log as a run reads it: its bytes, its calls by date, and why the listed day's calls are
// or are not in the bulletin.
TEST(ParameterCheckLogTest, TheLogAsARunReadsIt) {
  // The three calls most cases are built from. This one is of the listed day and passes each test,
  // so it is the "1 listed" in the expected counts.
  const std::string listed = call("14:02 ROBIN EXAMPLE       [Line 2]  12-22-26");
  // Of the same day, but tagged [Local]. Setting 3 is "N" in this test, so it is counted among the
  // day's calls and then left out as a local logon.
  const std::string local = call("15:02 SYSOP locally       [Local]   12-22-26");
  // Dated one day before, so it is in the log's total but not in the counts for 12-22-26. With
  // --date=2026-12-21 it becomes the one call listed.
  const std::string earlier = call("09:00 ANNA OLDER         [Line 1]  12-21-26");
  const std::string three = listed + local + earlier;
  // Dropping each CR leaves the lines as they were, 12 for three calls, but makes the log 12 bytes
  // shorter. Expected sizes are therefore taken from the converted text itself and not written as
  // numbers.
  auto lf_only = [](std::string text) {
    std::string out;
    for (char c : text)
      if (c != '\r') out += c;
    return out;
  };
  // With each LF gone nothing ends a line any more: the same log counts as 1 line holding 12 CRs.
  auto cr_only = [](std::string text) {
    std::string out;
    for (char c : text)
      if (c != '\n') out += c;
    return out;
  };
  // Deliberately out of order, so a report that merely kept the log's order would fail. Nine dates
  // go in and seven are shown, newest first; 03-05-94 and 01-01-80 fall off the end. Year 00 must
  // rank above 99, and 80 below 94, so the two digits cannot be compared as plain numbers.
  std::string nine_dates;
  for (const char* date : {"12-31-99", "01-01-00", "03-05-94", "12-20-26", "12-21-26", "06-01-26",
                           "01-01-80", "12-19-26", "11-30-26"}) {
    nine_dates += call(std::string("10:00 ROBIN EXAMPLE       [Line 2]  ") + date);
  }
  const LogCase cases[] = {
      {"three calls, one left out as local",
       three,
       {},
       0,
       {"  " + std::to_string(three.size()) + " bytes, 12 lines, line ends CR LF",
        "  3 calls; the newest dates: 12-22-26 (2), 12-21-26 (1)",
        "  12-22-26, the day a run lists: 2 calls, 1 listed, 1 left out: 1 as local logons"}},
      {"LF alone, and another day asked for",
       lf_only(three),
       {"--date=2026-12-21"},
       0,
       {"  " + std::to_string(lf_only(three).size()) + " bytes, 12 lines, line ends LF",
        "  12-21-26, the day a run lists: 1 call, 1 listed"}},
      {"CR alone: one line",
       cr_only(three),
       {},
       8,
       {"  " + std::to_string(cr_only(three).size()) + " bytes, 1 line, line ends CR alone",
        "  the log holds 12 CRs without an LF after it: a run takes no line end there, and reads "
        "the lines on either side as one"}},
      {"mixed line ends",
       listed + lf_only(earlier),
       {},
       0,
       {"  " + std::to_string(listed.size() + lf_only(earlier).size()) +
        " bytes, 8 lines, line ends mixed: 4 CR LF, 4 LF alone, 0 CR alone"}},
      {"a Ctrl-Z before the end",
       listed + "\x1a" + earlier,
       {},
       8,
       {"  a Ctrl-Z on line 5 (byte " + std::to_string(listed.size() + 1) + ") ends it for a run",
        "  1 call; the newest dates: 12-22-26 (1)",
        "  a Ctrl-Z on line 5 of the log ends it for a run: the " + std::to_string(earlier.size()) +
            " bytes after it are never read"}},
      {"a Ctrl-Z as the last byte is no finding", three + "\x1a", {}, 0, {"Findings: none"}},
      {"NUL bytes",
       listed + "09:00 NOTE" + std::string(2, '\0') + "\r\n",
       {},
       8,
       {"  2 NUL bytes, the first on line 5",
        "  the log holds 2 NUL bytes, the first on line 5: a run's tests of a line stop at a "
        "NUL"}},
      {"a call without a sign-off takes in the next",
       earlier + call("14:02 ROBIN EXAMPLE       [Line 2]  12-22-26", false) + listed + local,
       {},
       8,
       {"  12-22-26, the day a run lists: 2 calls, 1 listed, 1 left out: 1 as local logons",
        "  1 call of 12-22-26 has no sign-off line and takes in the call after it, header on "
        "line 6"}},
      {"dates in other forms",
       call("14:02 ROBIN EXAMPLE       [Line 2]  2026-12-22") +
           call("14:02 ROBIN EXAMPLE       [Line 2]  22-12-26") +
           call("14:02 ROBIN EXAMPLE       [Line 2]  12_22_26") +
           call("14:02 ROBIN EXAMPLE       [Line 2]  12-22-2026") + listed,
       {},
       8,
       {"  5 calls; the newest dates: 12-22-26 (1)",
        "  4 call header lines carry the date in another form: line 2 \"2026-12-22\" (a "
        "four-digit year), line 6 \"22-12-26\" (the day first), line 10 \"12_22_26\" (another "
        "separator), ...; a run looks for MM-DD-YY, MM/DD/YY or MM.DD.YY"}},
      {"every reason to leave a call out",
       listed + local + call("25:00 ROBIN EXAMPLE       [Line 2]  12-22-26") +
           call("14:02 ROBIN EXAMPLE       [Line 9]  12-22-26") +
           call("14:02 HIDE ME             [Line 2]  12-22-26"),
       {"--hide", "Hide Me"},
       0,
       {"  12-22-26, the day a run lists: 5 calls, 1 listed, 4 left out: 1 with a logon time out "
        "of range, 1 as local logons, 1 by the tag filter, 1 by name (--hide)"}},
      // Tags match in their own letter case: the filter's must be the log's.
      {"a tag to include in other letters leaves out every call of the day",
       three,
       {},
       8,
       {"  12-22-26, the day a run lists: 2 calls, 0 listed, 2 left out: 1 as local logons, 1 by "
        "the tag filter",
        "  setting 5 (tag filter) includes [LINE 2], but 1 call of 12-22-26 is tagged [Line 2]: "
        "a tag matches only in the same letter case, so a run lists no call of that day; write "
        "[Line 2]"},
       "I [LINE 2] [Local]"},
      {"a tag to include in other letters leaves out some",
       three + call("16:00 KIM OTHER           [Line 3]  12-22-26") +
           call("17:00 KIM OTHER           [Line 2]  12-22-26"),
       {},
       8,
       {"  setting 5 (tag filter) includes [line 2], but 2 calls of 12-22-26 are tagged [Line 2]: "
        "a tag matches only in the same letter case, so a run leaves them out; write [Line 2]"},
       "I [Line 3] [line 2]"},
      {"a tag to exclude in other letters lets the calls in",
       three,
       {},
       8,
       {"  setting 5 (tag filter) excludes [LINE 2], but 1 call of 12-22-26 is tagged [Line 2]: "
        "a tag matches only in the same letter case, so a run lists it; write [Line 2]"},
       "E [LINE 2]"},
      {"a tag in the log's own letters is no finding",
       three,
       {},
       0,
       {"Findings: none"},
       "I [Line 2]"},
      // Names are looked for in every call of the log, of any day.
      {"a name to hide that no call has",
       three,
       {"--hide", "Robin Exampel", "--hide", "anna older"},
       8,
       {"  the name to hide \"Robin Exampel\" is the name of no call anywhere in the log: a run "
        "hides nobody by it"}},
      {"a name to hide of another day's call is no finding",
       three,
       {"--hide", "anna older"},
       0,
       {"Findings: none"}},
      {"the newest seven dates, 2000 after 1999",
       nine_dates,
       {},
       0,
       {"  9 calls; the newest dates: 12-21-26 (1), 12-20-26 (1), 12-19-26 (1), 11-30-26 (1), "
        "06-01-26 (1), 01-01-00 (1), 12-31-99 (1)"}},
  };
  for (const LogCase& c : cases) {
    MemoryFileSystem files;
    // Settings 6 and 7 are left blank, since these cases are about the log; only setting 5 differs
    // from row to row.
    files.files["KESTRUM.CFG"].bytes =
        lines({"Title one", "Title two", "N", "ACTIVITY.1", c.tag_filter, "", ""});
    files.files["ACTIVITY.1"].bytes = c.log;
    std::vector<const char*> args = {"--check"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // Only the first option is looked at, so a row with its own date must put it first; otherwise
    // a second --date is added after it. Comparing six characters accepts both --date and
    // --date=2026-12-21, and testing for an empty list first keeps options[0] from being read when
    // there is none.
    if (c.options.empty() || std::string_view(c.options[0]).substr(0, 6) != "--date") {
      args.insert(args.end(), {"--date", "2026-12-22"});
    }
    std::string report;
    // Unlike the first test, no plain run follows and the files are not compared. The whole report
    // is printed with a wrong status, as the status alone would not say which finding was missing
    // or unexpected.
    EXPECT_EQ(run(files, args, report), c.status) << c.name << "\n" << report;
    for (const std::string& line : c.lines_shown) {
      // Whole lines again, so a count such as "1 listed" cannot pass as part of a longer line with
      // further reasons behind it.
      EXPECT_NE(report.find("\n" + line + "\n"), std::string::npos) << c.name << ": no line\n"
                                                                    << line << "\nin\n"
                                                                    << report;
    }
  }
}

}  // namespace
}  // namespace kestrum
