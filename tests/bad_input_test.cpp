// Whole runs on the inputs a real board produces when things go wrong: garbage, stray control
// bytes, endless lines, missing line ends, huge numbers, broken settings and files that cannot
// be opened. Each case states its exact outcome, and every run is checked to leave the files
// it reads as they were and the error log grown by whole records only.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "program/run_sequence.h"
#include "support/memory_file.h"
#include "support/memory_file_system.h"
#include "support/run_invariants.h"

namespace kestrum {
namespace {

const CalendarDate kDate{2026, 12, 22, 2};  // Tuesday 22 December 2026
const std::string kDmy = "22-12-26";
const std::string kEarlierRecord = "21-12-26\r\nCannot find logfile : ACTIVITY.1\r\n";
const std::string kOldText = "yesterday's text bulletin\r\n";
const std::string kOldAnsi = "yesterday's ANSI bulletin\r\n";

std::string lines(const std::vector<std::string>& texts, const std::string& end = "\r\n") {
  std::string file;
  for (const std::string& text : texts) file += text + end;
  return file;
}

const std::vector<std::string> kSettingLines = {
    "Title one", "Title two", "N", "ACTIVITY.1", "E [Line 9]", "KESTRUM.BBS", "KESTRUM.SCR"};
const std::string kSettings = lines(kSettingLines);

std::string settings_with(int line, const std::string& text) {
  std::vector<std::string> texts = kSettingLines;
  texts[static_cast<std::size_t>(line - 1)] = text;
  return lines(texts);
}

std::string repeated(const std::string& text, std::size_t times) {
  std::string all;
  for (std::size_t i = 0; i < times; ++i) all += text;
  return all;
}

std::string padded(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

// A call header line: time, the name filling its 20 columns, tag, date.
std::string header(const std::string& time, const std::string& name, const std::string& tag,
                   const std::string& date) {
  return time + " " + padded(name, 20) + tag + "  " + date;
}

const std::string kSeparator = std::string(60, '-');
const std::string kRobinHeader = header("07:05", "ROBIN EXAMPLE", "[Line 2]", "12-22-26");
const std::string kRobinUpload = "07:09 TEST.ZIP UPLOADED";
const std::string kRobinSignOff = "07:20 Signed off NORMALLY   Time Logged: 15";
const std::string kRobin = lines({kSeparator, kRobinHeader, kRobinUpload, kRobinSignOff});
const std::string kJane = lines({kSeparator, header("09:05", "JANE DOE", "[Line 1]", "12/22/26"),
                                 "09:20 GAMES.ZIP downloaded from area 4",
                                 "09:42 Off by DROPPING CARRIER   Time Logged: 37"});

// A grid line of the text bulletin: its cells between bars. A '?' in a cell stands for any one
// byte, where the rules leave the value to the implementer.
std::string framed(const std::vector<std::string>& cells) {
  std::string line = "\xb3";
  for (const std::string& cell : cells) line += cell + "\xb3";
  return line;
}

bool matches(const std::string& expected, const std::string& actual) {
  if (expected.size() != actual.size()) return false;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] != '?' && expected[i] != actual[i]) return false;
  }
  return true;
}

const std::string kRobinRow = framed({"07:05", "07:20 ", padded("ROBIN EXAMPLE", 20), "  15", "  0",
                                      "  1", "  0", "  0", "  0", "    ", "    ", "    "});
const std::string kJaneRow = framed({"09:05", "09:42 ", padded("JANE DOE", 20), "  37", "  0",
                                     "  0", "  1", "  0", "  0", "    ", "    ", "   C"});
const std::string kNoCallers =
    "\xb3" + std::string(26, ' ') + "No callers today" + std::string(31, ' ') + "\xb3";

