// `kestrum --check` on the real disk: for each parameter file, the exact report and status,
// and not one file of the folder created, changed or emptied.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "io/account_access.h"
#include "support/platform.h"
#include "support/program_run.h"

namespace kestrum::testing {
namespace {

// Builds a small board folder on disk for each row of one table, runs the real program in it and
// compares console text, exit status and folder contents with what the row expects. The expected
// text is put together by helpers from the settings, findings and closing line, so a row states
// only what differs. The parts that depend on the machine, namely the scratch folder's path, the
// activity log section and the note for root, are added by the test just before comparing. The
// same table then drives real runs, which ties the status the check foretells to the one a run
// ends with. A last test covers command lines that are refused.
const char* const kNames[7] = {"first title", "second title",  "local logons", "activity log",
                               "tag filter",  "text bulletin", "ANSI bulletin"};

// One setting as the check shows it: where it came from, what was read, what a run does.
struct Shown {
  // Counts from 1 to 7, as the report prints it; the name is looked up at setting - 1, so a value
  // outside that range would read past the ends of kNames.
  int setting;
  std::string from;  // "line 3" or "rest of line 3"
  std::string read;  // as shown, quotes and all, with any note after them
  std::string meaning;
};

// Builds the whole expected console text in the order the check prints it: heading, settings,
// findings, closing line. The comparison is exact, so every blank line and indent here is part of
// what is tested.
std::string report(const std::string& parameter_file, const std::vector<Shown>& settings,
                   const std::vector<std::string>& findings, const std::string& ending) {
  std::string out = "The parameter file " + parameter_file + ", as a run reads it:\n";
  // With no settings, as for a missing parameter file, this blank line is left out, so that only
  // one blank line stands between the heading and the findings.
  if (!settings.empty()) out += "\n";
  for (const Shown& s : settings) {
    out += "setting " + std::to_string(s.setting) + " (" + kNames[s.setting - 1] + "), " + s.from +
           ": " + s.read + "\n  " + s.meaning + "\n";
  }
  // This newline, directly before "Findings", is the place the test searches for when it inserts
  // the log section and the root note. Changing the spacing here moves or breaks both insertions.
  out += "\n";
  if (findings.empty()) {
    out += "Findings: none\n";
  } else {
    out += "Findings:\n";
    for (const std::string& f : findings) out += "  " + f + "\n";
  }
  return out + "\n" + ending + "\n";
}

// Goes with status 0, when there are no findings. The one below goes with status 8, when a run
// would still complete but the check has something to report.
const std::string kComplete =
    "Exit status 0: a run would open all its files and write the bulletins.";
const std::string kCompleteWithFindings =
    "Exit status 8: a run would open all its files and write the bulletins, with the findings "
    "above.";

// Builds the closing line for a run that cannot complete. stops(2, "Cannot find parameter file :
// NOPE.CFG") gives: Exit status 2: a run would stop with "Cannot find parameter file : NOPE.CFG".
// The status here is text only; the row states it again as a number for the comparison with the
// real exit status.
std::string stops(int status, const std::string& message) {
  // Appended in steps: a literal plus a temporary string draws a false -Wrestrict from g++ 12
  // on 32-bit ARM.
  std::string out = "Exit status ";
  out += std::to_string(status);
  out += ": a run would stop with \"" + message + "\".";
  return out;
}

// Ends every text with CR LF, the last one too, so an empty text still makes a line of its own.
// Seven empty texts give 14 bytes, not an empty file. A row that needs a file without a final line
// end writes its bytes out by hand.
std::string lines(const std::vector<std::string>& texts) {
  std::string file;
  for (const std::string& text : texts) file += text + "\r\n";
  return file;
}

const std::string kTitle1 = "Today's callers on the board";
const std::string kTitle2 = "All lines, local logons left out";
// Must stay above kTrailingBlanks, which copies it: constants of this kind are initialised in the
// order they stand in the file. The same holds for the two titles and kTitles.
const std::string kEmptied = "an existing file, emptied and rewritten on every run";
const std::vector<Shown> kTitles = {
    {1, "line 1", "\"" + kTitle1 + "\"", "centred in the header: \"" + kTitle1 + "\""},
    {2, "line 2", "\"" + kTitle2 + "\"", "centred in the header: \"" + kTitle2 + "\""}};

std::vector<Shown> with_titles(std::vector<Shown> rest) {
  std::vector<Shown> all = kTitles;
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

// One row of the table. The rows are filled by position, so a new field belongs at the end with a
// default value, as log has; put anywhere else, it would shift the values of every row.
struct CheckCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters and digits, as GoogleTest requires of parameter names.
  const char* name;
  std::string parameters;                    // KESTRUM.CFG; none when empty
  std::vector<std::string> folders;          // made before the files
  std::map<std::string, std::string> files;  // besides KESTRUM.CFG
  // The real run gets these too, without --check. When there are any, the last one is the
  // parameter file's path, which the expected root note relies on.
  std::vector<std::string> args;             // after --check
  // Holds neither the log section nor the root note, which the test inserts, and may hold the
  // marks {here} and {board} in place of paths not known until the test runs.
  std::string output;
  // The status of the check. 8 means findings that do not stop a run, so the real run is expected
  // to end with 0 there; any other value is expected of both.
  int status;
  // Left empty where the expected output has no log section: when the log is missing or is no
  // readable log, and in SixLines, where the log is readable but the parameter file ends too
  // early.
  std::string log = {};  // the log the check reads, when it reads one (kLog in each case)
  // GoogleTest finds this function through its argument's type and prints the row's name when a
  // test fails, instead of a dump of the object's bytes.
  friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

// Windows leaves trailing blanks out of a name: the path is the existing bulletin there.
const std::string kTrailingBlanks =
    testing::platform_rules().windows_names ? kEmptied : std::string("a new file");
// Completes the finding "ends in 2 blanks, ". On Windows "KESTRUM.BBS  " opens the existing
// KESTRUM.BBS; elsewhere it names a different file, so both the meaning and this finding depend on
// the platform.
const std::string kTrailingBlanksFinding = testing::platform_rules().windows_names
                                               ? "which Windows leaves out of the name"
                                               : "which are part of the path";

// One separator line and no call. Its length is part of the expected output: 60 dashes with CR and
// LF make the 62 bytes that the log section states.
const std::string kLog = "------------------------------------------------------------\r\n";
// 55 letters and the 4 characters of ".LOG" make 59, one more than the 58 that setting 4 may hold.
// The path still fits the read, but its line end does not.
const std::string kPath59 = std::string(55, 'A') + ".LOG";

// Builds the table anew on every call. Both the parameterised test and the test of real runs take
// it from here, so a new row is tested both ways.
std::vector<CheckCase> cases() {
  // The usual folder: a log without calls and a text bulletin with old content. KESTRUM.BBS is
  // therefore reported as an existing file and KESTRUM.SCR as a new one, and a check that emptied
  // the bulletin would lose "old text".
  const std::map<std::string, std::string> board = {{"ACTIVITY.1", kLog},
                                                    {"KESTRUM.BBS", "old text\r\n"}};
  // The seven settings in the order they are read: two titles, local logons, activity log, tag
  // filter, text bulletin and ANSI bulletin. Several rows share it and vary only the files around
  // it.
  const std::string the_example =
      lines({kTitle1, kTitle2, "N", "ACTIVITY.1", "E [Line 9]", "KESTRUM.BBS", "KESTRUM.SCR"});
  // Used by the two rows where the folder of the run holds neither ACTIVITY.1 nor KESTRUM.BBS: in
  // one they lie in board/, in the other the log is there under lower-case letters.
  const std::vector<Shown> the_example_without_a_log =
      with_titles({{3, "line 3", "\"N\"", "local calls hidden"},
                   {4, "line 4", "\"ACTIVITY.1\"", "reads ACTIVITY.1: no such file"},
                   {5, "line 5", "\"E [Line 9]\"", "lists every call but those tagged [Line 9]"},
                   {6, "line 6", "\"KESTRUM.BBS\"", "writes KESTRUM.BBS: a new file"},
                   {7, "line 7", "\"KESTRUM.SCR\"", "writes KESTRUM.SCR: a new file"}});
  const std::string no_log =
      "setting 4 (activity log) names ACTIVITY.1, which does not exist: a run ends with status 1 "
      "and leaves both bulletins empty";
  std::vector<CheckCase> all = {
      // The board in a folder of its own, checked from the folder above: {here} is the folder
      // the check runs in.
      {"RelativePathsFromAnotherFolder",
       "",
       {"board"},
       {{"board/KESTRUM.CFG", the_example},
        {"board/ACTIVITY.1", kLog},
        {"board/KESTRUM.BBS", "old text\r\n"}},
       {"board/KESTRUM.CFG"},
       report("board/KESTRUM.CFG", the_example_without_a_log,
              {no_log,
               "relative paths are taken from the folder a run starts in, {here}, not from the "
               "parameter file's folder {board}, which holds the text bulletin KESTRUM.BBS and the "
               "activity log ACTIVITY.1: start the run in {board}, or write whole paths in the "
               "parameter file"},
              stops(1, "Cannot find logfile : ACTIVITY.1")),
       1},
      // A parameter file in a folder of its own, the board's files where the run starts.
      {"ParameterFileInAFolderOfItsOwn",
       "",
       {"etc"},
       {{"etc/KESTRUM.CFG", the_example}, {"ACTIVITY.1", kLog}},
       {"etc/KESTRUM.CFG"},
       report("etc/KESTRUM.CFG",
              with_titles(
                  {{3, "line 3", "\"N\"", "local calls hidden"},
                   {4, "line 4", "\"ACTIVITY.1\"", "reads ACTIVITY.1: a readable file"},
                   {5, "line 5", "\"E [Line 9]\"", "lists every call but those tagged [Line 9]"},
                   {6, "line 6", "\"KESTRUM.BBS\"", "writes KESTRUM.BBS: a new file"},
                   {7, "line 7", "\"KESTRUM.SCR\"", "writes KESTRUM.SCR: a new file"}}),
              {}, kComplete),
       0,
       "ACTIVITY.1"},
      {"TheExample",
       the_example,
       {},
       board,
       {},
       report("KESTRUM.CFG",
              with_titles(
                  {{3, "line 3", "\"N\"", "local calls hidden"},
                   {4, "line 4", "\"ACTIVITY.1\"", "reads ACTIVITY.1: a readable file"},
                   {5, "line 5", "\"E [Line 9]\"", "lists every call but those tagged [Line 9]"},
                   {6, "line 6", "\"KESTRUM.BBS\"", "writes KESTRUM.BBS: " + kEmptied},
                   {7, "line 7", "\"KESTRUM.SCR\"", "writes KESTRUM.SCR: a new file"}}),
              {}, kComplete),
       0,
       "ACTIVITY.1"},
      // The README's pitfall: four letters on line 3 shift every later setting.
      {"NoneOnLineThree",
       lines({kTitle1, kTitle2, "NONE", "ACTIVITY.1", "E [Line 9]", "KESTRUM.BBS", "KESTRUM.SCR"}),
       {},
       board,
       {},
       report("KESTRUM.CFG",
              with_titles(
                  {{3, "line 3", "\"NONE\", cut at 4 characters", "local calls hidden"},
                   {4, "rest of line 3", "\"\"", "reads ACTIVITY.1 (the default): a readable file"},
                   {5, "line 4", "\"ACTIVITY.1\"", "lists no call"},
                   {6, "line 5", "\"E [Line 9]\"", "writes E [Line 9]: a new file"},
                   {7, "line 6", "\"KESTRUM.BBS\"", "writes KESTRUM.BBS: " + kEmptied}}),
              {"line 3 is too long for setting 3 (local logons), 3 characters at most: its rest "
               "becomes setting 4 (activity log) and shifts the later ones",
               "setting 5 (tag filter) begins with \"A\", not E or I: no call will ever be listed",
               "line 7 is never read, starting \"KESTRUM.SCR\""},
              kCompleteWithFindings),
       8,
       "ACTIVITY.1"},
      // A missing middle line: line 3's four-character read takes the start of the log path.
      {"MissingLocalLogonsLine",
       lines({kTitle1, kTitle2, "ACTIVITY.1", "E [Line 9]", "KESTRUM.BBS", "KESTRUM.SCR"}),
       {},
       board,
       {},
       report("KESTRUM.CFG",
              with_titles(
                  {{3, "line 3", "\"ACTI\", cut at 4 characters", "local calls listed"},
                   {4, "rest of line 3", "\"VITY.1\"", "reads VITY.1: no such file"},
                   {5, "line 4", "\"E [Line 9]\"", "lists every call but those tagged [Line 9]"},
                   {6, "line 5", "\"KESTRUM.BBS\"", "writes KESTRUM.BBS: " + kEmptied},
                   {7, "line 6", "\"KESTRUM.SCR\"", "writes KESTRUM.SCR: a new file"}}),
              {"a line may be missing before line 3: line 3 \"ACTIVITY.1\" reads as setting 4 "
               "(activity log), and setting 3 (local logons) takes it only in part, \"ACTI\", so "
               "the later settings shift",
               "setting 4 (activity log) names VITY.1, which does not exist: a run ends with "
               "status 1 and leaves both bulletins empty"},
              stops(1, "Cannot find logfile : VITY.1")),
       1},
      // A log path as long as the read limit: used whole, its line end becomes the filter.
      {"LogPathOf59Characters",
       lines({kTitle1, kTitle2, "N", kPath59, "E [Line 9]", "KESTRUM.BBS", "KESTRUM.SCR"}),
       {},
       {{kPath59, kLog}},
       {},
       report("KESTRUM.CFG",
              with_titles({{3, "line 3", "\"N\"", "local calls hidden"},
                           {4, "line 4", "\"" + kPath59 + "\", cut at 59 characters",
                            "reads " + kPath59 + ": a readable file"},
                           {5, "rest of line 4", "\"\"", "lists no call"},
                           {6, "line 5", "\"E [Line 9]\"", "writes E [Line 9]: a new file"},
                           {7, "line 6", "\"KESTRUM.BBS\"", "writes KESTRUM.BBS: a new file"}}),
              {"line 4 is too long for setting 4 (activity log), 58 characters at most: its rest "
               "becomes setting 5 (tag filter) and shifts the later ones",
               "setting 5 (tag filter) is empty: no call will ever be listed",
               "line 7 is never read, starting \"KESTRUM.SCR\""},
              kCompleteWithFindings),
       8,
       kPath59},
      {"SevenEmptyLines",
       lines({"", "", "", "", "", "", ""}),
       {},
       {{"ACTIVITY.1", kLog}},
       {},
       report("KESTRUM.CFG",
              {{1, "line 1", "\"\"", "an empty title"},
               {2, "line 2", "\"\"", "an empty title"},
               {3, "line 3", "\"\"", "local calls listed"},
               {4, "line 4", "\"\"", "reads ACTIVITY.1 (the default): a readable file"},
               {5, "line 5", "\"\"", "lists no call"},
               {6, "line 6", "\"\"", "writes KESTRUM.BBS (the default): a new file"},
               {7, "line 7", "\"\"", "writes KESTRUM.SCR (the default): a new file"}},
              {"setting 5 (tag filter) is empty: no call will ever be listed"},
              kCompleteWithFindings),
       8,
       "ACTIVITY.1"},
      {"LowerCaseLetters",
       lines({kTitle1, kTitle2, "no", "ACTIVITY.1", "e [Line 9]", "KESTRUM.BBS", "KESTRUM.SCR"}),
       {},
       board,
       {},
       report("KESTRUM.CFG",
              with_titles({{3, "line 3", "\"no\"", "local calls listed"},
                           {4, "line 4", "\"ACTIVITY.1\"", "reads ACTIVITY.1: a readable file"},
                           {5, "line 5", "\"e [Line 9]\"", "lists no call"},
                           {6, "line 6", "\"KESTRUM.BBS\"", "writes KESTRUM.BBS: " + kEmptied},
                           {7, "line 7", "\"KESTRUM.SCR\"", "writes KESTRUM.SCR: a new file"}}),
              {"setting 3 (local logons) begins with a lower-case n: local calls are listed, "
               "only an upper-case N hides them",
               "setting 5 (tag filter) begins with \"e\", not E or I: no call will ever be listed"},
              kCompleteWithFindings),
       8,
       "ACTIVITY.1"},
      {"MissingFolders",
       lines({kTitle1, kTitle2, "N", "old/ACTIVITY.1", "I [Line 1],[Line 2]", "pub/KESTRUM.BBS",
              "pub/KESTRUM.SCR"}),
       {},
       board,
       {},
       report(
           "KESTRUM.CFG",
           with_titles({{3, "line 3", "\"N\"", "local calls hidden"},
                        {4, "line 4", "\"old/ACTIVITY.1\"", "reads old/ACTIVITY.1: no such file"},
                        {5, "line 5", "\"I [Line 1],[Line 2]\"",
                         "lists only the calls tagged [Line 1], [Line 2]"},
                        {6, "line 6", "\"pub/KESTRUM.BBS\"",
                         "writes pub/KESTRUM.BBS: its folder does not exist"},
                        {7, "line 7", "\"pub/KESTRUM.SCR\"",
                         "writes pub/KESTRUM.SCR: its folder does not exist"}}),
           {"setting 4 (activity log) names old/ACTIVITY.1, which does not exist: a run ends "
            "with status 1 and leaves both bulletins empty",
            "setting 6 (text bulletin) names pub/KESTRUM.BBS, whose folder pub does not exist: "
            "a run refuses it with status 5",
            "setting 7 (ANSI bulletin) names pub/KESTRUM.SCR, whose folder pub does not exist: "
            "a run refuses it with status 6"},
           stops(5, "Cannot open TEXT bulletin file : pub/KESTRUM.BBS")),
       5},
      {"FoldersThatExist",
       lines({kTitle1, kTitle2, "N", "logs", "E", "pub/KESTRUM.BBS", "pub"}),
       {"logs", "pub"},
       {},
       {},
       report(
           "KESTRUM.CFG",
           with_titles({{3, "line 3", "\"N\"", "local calls hidden"},
                        {4, "line 4", "\"logs\"", "reads logs: a folder, not a file"},
                        {5, "line 5", "\"E\"", "excludes no tag: every call is listed"},
                        {6, "line 6", "\"pub/KESTRUM.BBS\"", "writes pub/KESTRUM.BBS: a new file"},
                        {7, "line 7", "\"pub\"", "writes pub: a folder, not a file"}}),
           {"setting 4 (activity log) names logs, which is a folder: a run ends with status 1 "
            "and leaves both bulletins empty",
            "setting 7 (ANSI bulletin) names pub, which is a folder: a run refuses it with "
            "status 6"},
           stops(6, "Cannot open ANSI bulletin file : pub")),
       6},
      {"TextBulletinNamesTheLog",
       lines({kTitle1, kTitle2, "N", "ACTIVITY.1", "E", "./ACTIVITY.1", "KESTRUM.CFG"}),
       {},
       board,
       {},
       report("KESTRUM.CFG",
              with_titles(
                  {{3, "line 3", "\"N\"", "local calls hidden"},
                   {4, "line 4", "\"ACTIVITY.1\"", "reads ACTIVITY.1: a readable file"},
                   {5, "line 5", "\"E\"", "excludes no tag: every call is listed"},
                   {6, "line 6", "\"./ACTIVITY.1\"", "writes ./ACTIVITY.1: the activity log"},
                   {7, "line 7", "\"KESTRUM.CFG\"", "writes KESTRUM.CFG: the parameter file"}}),
              {"setting 6 (text bulletin) names the activity log: a run refuses it with status 5",
               "setting 7 (ANSI bulletin) names the parameter file: a run refuses it with status "
               "6"},
              stops(5, "Cannot open TEXT bulletin file : ./ACTIVITY.1")),
       5,
       "ACTIVITY.1"},
      // New files count as the same when a run would have made the first before the second.
      {"NewFilesInOnePlace",
       lines({kTitle1, kTitle2, "N", "NEW.BBS", "E", "NEW.BBS", "./NEW.BBS"}),
       {},
       {},
       {},
       report("KESTRUM.CFG",
              with_titles({{3, "line 3", "\"N\"", "local calls hidden"},
                           {4, "line 4", "\"NEW.BBS\"", "reads NEW.BBS: the text bulletin"},
                           {5, "line 5", "\"E\"", "excludes no tag: every call is listed"},
                           {6, "line 6", "\"NEW.BBS\"", "writes NEW.BBS: a new file"},
                           {7, "line 7", "\"./NEW.BBS\"", "writes ./NEW.BBS: the text bulletin"}}),
              {"setting 4 (activity log) names the text bulletin, which a run creates empty "
               "first: a run ends with status 1 and leaves both bulletins empty",
               "setting 7 (ANSI bulletin) names the text bulletin: a run refuses it with status 6"},
              stops(6, "Cannot open ANSI bulletin file : ./NEW.BBS")),
       6},
      {"TextBulletinNamesTheErrorLog",
       lines({kTitle1, kTitle2, "N", "ACTIVITY.1", "E", "KESTRUM.ERR", "KESTRUM.SCR"}),
       {},
       board,
       {},
       report("KESTRUM.CFG",
              with_titles({{3, "line 3", "\"N\"", "local calls hidden"},
                           {4, "line 4", "\"ACTIVITY.1\"", "reads ACTIVITY.1: a readable file"},
                           {5, "line 5", "\"E\"", "excludes no tag: every call is listed"},
                           {6, "line 6", "\"KESTRUM.ERR\"", "writes KESTRUM.ERR: the error log"},
                           {7, "line 7", "\"KESTRUM.SCR\"", "writes KESTRUM.SCR: a new file"}}),
              {"setting 6 (text bulletin) names the error log: a run refuses it with status 5"},
              stops(5, "Cannot open TEXT bulletin file : KESTRUM.ERR")),
       5,
       "ACTIVITY.1"},
      {"MissingParameterFile",
       "",
       {},
       board,
       {"NOPE.CFG"},
       report("NOPE.CFG", {}, {"the parameter file NOPE.CFG does not exist"},
              stops(2, "Cannot find parameter file : NOPE.CFG")),
       2},
      {"ParameterFileIsAFolder",
       "",
       {"BOARD"},
       board,
       {"--", "BOARD"},
       report("BOARD", {}, {"the parameter file BOARD is a folder"},
              stops(2, "Cannot find parameter file : BOARD")),
       2},
      {"SixLines",
       lines({kTitle1, kTitle2, "N", "ACTIVITY.1", "E [Line 9]", "KESTRUM.BBS"}),
       {},
       board,
       {},
       report("KESTRUM.CFG",
              with_titles(
                  {{3, "line 3", "\"N\"", "local calls hidden"},
                   {4, "line 4", "\"ACTIVITY.1\"", "reads ACTIVITY.1: a readable file"},
                   {5, "line 5", "\"E [Line 9]\"", "lists every call but those tagged [Line 9]"},
                   {6, "line 6", "\"KESTRUM.BBS\"", "writes KESTRUM.BBS: " + kEmptied}}),
              {"the file ends before setting 7 (ANSI bulletin)"},
              stops(3, "Error in parameter file : line 7")),
       3},
      {"NotesAfterTheSeventhLine",
       the_example + "Notes:\r\nline 5 lists [Line 9] out\r\nlast, without a line end",
       {},
       board,
       {},
       report("KESTRUM.CFG",
              with_titles(
                  {{3, "line 3", "\"N\"", "local calls hidden"},
                   {4, "line 4", "\"ACTIVITY.1\"", "reads ACTIVITY.1: a readable file"},
                   {5, "line 5", "\"E [Line 9]\"", "lists every call but those tagged [Line 9]"},
                   {6, "line 6", "\"KESTRUM.BBS\"", "writes KESTRUM.BBS: " + kEmptied},
                   {7, "line 7", "\"KESTRUM.SCR\"", "writes KESTRUM.SCR: a new file"}}),
              {"lines 8 to 10 are never read, starting \"Notes:\""}, kCompleteWithFindings),
       8,
       "ACTIVITY.1"},
      // Bytes that would not show are written out: an escape sequence, a tab, trailing blanks,
      // a byte-order mark and UTF-8.
      {"BytesMadeVisible",
       "\xef\xbb\xbf"
       "Caf\xc3\xa9 Board \xe2\x80\x93 nightly\r\n\x1b[1;33mGold\x1b[0m\tboard  "
       "\r\nN\r\nACTIVITY.1\r\nE Line 9 [Local] [x\r\nKESTRUM.BBS  \r\nKESTRUM.SCR",
       {},
       board,
       {},
       report(
           "KESTRUM.CFG",
           {{1, "line 1", "\"<EF><BB><BF>Caf<C3><A9> Board <E2><80><93> nightly\"",
             "centred in the header: \"<EF><BB><BF>Caf<C3><A9> Board <E2><80><93> nightly\""},
            {2, "line 2", "\"<ESC>[1;33mGold<ESC>[0m<TAB>board<blank><blank>\"",
             "centred in the header: \"<ESC>[1;33mGold<ESC>[0m<TAB>board<blank><blank>\""},
            {3, "line 3", "\"N\"", "local calls hidden"},
            {4, "line 4", "\"ACTIVITY.1\"", "reads ACTIVITY.1: a readable file"},
            {5, "line 5", "\"E Line 9 [Local] [x\"", "lists every call but those tagged [Local]"},
            {6, "line 6", "\"KESTRUM.BBS<blank><blank>\"",
             "writes \"KESTRUM.BBS<blank><blank>\": " + kTrailingBlanks},
            {7, "line 7", "\"KESTRUM.SCR\", where the file ends",
             "writes KESTRUM.SCR: a new file"}},
           {"setting 1 (first title) begins with a UTF-8 byte-order mark: the header shows it as "
            "three characters before the title",
            "setting 1 (first title) holds UTF-8 text: the bulletins are CP437, where it shows "
            "garbled and off-centre; this converts the file to CP437: iconv -f UTF-8 -t "
            "CP437//TRANSLIT KESTRUM.CFG >KESTRUM.NEW && mv KESTRUM.NEW KESTRUM.CFG",
            "setting 5 (tag filter) holds \"Line 9 [x\" outside brackets: a call tag matches only "
            "with its brackets, as in [Line 9]",
            "setting 6 (text bulletin) ends in 2 blanks, " + kTrailingBlanksFinding},
           kCompleteWithFindings),
       8,
       "ACTIVITY.1"},
      {"ErrorLogIsAFolder",
       the_example,
       {"KESTRUM.ERR"},
       board,
       {},
       report("KESTRUM.CFG",
              with_titles(
                  {{3, "line 3", "\"N\"", "local calls hidden"},
                   {4, "line 4", "\"ACTIVITY.1\"", "reads ACTIVITY.1: a readable file"},
                   {5, "line 5", "\"E [Line 9]\"", "lists every call but those tagged [Line 9]"},
                   {6, "line 6", "\"KESTRUM.BBS\"", "writes KESTRUM.BBS: " + kEmptied},
                   {7, "line 7", "\"KESTRUM.SCR\"", "writes KESTRUM.SCR: a new file"}}),
              {"KESTRUM.ERR cannot be opened for appending here (Is a directory): a run stops at "
               "once"},
              stops(4, "Cannot open KESTRUM.ERR")),
       4,
       "ACTIVITY.1"},
  };
  // Windows finds a file under any spelling of its name.
  if (!platform_rules().windows_names) {
    // Added apart from the table because it only holds where ACTIVITY.1 and activity.1 are two
    // names. On Windows the log would be found, and both the expected findings and status 1 would
    // be wrong.
    all.push_back(
        {"LogInOtherLetters",
         the_example,
         {},
         {{"activity.1", kLog}},
         {},
         report("KESTRUM.CFG", the_example_without_a_log,
                {no_log,
                 "setting 4 (activity log) names ACTIVITY.1, which does not exist, but "
                 "activity.1 does: this system tells names apart by letter case, so a run "
                 "does not read it"},
                stops(1, "Cannot find logfile : ACTIVITY.1")),
         1});
  }
  return all;
}

// `text` with {here} and {board} written out: the folder a check runs in and its board/.
std::string in_folder(std::string text, const std::filesystem::path& here) {
  // Each pair is a mark and the path that replaces it. The paths use the platform's own
  // separators, as string() gives them, not forward slashes.
  const std::string folders[][2] = {{"{here}", here.string()},
                                    {"{board}", (here / "board").string()}};
  for (const auto& [mark, folder] : folders) {
    // Searches from the start again after each replacement, so a mark that occurs more than once
    // is replaced everywhere; the finding on relative paths names {board} twice. It ends when no
    // mark is left, which requires that the path itself contains none.
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;) {
      text.replace(at, mark.size(), folder);
    }
  }
  return text;
}

// Every entry under `root`: its kind, its bytes and when it was last written.
std::map<std::string, std::string> snapshot(const std::filesystem::path& root) {
  // Sorted by name, so two snapshots can be compared with == although the directory iterator
  // promises no order.
  std::map<std::string, std::string> all;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    // Relative to the root and with forward slashes, so that names in subfolders read the same on
    // every platform when a difference is printed.
    const std::string name = std::filesystem::relative(entry.path(), root).generic_string();
    // The time of the last write shows a file that was rewritten with the same bytes, which a
    // comparison of contents alone would miss.
    std::string state = std::to_string(entry.last_write_time().time_since_epoch().count());
    if (entry.is_directory()) {
      // A folder has no bytes to read, so its entry ends here. Empty folders are still recorded,
      // so one that is created or removed shows as a difference.
      all[name] = "folder " + state;
      continue;
    }
    // Binary, so that CR LF is kept as it is on Windows as well and the bytes are compared
    // unchanged.
    std::ifstream in(entry.path(), std::ios::binary);
    all[name] = "file " + state + " " + std::string(std::istreambuf_iterator<char>(in), {});
  }
  return all;
}

// Holds no state of its own: each test builds its folder from its row, so the rows do not depend
// on each other or on their order.
class ParameterCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ParameterCheckTest, ReportsWhatARunWillDoAndChangesNothing) {
  const CheckCase& c = GetParam();
  // Stands for the folder a run starts in; every relative path in the row is taken from here.
  ScratchDirectory board;
  for (const std::string& folder : c.folders) {
    std::filesystem::create_directories(board.path() / folder);
  }
  // An empty text means no KESTRUM.CFG at all, not an empty file. The rows that keep the parameter
  // file elsewhere, or have none, rely on this.
  if (!c.parameters.empty()) board.write("KESTRUM.CFG", c.parameters);
  for (const auto& [name, bytes] : c.files) board.write(name, bytes);
  // Taken after the last file is written and before the program starts, so that only the program's
  // own changes can make a difference.
  const auto before = snapshot(board.path());