// The totals line: the calls part, then minutes, messages, uploads, downloads, bulletins,
// questionnaires, newsletters and mail calls as written in their cells.
std::string totals(const std::string& calls, const std::vector<std::string>& cells) {
  std::vector<std::string> all = {calls};
  all.insert(all.end(), cells.begin(), cells.end());
  all.push_back("    ");
  return framed(all);
}
const std::string kRobinTotals =
    totals("Calls:  1 New:  0 Carrier:  0    ",
           {"  15", "  0", "  1", "  0", "  0", "  0", "   0", "   0"});

// What a bulletin holds after the run.
enum class Left { kUntouched, kEmpty, kComplete };

struct BadInput {
  const char* name;
  std::string parameters;  // KESTRUM.CFG
  std::string log;         // ACTIVITY.1
  std::function<void(MemoryFileSystem&)> fault;
  int status;
  std::string console;            // after the banner lines
  std::vector<std::string> told;  // the records' message lines, in order
  Left text;                      // KESTRUM.BBS
  Left ansi;                      // KESTRUM.SCR
  std::vector<std::string> rows;  // when the text bulletin is complete: its caller rows
  std::string summary;            // and its totals line or no-callers line
  std::vector<std::pair<std::string, std::string>> also;  // other files the run leaves
  friend void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }
};

std::string digits_from(std::size_t offset, std::size_t count) {
  std::string text;
  for (std::size_t i = offset; i < offset + count; ++i) text += static_cast<char>('0' + i % 10);
  return text;
}

// Every byte value but Ctrl-Z, 64 times over: it never holds ten hyphens in a row or any
// event phrase.
std::string garbage() {
  std::string bytes;
  for (int round = 0; round < 64; ++round) {
    for (int value = 0; value < 256; ++value) {
      if (value != 0x1a) bytes += static_cast<char>(value);
    }
  }
  return bytes;
}

const std::string kNul(1, '\0');

std::vector<BadInput> bad_inputs() {
  const std::string a59(59, 'A');
  const std::string cannot_find_log = "Cannot find logfile : ACTIVITY.1";
  return {
      // The parameter file.
      {"EmptyParameterFile",
       "",
       kRobin,
       nullptr,
       3,
       "Error in parameter file : line 1\n",
       {"Error in parameter file : line 1"},
       Left::kUntouched,
       Left::kUntouched,
       {},
       "",
       {}},
      {"ParameterFileWithBareCarriageReturns",
       lines(kSettingLines, "\r"),
       kRobin,
       nullptr,
       3,
       "Error in parameter file : line 2\n",
       {"Error in parameter file : line 2"},
       Left::kUntouched,
       Left::kUntouched,
       {},
       "",
       {}},
      {"CtrlZInTheParameterFile",
       lines({"Title one", "Title two", "N"}) + "\x1a" + lines({"ACTIVITY.1", "E", "B", "S"}),
       kRobin,
       nullptr,
       3,
       "Error in parameter file : line 4\n",
       {"Error in parameter file : line 4"},
       Left::kUntouched,
       Left::kUntouched,
       {},
       "",
       {}},
      // One line of 10,000 letters fills all seven settings; both bulletins get the same path.
      {"TenThousandCharacterParameterLine",
       std::string(10000, 'A') + "\r\n" + kSettings,
       kRobin,
       nullptr,
       6,
       "Cannot open ANSI bulletin file : " + a59 + "\n",
       {"Cannot open ANSI bulletin file : " + a59},
       Left::kUntouched,
       Left::kUntouched,
       {},
       "",
       {{a59, ""}}},
      {"OneMebibyteParameterFileOnOneLine",
       digits_from(0, 1 << 20),
       kRobin,
       nullptr,
       1,
       "Cannot find logfile : " + digits_from(144, 59) + "\n",
       {"Cannot find logfile : " + digits_from(144, 59)},
       Left::kUntouched,
       Left::kUntouched,
       {},
       "",
       {{digits_from(281, 59), ""}, {digits_from(340, 59), ""}}},
      {"OneMebibyteAfterTheSeventhLine",
       kSettings + std::string(1 << 20, '\xff'),
       kRobin,
       nullptr,
       0,
       ".\n\n",
       {},
       Left::kComplete,
       Left::kComplete,
       {kRobinRow},
       kRobinTotals,
       {}},
      // A NUL ends a setting: the log path is ACTIVITY.1 and the filter excludes no tag.
      {"NulInParameterLines",
       lines({"Title one", "Title two", "N", "ACTIVITY.1" + kNul + ".OLD", "E" + kNul + "[Line 2]",
              "KESTRUM.BBS", "KESTRUM.SCR"}),
       kRobin,
       nullptr,
       0,
       ".\n\n",
       {},
       Left::kComplete,
       Left::kComplete,
       {kRobinRow},
       kRobinTotals,
       {}},
      {"ParameterFileIsADirectory",
       kSettings,
       kRobin,
       [](MemoryFileSystem& fs) { fs.files["KESTRUM.CFG"].directory = true; },
       2,
       "Cannot find parameter file : KESTRUM.CFG\n",
       {"Cannot find parameter file : KESTRUM.CFG"},
       Left::kUntouched,
       Left::kUntouched,
       {},
       "",
       {}},
      {"UnreadableParameterFile",
       kSettings,
       kRobin,
       [](MemoryFileSystem& fs) { fs.files["KESTRUM.CFG"].unreadable = true; },
       2,
       "Cannot find parameter file : KESTRUM.CFG\n",
       {"Cannot find parameter file : KESTRUM.CFG"},
       Left::kUntouched,
       Left::kUntouched,
       {},
       "",
       {}},
      {"ErrorLogIsADirectory",
       kSettings,
       kRobin,
       [](MemoryFileSystem& fs) {
         fs.files["KESTRUM.ERR"].bytes.clear();
         fs.files["KESTRUM.ERR"].directory = true;
       },
       4,
       "Cannot open KESTRUM.ERR\n",
       {},
       Left::kUntouched,
       Left::kUntouched,
       {},
       "",
       {}},
      {"UnwritableErrorLog",
       kSettings,
       kRobin,
       [](MemoryFileSystem& fs) { fs.files["KESTRUM.ERR"].unwritable = true; },
       4,
       "Cannot open KESTRUM.ERR\n",
       {},
       Left::kUntouched,
       Left::kUntouched,
       {},
       "",
       {}},

      // The activity log.
      {"BinaryGarbage",
       kSettings,
       garbage() + "\r\n" + lines({kSeparator, kRobinHeader}) + garbage() + "\r\n" +
           lines({kRobinUpload, kRobinSignOff}),
       nullptr,
       0,
       ".\n\n",
       {},
       Left::kComplete,
       Left::kComplete,
       {kRobinRow},
       kRobinTotals,
       {}},
      // A NUL hides the rest of its line: the first separator, the second call's date, the
      // upload and the first sign-off line are not seen.
      {"NulBytes",
       kSettings,
       kNul + kJane +
           lines({kSeparator, header("08:00", "NUL CALLER", "[Line 3]", kNul + "12-22-26"),
                  "08:10 Signed off NORMALLY   Time Logged: 10", kSeparator, kRobinHeader,
                  "07:09 TEST" + kNul + ".ZIP UPLOADED",
                  kNul + "07:15 Signed off NORMALLY   Time Logged: 10", kRobinSignOff}),
       nullptr,
       0,
       "..\n\n",
       {},
       Left::kComplete,
       Left::kComplete,
       {framed({"07:05", "07:20 ", padded("ROBIN EXAMPLE", 20), "  15", "  0", "  0", "  0", "  0",
                "  0", "    ", "    ", "    "})},
       totals("Calls:  1 New:  0 Carrier:  0    ",
              {"  15", "  0", "  0", "  0", "  0", "  0", "   0", "   0"}),
       {}},
      {"CtrlZBetweenCalls",
       kSettings,
       kRobin + "\x1a" + kJane,
       nullptr,
       0,
       ".\n\n",
       {},
       Left::kComplete,
       Left::kComplete,
       {kRobinRow},
       kRobinTotals,
       {}},
      // The call cut off by the Ctrl-Z keeps what it had; its logoff time is the
      // implementer's.
      {"CtrlZInsideACall",
       kSettings,
       kRobin +
           lines({kSeparator, header("09:05", "JANE DOE", "[Line 1]", "12/22/26"),
                  "09:20 GAMES.ZIP downloaded from area 4"}) +
           "\x1a" + lines({"09:42 Off by DROPPING CARRIER   Time Logged: 37"}),
       nullptr,
       0,
       "..\n\n",
       {},
       Left::kComplete,
       Left::kComplete,
       {kRobinRow, framed({"09:05", "??????", padded("JANE DOE", 20), "   0", "  0", "  0", "  1",
                           "  0", "  0", "    ", "    ", "    "})},
       totals("Calls:  2 New:  0 Carrier:  0    ",
              {"  15", "  0", "  1", "  1", "  0", "  0", "   0", "   0"}),
       {}},
      // 10,000 hyphens are 113 reads, each a separator or the header line after one; the last
      // is a separator, so the next call's separator is taken as its header line and that
      // call is lost. The call after it is found again.
      {"TenThousandHyphens",
       kSettings,
       lines({std::string(10000, '-')}) + kRobin + kJane,
       nullptr,
       0,
       ".\n\n",
       {},
       Left::kComplete,
       Left::kComplete,
       {kJaneRow},
       totals("Calls:  1 New:  0 Carrier:  1    ",
              {"  37", "  0", "  0", "  1", "  0", "  0", "   0", "   0"}),
       {}},
      // Each of the 113 reads of the first long line holds an UPLOADED; in the second the one
      // UPLOADED straddles the cut after the 89th character.
      {"TenThousandCharacterEventLines",
       kSettings,
       lines({kSeparator, kRobinHeader, kRobinUpload, repeated("UPLOADED", 1250),
              std::string(85, 'x') + "UPLOADED" + std::string(10000 - 93, 'y'), kRobinSignOff}),
       nullptr,
       0,
       ".\n\n",
       {},
       Left::kComplete,
       Left::kComplete,
       {framed({"07:05", "07:20 ", padded("ROBIN EXAMPLE", 20), "  15", "  0", "114", "  0", "  0",
                "  0", "    ", "    ", "    "})},
       totals("Calls:  1 New:  0 Carrier:  0    ",
              {"  15", "  0", "114", "  0", "  0", "  0", "   0", "   0"}),
       {}},
      {"TenThousandCharacterHeaderLine",
       kSettings,
       lines({kSeparator, kRobinHeader + std::string(10000 - kRobinHeader.size(), 'x'),
              kRobinUpload, kRobinSignOff}),
       nullptr,
       0,
       ".\n\n",
       {},
       Left::kComplete,
       Left::kComplete,
       {kRobinRow},
       kRobinTotals,
       {}},
      // Lines of exactly 89 characters need no line end: each read takes one.
      {"LogWithoutLineEnds",
       kSettings,
       padded("----------", 89) + padded(kRobinHeader, 89) + padded(kRobinUpload, 89) +
           padded(kRobinSignOff, 89),
       nullptr,
       0,
       ".\n\n",
       {},
       Left::kComplete,
       Left::kComplete,
       {kRobinRow},
       kRobinTotals,
       {}},
      {"LogEndsWithoutLineEnd",
       kSettings,
       kRobin.substr(0, kRobin.size() - 2),
       nullptr,
       0,
       ".\n\n",
       {},
       Left::kComplete,
       Left::kComplete,
       {kRobinRow},
       kRobinTotals,
       {}},
      // A bare CR is no line end: after an 89-character separator the next read holds the
      // header, the upload and the start of the sign-off line, which is cut before its phrase.
      {"BareCarriageReturns",
       kSettings,
       lines({std::string(88, '-'), kRobinHeader, kRobinUpload, kRobinSignOff}, "\r"),
       nullptr,
       0,
       ".\n\n",
       {},
       Left::kComplete,
       Left::kComplete,
       {framed({"07:05", "??????", padded("ROBIN EXAMPLE", 20), "   0", "  0", "  0", "  0", "  0",
                "  0", "    ", "    ", "    "})},
       totals("Calls:  1 New:  0 Carrier:  0    ",
              {"   0", "  0", "  0", "  0", "  0", "  0", "   0", "   0"}),
       {}},

      // Numbers.
      {"MinutesOfNineDigits",
       kSettings,
       lines({kSeparator, kRobinHeader, kRobinUpload,
              "07:20 Signed off NORMALLY   Time Logged: 123456789"}),
       nullptr,
       0,
       ".\n\n",
       {},
       Left::kComplete,
       Left::kComplete,
       {framed({"07:05", "07:20 ", padded("ROBIN EXAMPLE", 20), "1234", "  0", "  1", "  0", "  0",
                "  0", "    ", "    ", "    "})},
       totals("Calls:  1 New:  0 Carrier:  0    ",
              {"1234", "  0", "  1", "  0", "  0", "  0", "   0", "   0"}),
       {}},
      {"LogonTimesAtAndBeyondTheirBounds",
       kSettings,
       lines({kSeparator, header("99:99", "LATE CALLER", "[Line 2]", "12-22-26"),
              "99:99 Signed off NORMALLY   Time Logged: 1", kSeparator,
              header("24:60", "EDGE CALLER", "[Line 2]", "12-22-26"),
              "00:01 Signed off NORMALLY   Time Logged: 1"}),
       nullptr,
       0,
       "..\n\n",
       {},
       Left::kComplete,
       Left::kComplete,
       {framed({"24:60", "00:01 ", padded("EDGE CALLER", 20), "   1", "  0", "  0", "  0", "  0",
                "  0", "    ", "    ", "    "})},
       totals("Calls:  1 New:  0 Carrier:  0    ",
              {"   1", "  0", "  0", "  0", "  0", "  0", "   0", "   0"}),
       {}},
      {"NegativeTimesAndMinutes",
       kSettings,
       lines({kSeparator, header("-1:-5", "NEGATIVE TIME", "[Line 2]", "12-22-26"),
              "+7:+9 Signed off NORMALLY   Time Logged: -999"}),
       nullptr,
       0,
       ".\n\n",
       {},
       Left::kComplete,
       Left::kComplete,
       {framed({"-01:-05", "07:09 ", padded("NEGATIVE TIME", 20), "-999", "  0", "  0", "  0",
                "  0", "  0", "    ", "    ", "    "})},
       totals("Calls:  1 New:  0 Carrier:  0    ",
              {"-999", "  0", "  0", "  0", "  0", "  0", "   0", "   0"}),
       {}},
      // Four calls of 9999 minutes: the day's sum stops at the largest 16-bit value.
      {"DayMinutesBeyondSixteenBits",
       kSettings,
       repeated(lines({kSeparator, kRobinHeader, kRobinUpload,
                       "07:20 Signed off NORMALLY   Time Logged: 9999"}),
                4),
       nullptr,
       0,
       "....\n\n",
       {},
       Left::kComplete,
       Left::kComplete,
       std::vector<std::string>(
           4, framed({"07:05", "07:20 ", padded("ROBIN EXAMPLE", 20), "9999", "  0", "  1", "  0",
                      "  0", "  0", "    ", "    ", "    "})),
       totals("Calls:  4 New:  0 Carrier:  0    ",
              {"32767", "  0", "  4", "  0", "  0", "  0", "   0", "   0"}),
       {}},
      {"UploadsBeyondSixteenBits",
       kSettings,
       lines({kSeparator, kRobinHeader}) + repeated("UPLOADED\r\n", 40000) + lines({kRobinSignOff}),
       nullptr,
       0,
       ".\n\n",
       {},
       Left::kComplete,
       Left::kComplete,
       {framed({"07:05", "07:20 ", padded("ROBIN EXAMPLE", 20), "  15", "  0", "32767", "  0",
                "  0", "  0", "    ", "    ", "    "})},
       totals("Calls:  1 New:  0 Carrier:  0    ",
              {"  15", "  0", "32767", "  0", "  0", "  0", "   0", "   0"}),
       {}},

      // Files that cannot be opened, read or written.
      {"LogIsADirectory",
       kSettings,
       "",
       [](MemoryFileSystem& fs) { fs.files["ACTIVITY.1"].directory = true; },
       1,
       cannot_find_log + "\n",
       {cannot_find_log},
       Left::kEmpty,
       Left::kEmpty,
       {},
       "",
       {}},
      {"UnreadableLog",
       kSettings,
       kRobin,
       [](MemoryFileSystem& fs) { fs.files["ACTIVITY.1"].unreadable = true; },
       1,
       cannot_find_log + "\n",
       {cannot_find_log},
       Left::kEmpty,
       Left::kEmpty,
       {},
       "",
       {}},
      {"TextBulletinIsADirectory",
       settings_with(6, "BBS"),
       kRobin,
       [](MemoryFileSystem& fs) { fs.files["BBS"].directory = true; },
       5,
       "Cannot open TEXT bulletin file : BBS\n",
       {"Cannot open TEXT bulletin file : BBS"},
       Left::kUntouched,
       Left::kUntouched,
       {},
       "",
       {}},
      {"UnwritableTextBulletin",
       kSettings,
       kRobin,
       [](MemoryFileSystem& fs) { fs.files["KESTRUM.BBS"].unwritable = true; },
       5,
       "Cannot open TEXT bulletin file : KESTRUM.BBS\n",
       {"Cannot open TEXT bulletin file : KESTRUM.BBS"},
       Left::kUntouched,
       Left::kUntouched,
       {},
       "",
       {}},
      {"AnsiBulletinIsADirectory",
       kSettings,
       kRobin,
       [](MemoryFileSystem& fs) {
         fs.files["KESTRUM.SCR"].bytes.clear();
         fs.files["KESTRUM.SCR"].directory = true;
       },
       6,
       "Cannot open ANSI bulletin file : KESTRUM.SCR\n",
       {"Cannot open ANSI bulletin file : KESTRUM.SCR"},
       Left::kEmpty,
       Left::kUntouched,
       {},
       "",
       {}},
      {"UnwritableAnsiBulletin",
       kSettings,
       kRobin,
       [](MemoryFileSystem& fs) { fs.files["KESTRUM.SCR"].unwritable = true; },
       6,
       "Cannot open ANSI bulletin file : KESTRUM.SCR\n",
       {"Cannot open ANSI bulletin file : KESTRUM.SCR"},
       Left::kEmpty,
       Left::kUntouched,
       {},
       "",
       {}},
      {"TextBulletinIsTheLog",
       settings_with(6, "ACTIVITY.1"),
       kRobin,
       nullptr,
       5,
       "Cannot open TEXT bulletin file : ACTIVITY.1\n",
       {"Cannot open TEXT bulletin file : ACTIVITY.1"},
       Left::kUntouched,
       Left::kUntouched,
       {},
       "",
       {}},
      {"AnsiBulletinIsTheLog",
       settings_with(7, "ACTIVITY.1"),
       kRobin,
       nullptr,
       6,
       "Cannot open ANSI bulletin file : ACTIVITY.1\n",
       {"Cannot open ANSI bulletin file : ACTIVITY.1"},
       Left::kEmpty,
       Left::kUntouched,
       {},
       "",
       {}},
      {"FullDiskUnderTheTextBulletin",
       kSettings,
       kRobin,
       [](MemoryFileSystem& fs) { fs.files["KESTRUM.BBS"].capacity = 0; },
       5,
       ".\n\nCannot write TEXT bulletin file : KESTRUM.BBS\n",
       {"Cannot write TEXT bulletin file : KESTRUM.BBS"},
       Left::kEmpty,
       Left::kComplete,
       {},
       "",
       {}},
      {"FullDiskUnderBothBulletins",
       kSettings,
       kRobin,
       [](MemoryFileSystem& fs) {
         fs.files["KESTRUM.BBS"].capacity = 0;
         fs.files["KESTRUM.SCR"].capacity = 0;
       },
       5,
       ".\n\nCannot write TEXT bulletin file : KESTRUM.BBS\n"
       "Cannot write ANSI bulletin file : KESTRUM.SCR\n",
       {"Cannot write TEXT bulletin file : KESTRUM.BBS",
        "Cannot write ANSI bulletin file : KESTRUM.SCR"},
       Left::kEmpty,
       Left::kEmpty,
       {},
       "",
       {}},
      // A close can fail on its own, as on a quota or a network share that reports only then:
      // the bulletin may be lost, and the run says so as for a failed write.
      {"TextBulletinCloseFails",
       kSettings,
       kRobin,
       [](MemoryFileSystem& fs) { fs.files["KESTRUM.BBS"].close_fails = true; },
       5,
       ".\n\nCannot write TEXT bulletin file : KESTRUM.BBS\n",
       {"Cannot write TEXT bulletin file : KESTRUM.BBS"},
       Left::kComplete,
       Left::kComplete,
       {kRobinRow},
       kRobinTotals,
       {}},
      {"AnsiBulletinCloseFails",
       kSettings,
       kRobin,
       [](MemoryFileSystem& fs) { fs.files["KESTRUM.SCR"].close_fails = true; },
       6,
       ".\n\nCannot write ANSI bulletin file : KESTRUM.SCR\n",
       {"Cannot write ANSI bulletin file : KESTRUM.SCR"},
       Left::kComplete,
       Left::kComplete,
       {kRobinRow},
       kRobinTotals,
       {}},
      {"BothBulletinClosesFail",
       kSettings,
       kRobin,
       [](MemoryFileSystem& fs) {
         fs.files["KESTRUM.BBS"].close_fails = true;
         fs.files["KESTRUM.SCR"].close_fails = true;
       },
       5,
       ".\n\nCannot write TEXT bulletin file : KESTRUM.BBS\n"
       "Cannot write ANSI bulletin file : KESTRUM.SCR\n",
       {"Cannot write TEXT bulletin file : KESTRUM.BBS",
        "Cannot write ANSI bulletin file : KESTRUM.SCR"},
       Left::kComplete,
       Left::kComplete,
       {kRobinRow},
       kRobinTotals,
       {}},
      // Nowhere is left to tell of a failed close of the error log: the console has told the
      // record already, and a run that wrote none has lost nothing.
      {"ErrorLogCloseFailsAfterARecord",
       settings_with(4, "MISSING.LOG"),
       kRobin,
       [](MemoryFileSystem& fs) { fs.files["KESTRUM.ERR"].close_fails = true; },
       1,
       "Cannot find logfile : MISSING.LOG\n",
       {"Cannot find logfile : MISSING.LOG"},
       Left::kEmpty,
       Left::kEmpty,
       {},
       "",
       {}},
      {"ErrorLogCloseFailsOnACompleteRun",
       kSettings,
       kRobin,
       [](MemoryFileSystem& fs) { fs.files["KESTRUM.ERR"].close_fails = true; },
       0,
       ".\n\n",
       {},
       Left::kComplete,
       Left::kComplete,
       {kRobinRow},
       kRobinTotals,
       {}},
      // A bad sector after the first block: what was read is in the bulletins, the rest is
      // lost, and the run says so.
      {"ReadErrorInTheLog",
       kSettings,
       kRobin + repeated("filler\r\n", 40000) + kJane,
       [](MemoryFileSystem& fs) { fs.files["ACTIVITY.1"].read_fails_at = kReadBlockSize + 1; },
       1,
       ".\n\nCannot read logfile : ACTIVITY.1\n",
       {"Cannot read logfile : ACTIVITY.1"},
       Left::kComplete,
       Left::kComplete,
       {kRobinRow},
       kRobinTotals,
       {}},
  };
}

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, EndsAsTheRulesSay) {
  const BadInput& c = GetParam();
  MemoryFileSystem files;
  files.files["KESTRUM.CFG"].bytes = c.parameters;
  files.files["ACTIVITY.1"].bytes = c.log;
  files.files["KESTRUM.ERR"].bytes = kEarlierRecord;
  files.files["KESTRUM.BBS"].bytes = kOldText;
  files.files["KESTRUM.SCR"].bytes = kOldAnsi;
  if (c.fault) c.fault(files);
  MemoryFileSystem before = files;

  MemorySink out;
  int status;
  {
    Console console(out, false);
    const char* argv[] = {"kestrum"};
    status = run_kestrum(1, argv, kDate, files, console);
  }

  EXPECT_EQ(status, c.status);
  EXPECT_EQ(out.bytes(), run_invariants::banner_lines() + c.console);
  EXPECT_EQ(run_invariants::unchanged("the parameter file", before.bytes("KESTRUM.CFG"),
                                      files.bytes("KESTRUM.CFG")),
            "");
  EXPECT_EQ(run_invariants::unchanged("the activity log", before.bytes("ACTIVITY.1"),
                                      files.bytes("ACTIVITY.1")),
            "");
  std::vector<std::string> told;
  EXPECT_EQ(run_invariants::error_log_growth(before.bytes("KESTRUM.ERR"),
                                             files.bytes("KESTRUM.ERR"), {kDmy}, told),
            "");
  EXPECT_EQ(told, c.told);
  EXPECT_EQ(run_invariants::console_tells(out.bytes(), status, told), "");

  const std::string& text = files.bytes("KESTRUM.BBS");
  const std::string& ansi = files.bytes("KESTRUM.SCR");
  auto expect_left = [](Left left, const std::string& bytes, const std::string& old) {
    if (left == Left::kUntouched) {
      EXPECT_EQ(bytes, old);
    } else if (left == Left::kEmpty) {
      EXPECT_EQ(bytes, "");
    }
  };
  expect_left(c.text, text, before.bytes("KESTRUM.BBS"));
  expect_left(c.ansi, ansi, before.bytes("KESTRUM.SCR"));
  if (c.text == Left::kComplete) {
    EXPECT_EQ(run_invariants::complete_text(text), "");
    std::vector<std::string> rows = run_invariants::caller_rows(text);
    ASSERT_EQ(rows.size(), c.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_TRUE(matches(c.rows[i], rows[i])) << "row " << i << ": " << rows[i];
    }
    EXPECT_EQ(run_invariants::summary_line(text), c.summary);
  }
  if (c.ansi == Left::kComplete) {
    EXPECT_EQ(run_invariants::complete_ansi(ansi), "");
  }
  if (c.text == Left::kComplete && c.ansi == Left::kComplete) {
    EXPECT_EQ(run_invariants::bulletins_agree(text, ansi), "");
  }
  for (const auto& [name, bytes] : c.also) {
    ASSERT_TRUE(files.exists(name)) << name;
    EXPECT_EQ(files.bytes(name), bytes) << name;
  }
}

std::string case_name(const ::testing::TestParamInfo<BadInput>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputTest, ::testing::ValuesIn(bad_inputs()), case_name);

}  // namespace
}  // namespace kestrum