  // The day is given, so that the log's report does not depend on the clock.
  std::vector<std::string> args = {"--check", "--date", "2026-12-22"};
  // The row's arguments come last because one row passes "--" before its file name, and by
  // convention what follows it is no longer read as an option.
  args.insert(args.end(), c.args.begin(), c.args.end());
  ProgramResult result = run_program(board, args);

  // The canonical path has symbolic links resolved. A temporary folder reached through a link
  // would otherwise be spelled differently in the expected text than the check is expected to
  // print it.
  std::string output = in_folder(c.output, std::filesystem::canonical(board.path()));
  // The section goes in before the blank line that precedes "Findings", and brings its own blank
  // line in front. 12-22-26 is the day given as 2026-12-22, written as the log writes dates.
  if (!c.log.empty()) {
    // One separator line and no call.
    output.insert(output.find("\nFindings"),
                  "\nThe activity log " + c.log +
                      ", as a run reads it:\n"
                      "  62 bytes, 1 line, line ends CR LF\n"
                      "  no calls\n"
                      "  12-22-26, the day a run lists: 0 calls, 0 listed\n");
  }
  // Statuses 2 and 3 are left out because no note is expected when the parameter file is missing
  // or ends too early. Coming after the log section's insertion and searching for the same place,
  // the note lands between that section and the findings. The command it suggests repeats the
  // parameter file's path if the row gives one.
  if (running_as_superuser() && c.status != 2 && c.status != 3) {
    // The files are root's, so the check cannot tell whose job will run with them.
    output.insert(output.find("\nFindings"),
                  "\nNotes:\n  the check runs as root, and the parameter file belongs to root: it "
                  "cannot tell which user a scheduled run runs as; check as the job's user: sudo "
                  "-u USER kestrum --check --date 2026-12-22" +
                      (c.args.empty() ? std::string() : " " + c.args.back()) + "\n");
  }
  // These are expectations rather than assertions, so one failing run shows the text, the status
  // and the folder together.
  EXPECT_EQ(result.console, output);
  EXPECT_EQ(result.status, c.status);
  // Comparing the whole maps catches files created, removed, rewritten or emptied, among them
  // bulletins or an error log that a check must not leave behind.
  EXPECT_EQ(snapshot(board.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Files, ParameterCheckTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<CheckCase>& param) {
                           // Names each test after its row, as in
                           // Files/ParameterCheckTest.ReportsWhatARunWillDoAndChangesNothing/TheExample,
                           // instead of by its position, which would change whenever a row is
                           // added in between.
                           return std::string(param.param.name);
                         });

// The check tells a run's status: a real run from the same folder ends with it.
TEST(ParameterCheckRunTest, ARunEndsWithTheStatusTheCheckGave) {
  for (const CheckCase& c : cases()) {
    // A new folder for each row, since a real run writes bulletins, and the next row must not find
    // them as existing files.
    ScratchDirectory board;
    for (const std::string& folder : c.folders) {
      std::filesystem::create_directories(board.path() / folder);
    }
    if (!c.parameters.empty()) board.write("KESTRUM.CFG", c.parameters);
    for (const auto& [name, bytes] : c.files) board.write(name, bytes);
    // Without --check this is a real run, and no day is given either: the log in these rows is one
    // separator line without a call, so no day has calls to list.
    std::vector<std::string> args = c.args;
    ProgramResult result = run_program(board, args);
    // Findings leave a run to complete.
    EXPECT_EQ(result.status, c.status == 8 ? 0 : c.status) << c.name;
  }
}

// The real program refuses a command line it cannot follow before it opens anything.
TEST(CommandLineOnDiskTest, ARefusalLeavesTheFolderAlone) {
  // A day that does not exist, an unknown option, and a file name that begins with a dash and so
  // reads as an option. The first entry spells out its type because the loop could not otherwise
  // deduce what the braced lists are.
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--date", "2026-02-30"}, {"--bogus"}, {"-odd.cfg"}}) {
    ScratchDirectory board;
    // A complete parameter file whose last two lines are empty, which selects the default bulletin
    // names. If the command line were not refused, the run would have all it needs to create
    // KESTRUM.BBS and KESTRUM.SCR, and the snapshots would differ.
    board.write("KESTRUM.CFG", lines({kTitle1, kTitle2, "N", "ACTIVITY.1", "E", "", ""}));
    board.write("ACTIVITY.1", kLog);
    const auto before = snapshot(board.path());
    ProgramResult result = run_program(board, args);
    // 7 is kept for command lines: no row of the table expects it, so it cannot be confused with a
    // problem in the parameter file or the board's files.
    EXPECT_EQ(result.status, 7) << args[0];
    EXPECT_EQ(result.console.find("kestrum: "), 0u) << result.console;
    // The first line end is also the last character, so the message is exactly one line. Empty
    // output would pass this comparison by itself, as both sides would be npos, but it fails the
    // one above.
    EXPECT_EQ(result.console.find('\n'), result.console.size() - 1) << result.console;
    EXPECT_EQ(snapshot(board.path()), before) << args[0];
    // The snapshots cover this too; naming the file makes it plain from the failure that the error
    // log was opened before the command line was refused.
    EXPECT_FALSE(board.exists("KESTRUM.ERR"));
  }
}

}  // namespace
}  // namespace kestrum::testing
