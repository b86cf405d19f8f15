// Whole runs of the real executable: parameter file and activity log in; both bulletins,
// console output and exit status out. Every expected byte is written from the layout rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bulletin_text.h"
#include "support/program_run.h"

namespace kestrum::testing {
namespace {

// In a UTF-8 literal the box character is several bytes, so the std::string fill constructor used
// for kSeparator cannot repeat it. The lambda appends the whole literal 73 times, which is the
// width between the two frame corners.
const std::string kDouble73 = [] {
  std::string s;
  for (int i = 0; i < 73; ++i) s += "═";
  return s;
}();

const std::string kSeparator(60, '-');

// The legend's credit fields, blank-filled to 49 and 48 characters.
const std::string kCredit1 = "KESTRUM 1.0 caller activity bulletin" + std::string(13, ' ');
// The two credit fields differ by one because the legend text after them does: 49 + 24 characters
// on the first line and 48 + 25 on the second both fill the 73 columns between the bars. A new
// wording must keep these sums.
const std::string kCredit2 = "Written by KESTRUM from the activity log" + std::string(8, ' ');

// One day in every form the tests need: dash, slash and dot are three spellings a call header may
// carry, other_day is a date that is not today, and spelt is the heading line of the bulletins.
struct Dates {
  std::string dash, slash, dot, other_day, spelt;
};

Dates dates_of(const std::tm& day) {
  static const char* const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
  static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
  // Each of the three formats yields eight characters and a NUL, so 16 bytes are enough and one
  // buffer serves them all; its content is copied into the string before the next strftime call
  // overwrites it.
  char buffer[16];
  Dates d;
  std::strftime(buffer, sizeof buffer, "%m-%d-%y", &day);
  d.dash = buffer;
  std::strftime(buffer, sizeof buffer, "%m/%d/%y", &day);
  d.slash = buffer;
  std::strftime(buffer, sizeof buffer, "%m.%d.%y", &day);
  d.dot = buffer;
  // Another day: the same month and day of another year never matches today.
  d.other_day = d.dash.substr(0, 6) + (d.dash.substr(6) == "99" ? "98" : "99");
  int n = day.tm_mday;
  // The teens are excluded before the last digit decides: 12 ends in 2 but takes "th", while 22
  // takes "nd". Days end at 31, so no other exceptions arise.
  const char* suffix = (n % 10 == 1 && n != 11)   ? "st"
                       : (n % 10 == 2 && n != 12) ? "nd"
                       : (n % 10 == 3 && n != 13) ? "rd"
                                                  : "th";
  // The day number has no leading zero, and tm_year counts from 1900. For 22 December 2026 with
  // tm_wday 2 this gives "Caller Activity for Tuesday 22nd December, 2026". The weekday is taken
  // from tm_wday and not computed, so the caller's tm must have it filled in.
  d.spelt = std::string("Caller Activity for ") + kWeekdays[day.tm_wday] + " " + std::to_string(n) +
            suffix + " " + kMonths[day.tm_mon] + ", " + std::to_string(day.tm_year + 1900);
  return d;
}

// A framed line with `text` placed by the centring rule: (71 - L) / 2 blanks before it.
std::string centred(const std::string& text, const std::string& opening = "",
                    const std::string& closing = "") {
  // The division rounds down and the right side takes what is left of 73. "Quiet Board" has 11
  // characters: 30 blanks before it, 32 after. An empty title gives 35 and 38. Lengths are counted
  // in bytes and unsigned, so the text must be plain ASCII of at most 71 characters, or the
  // subtraction wraps round.
  std::size_t left = (71 - text.size()) / 2;
  std::size_t right = 73 - text.size() - left;
  // The opening and closing arguments carry colour placeholders. They stay out of the width sum
  // because they take no column on the screen, which lets the text and ANSI headers share this one
  // rule.
  return "│" + opening + std::string(left, ' ') + text + std::string(right, ' ') + closing + "│";
}

// The twelve cells are 5, 6, 20, 4, five times 3 and three times 4 columns wide, 62 in all; with
// the 11 inner bars that makes 73. Every row written out in the tests must keep these widths,
// except where a number is meant to overflow its cell.
const char* const kGridOpening =
    "├─────┬──────┬────────────────────┬────┬───┬───┬───┬───┬───┬────┬────┬────┤";
const char* const kHeadingRule =
    "├─────┼──────┼────────────────────┼────┼───┼───┼───┼───┼───┼────┼────┼────┤";

std::string text_header(const std::string& title1, const std::string& title2, const Dates& d) {
  // The form feed leads the text bulletin where the ANSI one has its clear-screen code.
  // expect_twins relies on it being the very first byte, since it drops exactly one byte before it
  // compares.
  return bulletin_lines(
      {"{FF}", "", "╒" + kDouble73 + "╕", centred(title1), centred(title2), centred(d.spelt),
       centred("KESTRUM 1.0 Daily Caller Bulletin"), kGridOpening,
       "│Logon│Logoff│Name                │Time│Msg│Upl│Dnl│Bul│Que│News│Mail│Stat│",
       kHeadingRule});
}

// The same lines in the same order as text_header, with colours added. Each coloured text switches
// back to red before the next bar so that the frame keeps its colour. A change to the layout here
// must be made in text_header too, or the twin comparison fails.
std::string ansi_header(const std::string& title1, const std::string& title2, const Dates& d) {
  return bulletin_lines(
      {"{CLEAR_SCREEN}", "", "{BRIGHT_RED}╒" + kDouble73 + "╕", centred(title1, "{CYAN}", "{RED}"),
       centred(title2, "{GREEN}", "{RED}"), centred(d.spelt, "{YELLOW}", "{RED}"),
       centred("KESTRUM 1.0 Daily Caller Bulletin", "{YELLOW}", "{RED}"), kGridOpening,
       "│{GREEN}Logon{RED}│{GREEN}Logoff{RED}│{GREEN}Name                {RED}│{GREEN}Time{RED}│"
       "{GREEN}Msg{RED}│{GREEN}Upl{RED}│{GREEN}Dnl{RED}│{GREEN}Bul{RED}│{GREEN}Que{RED}│"
       "{GREEN}News{RED}│{GREEN}Mail{RED}│{GREEN}Stat{RED}│",
       kHeadingRule});
}

std::string text_footer() {
  return bulletin_lines({"│" + kCredit1 + "New user/Fast login=NF  │",
                         "│" + kCredit2 + "Page sysop/Drop.carr=  PC│", "╘" + kDouble73 + "╛"});
}

std::string ansi_footer() {
  // The reset code is appended outside bulletin_lines, after the last line has ended. The text
  // footer has nothing in its place, so the reset must vanish with the palette and leave no extra
  // line end behind.
  return bulletin_lines({"│{BLUE}" + kCredit1 + "New user/Fast login={YELLOW}N{WHITE}F  {RED}│",
                         "│{BLUE}" + kCredit2 + "Page sysop/Drop.carr=  {GREEN}P{MAGENTA}C{RED}│",
                         "╘" + kDouble73 + "{RED}╛"}) +
         bulletin_bytes("{RESET}");
}

// Below the last row the first three columns merge into one cell of 5 + 1 + 6 + 1 + 20 = 33
// characters, which holds the Calls, New and Carrier counts. The other columns go on, so their
// totals stand under their own headings.
const char* const kTotalsAbove =
    "├─────┴──────┴────────────────────┼────┼───┼───┼───┼───┼───┼────┼────┼────┤";
const char* const kTotalsBelow =
    "├─────────────────────────────────┴────┴───┴───┴───┴───┴───┴────┴────┴────┤";

// "HH:MM NAME...[TAG]  DATE": the name padded so that the "[" stands in column 25.
std::string header_line(const std::string& time, const std::string& name, const std::string& tag,
                        const std::string& date) {
  // The time must be five characters: with its blank and the 19 name columns, the "[" has 25
  // characters before it. "ROBIN EXAMPLE" has 13 characters and gets 6 blanks. A name longer than
  // 19 would make the unsigned subtraction wrap round.
  return time + " " + name + std::string(19 - name.size(), ' ') + tag + "  " + date;
}

// The last line gets its CR LF as well, and an empty string becomes an empty line. In a parameter
// file that is how a setting is left blank while the lines after it keep their places.
std::string crlf_lines(std::initializer_list<std::string> lines) {
  std::string file;
  for (const std::string& line : lines) file += line + "\r\n";
  return file;
}

// What one run leaves behind. The log and settings are read back from the disk after the run, so
// that a test can compare them with what it wrote and show that the program did not alter its
// input.
struct Outcome {
  ProgramResult result;
  std::string text, ansi, log, settings;
};

// Runs the program once in a fresh directory and collects its results. The file names are fixed
// here, so the settings passed in must name these files or leave the fields blank.
Outcome run_board(const std::string& settings, const std::string& log,
                  const std::vector<std::string>& options) {
  ScratchDirectory board;
  board.write("KESTRUM.CFG", settings);
  board.write("ACTIVITY.1", log);
  Outcome outcome;
  outcome.result = run_program(board, options);
  outcome.text = board.read("KESTRUM.BBS");
  outcome.ansi = board.read("KESTRUM.SCR");
  outcome.log = board.read("ACTIVITY.1");
  outcome.settings = board.read("KESTRUM.CFG");
  // A successful run records no error, so this holds for every test that comes through here. It
  // has to be an EXPECT: the ASSERT macros return without a value, which a function returning an
  // Outcome does not allow.
  EXPECT_EQ(board.read("KESTRUM.ERR"), "");
  return outcome;
}

void expect_twins(const Outcome& outcome) {
  // The check comes first because substr(1) throws on an empty string. The ASSERT leaves only this
  // function, so the calling test still goes on. With the colours removed, the ANSI bulletin must
  // equal the text one apart from the leading form feed.
  ASSERT_FALSE(outcome.text.empty());
  EXPECT_EQ(without_palette(outcome.ansi), outcome.text.substr(1));
}

TEST(GoldenRunTest, DayWithoutCallers) {
  // All expected dates are built from the day handed in here, not from a second look at the clock,
  // so the log and the expected bulletin cannot disagree about what today is.
  on_one_day([](const std::tm& today) {
    Dates d = dates_of(today);
    std::string settings =
        crlf_lines({"Quiet Board", "Nobody called", "N", "ACTIVITY.1", "E", "", ""});
    // The only caller carries today's month and day but another year, so the call earns its dot
    // and no row. The last entry does carry today's date, but it is a board message and not a
    // call: it adds neither a dot nor a row.
    std::string log =
        crlf_lines({kSeparator, header_line("23:10", "YESTERDAY CALLER", "[Line 1]", d.other_day),
                    "23:20 Signed off NORMALLY   Time Logged: 10", kSeparator,
                    "23:59 READY FOR CALLS  " + d.dash});
    Outcome outcome = run_board(settings, log, {});
    EXPECT_EQ(outcome.result.status, 0);
    EXPECT_EQ(outcome.result.console, "\nKESTRUM 1.0 Daily Caller Bulletin\n.\n\n");
    // With no rows to show, the grid closes directly under the heading rule: every column ends
    // here, unlike kTotalsAbove, which carries the number columns on.
    const char* closing =
        "├─────┴──────┴────────────────────┴────┴───┴───┴───┴───┴───┴────┴────┴────┤";
    std::string full_width = "├" + [] {
      std::string s;
      for (int i = 0; i < 73; ++i) s += "─";
      return s;
    }() + "┤";
    // The notice does not follow the centring rule: centred() would put 27 blanks before these 16
    // characters, and this line has 26. It is therefore written out, 26 + 16 + 31 = 73.
    EXPECT_EQ(outcome.text, text_header("Quiet Board", "Nobody called", d) +
                                bulletin_lines({closing,
                                                "│" + std::string(26, ' ') + "No callers today" +
                                                    std::string(31, ' ') + "│",
                                                full_width}) +
                                text_footer());
    EXPECT_EQ(outcome.ansi,
              ansi_header("Quiet Board", "Nobody called", d) +
                  bulletin_lines({closing,
                                  "│{BLINK_MAGENTA}" + std::string(26, ' ') + "No callers today" +
                                      std::string(31, ' ') + "{BRIGHT_RED}│",
                                  full_width}) +
                  ansi_footer());
    EXPECT_EQ(outcome.log, log);
    EXPECT_EQ(outcome.settings, settings);
    expect_twins(outcome);
  });
}

// The log of a day with calls of every kind: every event phrase, local and tag-filtered
// calls, the operator, and a call that the end of the log cuts off.
std::string every_kind_log(const Dates& d) {
  // Nine calls, six of which earn a row today. SAM NIGHTOWL is of another day, TAVO MERK's first
  // call is local and PAT CHANNELNINE comes in on the filtered line. The dates of the other calls
  // use dashes and slashes in turn, and the last header has no tag at all.
  return crlf_lines({
      kSeparator,
      "23:40 READY FOR CALLS  " + d.other_day,
      kSeparator,
      header_line("23:41", "SAM NIGHTOWL", "[Line 1]", d.other_day),
      "      * Bulletin 1 read",
      "23:58 Signed off NORMALLY   Time Logged: 17",
      kSeparator,
      "03:00 EVENT 1 started  " + d.dash,
      kSeparator,
      header_line("07:05", "ROBIN EXAMPLE", "[Line 2]", d.dash),
      "      * New user added",
      "      * Paged sysop at 07:08",
      "      * Bulletin 3 read",
      "      * Bulletin 4 read",
      "      * Newsletter read",
      "07:09 TEST.ZIP UPLOADED",
      "07:20 Signed off NORMALLY   Time Logged: 15",
      kSeparator,
      header_line("09:05", "JANE DOE", "[Line 1]", d.slash),
      "      * Fast Login access allowed",
      "09:12 Public message left in area 2",
      "09:15 Private message left for ROBIN EXAMPLE",
      "09:20 GAMES.ZIP downloaded from area 4",
      "09:24 CHESS.ZIP downloaded from area 4",
      "      * Packet download successful",
      "09:42 Off by DROPPING CARRIER   Time Logged: 37",
      kSeparator,
      header_line("11:30", "TAVO MERK", "[Local]", d.dot) + " locally",
      "      * Bulletin 1 read",
      "11:44 Signed off NORMALLY   Time Logged: 14",
      kSeparator,
      header_line("12:10", "PAT CHANNELNINE", "[Line 9]", d.dash),
      "12:31 Signed off NORMALLY   Time Logged: 21",
      kSeparator,
      header_line("13:00", "CHRIS QUESTIONS", "[Line 2]", d.dash),
      "      * QUES1 answered",
      "      * QUES2 answered",
      "13:06 comment to sysop left",
      "*   Msg #412 uploaded in mail packet",
      "*   Msg #413 uploaded in mail packet",
      "      * Packet download successful",
      "13:40 User EXCEEDED their time   Time Logged: 40",
      kSeparator,
      header_line("18:22", "LEE LONGDISTANCE", "[Line 1]", d.dash),
      "18:25 NEWS.TXT downloaded from area 1",
      "18:59 User was FORCED OFF by sysop   Time Logged: 37",
      kSeparator,
      header_line("20:00", "TAVO MERK", "[Line 2]", d.dash),
      "      * Newsletter read",
      "20:03 Auto logoff   Time Logged: 3",
      kSeparator,
      "22:15 NO TAG CALLER             " + d.dash,
      "22:16 FILE.ZIP UPLOADED",
  });
}

TEST(GoldenRunTest, DayWithCallsOfEveryKind) {
  on_one_day([](const std::tm& today) {
    Dates d = dates_of(today);
    std::string settings = crlf_lines({"Callers of the Test Board", "Every kind of call", "N",
                                       "ACTIVITY.1", "E [Line 9]", "KESTRUM.BBS", "KESTRUM.SCR"});
    std::string log = every_kind_log(d);
    Outcome outcome = run_board(settings, log, {});
    EXPECT_EQ(outcome.result.status, 0);
    // One dot for each of the nine calls in the log, including the three that get no row: the dots
    // count calls read, not calls shown.
    EXPECT_EQ(outcome.result.console, "\nKESTRUM 1.0 Daily Caller Bulletin\n.........\n\n");
    // The minutes add up as 15 + 37 + 40 + 37 + 3 + 0 = 132. CHRIS QUESTIONS has one message, the
    // comment to the sysop: the two messages uploaded in a mail packet count only towards the Mail
    // column, where together with the packet download they give U&D. The call that the log cuts
    // off shows 00:00 and no minutes.
    EXPECT_EQ(outcome.text,
              text_header("Callers of the Test Board", "Every kind of call", d) +
                  bulletin_lines({
                      "│07:05│07:20 │ROBIN EXAMPLE       │  15│  0│  1│  0│  2│  0│ Yes│    │N P │",
                      "│09:05│09:42 │JANE DOE            │  37│  2│  0│  2│  0│  0│    │ Dnl│ F C│",
                      "│13:00│13:40 │CHRIS QUESTIONS     │  40│  1│  0│  0│  0│  2│    │ U&D│    │",
                      "│18:22│18:59 │LEE LONGDISTANCE    │  37│  0│  0│  1│  0│  0│    │    │    │",
                      "│20:00│20:03 │TAVO MERK           │   3│  0│  0│  0│  0│  0│ Yes│    │    │",
                      "│22:15│00:00 │NO TAG CALLER       │   0│  0│  1│  0│  0│  0│    │    │    │",
                      kTotalsAbove,
                      "│Calls:  6 New:  1 Carrier:  1    │ 132│  3│  2│  3│  2│  2│   2│   2│    │",
                      kTotalsBelow,
                  }) +
                  text_footer());
    // Filled cells are cyan and blank ones carry no colour code. The operator's name alone is
    // white, and each Stat letter has its own colour. The Stat cell switches to bright red before
    // the closing bar even when it is blank.
    EXPECT_EQ(
        outcome.ansi,
        ansi_header("Callers of the Test Board", "Every kind of call", d) +
            bulletin_lines({
                "│{CYAN}07:05{RED}│{CYAN}07:20 {RED}│{CYAN}ROBIN EXAMPLE       {RED}│{CYAN}  "
                "15{RED}│"
                "{CYAN}  0{RED}│{CYAN}  1{RED}│{CYAN}  0{RED}│{CYAN}  2{RED}│{CYAN}  0{RED}│"
                " {CYAN}Yes{RED}│    │{YELLOW}N {GREEN}P {BRIGHT_RED}│",
                "│{CYAN}09:05{RED}│{CYAN}09:42 {RED}│{CYAN}JANE DOE            {RED}│{CYAN}  "
                "37{RED}│"
                "{CYAN}  2{RED}│{CYAN}  0{RED}│{CYAN}  2{RED}│{CYAN}  0{RED}│{CYAN}  0{RED}│"
                "    │ {CYAN}Dnl{RED}│ {WHITE}F {BLINK_MAGENTA}C{BRIGHT_RED}│",
                "│{CYAN}13:00{RED}│{CYAN}13:40 {RED}│{CYAN}CHRIS QUESTIONS     {RED}│{CYAN}  "
                "40{RED}│"
                "{CYAN}  1{RED}│{CYAN}  0{RED}│{CYAN}  0{RED}│{CYAN}  0{RED}│{CYAN}  2{RED}│"
                "    │ {CYAN}U&D{RED}│    {BRIGHT_RED}│",
                "│{CYAN}18:22{RED}│{CYAN}18:59 {RED}│{CYAN}LEE LONGDISTANCE    {RED}│{CYAN}  "
                "37{RED}│"
                "{CYAN}  0{RED}│{CYAN}  0{RED}│{CYAN}  1{RED}│{CYAN}  0{RED}│{CYAN}  0{RED}│"
                "    │    │    {BRIGHT_RED}│",
                "│{CYAN}20:00{RED}│{CYAN}20:03 {RED}│{WHITE}TAVO MERK           {RED}│{CYAN}   "
                "3{RED}│"
                "{CYAN}  0{RED}│{CYAN}  0{RED}│{CYAN}  0{RED}│{CYAN}  0{RED}│{CYAN}  0{RED}│"
                " {CYAN}Yes{RED}│    │    {BRIGHT_RED}│",
                "│{CYAN}22:15{RED}│{CYAN}00:00 {RED}│{CYAN}NO TAG CALLER       {RED}│{CYAN}   "
                "0{RED}│"
                "{CYAN}  0{RED}│{CYAN}  1{RED}│{CYAN}  0{RED}│{CYAN}  0{RED}│{CYAN}  0{RED}│"
                "    │    │    {BRIGHT_RED}│",
                kTotalsAbove,
                "│{CYAN}Calls:{GREEN}  6 {CYAN}New:{GREEN}  1 {CYAN}Carrier:{GREEN}  1{RED}    │"
                "{GREEN} 132{RED}│{GREEN}  3{RED}│{GREEN}  2{RED}│{GREEN}  3{RED}│{GREEN}  2{RED}│"
                "{GREEN}  2{RED}│{GREEN}   2{RED}│{GREEN}   2{RED}│    │",
                kTotalsBelow,
            }) +
            ansi_footer());
    EXPECT_EQ(outcome.log, log);
    expect_twins(outcome);
  });
}

// The operator's own call is left out by name as the tag filter leaves a call out: no row, not
// in the totals, its dot still printed. A longer name that begins with it stays.
TEST(GoldenRunTest, AHiddenCallerLeavesNeitherRowNorTotals) {
  on_one_day([](const std::tm& today) {
    Dates d = dates_of(today);
    std::string settings = crlf_lines({"Callers of the Test Board", "Every kind of call", "N",
                                       "ACTIVITY.1", "E [Line 9]", "KESTRUM.BBS", "KESTRUM.SCR"});
    // The call of TAVO MERKEL goes in front of the usual log, so the file now holds ten calls. It
    // shows that --hide compares the whole name and not just its beginning.
    std::string log =
        crlf_lines({kSeparator, header_line("06:00", "TAVO MERKEL", "[Line 1]", d.dash),
                    "06:05 Signed off NORMALLY   Time Logged: 5"}) +
        every_kind_log(d);
    // The name is given in lower case while the log has it in capitals, so the match must ignore
    // case.
    Outcome outcome = run_board(settings, log, {"--hide", "tavo merk"});
    EXPECT_EQ(outcome.result.status, 0);
    EXPECT_EQ(outcome.result.console, "\nKESTRUM 1.0 Daily Caller Bulletin\n..........\n\n");
    // Against the run without --hide, the minutes lose TAVO MERK's 3 and gain TAVO MERKEL's 5: 132
    // - 3 + 5 = 134. News drops from 2 to 1 with the hidden newsletter, and the number of calls
    // stays 6 because one went and one came.
    EXPECT_EQ(outcome.text,
              text_header("Callers of the Test Board", "Every kind of call", d) +
                  bulletin_lines({
                      "│06:00│06:05 │TAVO MERKEL         │   5│  0│  0│  0│  0│  0│    │    │    │",
                      "│07:05│07:20 │ROBIN EXAMPLE       │  15│  0│  1│  0│  2│  0│ Yes│    │N P │",
                      "│09:05│09:42 │JANE DOE            │  37│  2│  0│  2│  0│  0│    │ Dnl│ F C│",
                      "│13:00│13:40 │CHRIS QUESTIONS     │  40│  1│  0│  0│  0│  2│    │ U&D│    │",
                      "│18:22│18:59 │LEE LONGDISTANCE    │  37│  0│  0│  1│  0│  0│    │    │    │",
                      "│22:15│00:00 │NO TAG CALLER       │   0│  0│  1│  0│  0│  0│    │    │    │",
                      kTotalsAbove,
                      "│Calls:  6 New:  1 Carrier:  1    │ 134│  3│  2│  3│  2│  2│   1│   2│    │",
                      kTotalsBelow,
                  }) +
                  text_footer());
    expect_twins(outcome);
  });
}

TEST(GoldenRunTest, NumbersWiderThanTheirCellsPushTheLineRight) {
  on_one_day([](const std::tm& today) {
    Dates d = dates_of(today);
    // The blank log and bulletin fields make the program fall back on the names that run_board
    // writes and reads. The second title is blank too, and a small "n" stands where the other
    // tests have "N".
    std::string settings = crlf_lines({"Big Numbers", "", "n", "", "E", "", ""});
    // The odd time still has five characters, so header_line places the tag as usual. The bulletin
    // pads each half to two digits behind its minus sign, "-05:-03", which is two characters wider
    // than the Logon cell.
    std::string log =
        kSeparator + "\r\n" + header_line("-5:-3", "OVERFLOW ONE", "[Line 1]", d.dash) + "\r\n";
    // A thousand uploads in one call make a four-digit count in a three-column cell. It must
    // appear in full and push the rest of the line right, both in the row and in the totals.
    for (int i = 0; i < 1000; ++i) log += "10:00 FILE" + std::to_string(i) + ".ZIP UPLOADED\r\n";
    log += "99:99 Signed off NORMALLY   Time Logged: 9999\r\n";
    for (const char* name : {"SECOND", "THIRD", "FOURTH"}) {
      log += crlf_lines({kSeparator, header_line("12:00", name, "[Line 1]", d.dash),
                         "23:59 Signed off NORMALLY   Time Logged: 9999"});
    }
    Outcome outcome = run_board(settings, log, {});
    EXPECT_EQ(outcome.result.status, 0);
    EXPECT_EQ(outcome.result.console, "\nKESTRUM 1.0 Daily Caller Bulletin\n....\n\n");
    // Four calls of 9999 minutes would be 39996: the total stops at 32767.
    EXPECT_EQ(
        outcome.text,
        text_header("Big Numbers", "", d) +
            bulletin_lines({
                "│-05:-03│99:99 │OVERFLOW ONE        │9999│  0│1000│  0│  0│  0│    │    │    │",
                "│12:00│23:59 │SECOND              │9999│  0│  0│  0│  0│  0│    │    │    │",
                "│12:00│23:59 │THIRD               │9999│  0│  0│  0│  0│  0│    │    │    │",
                "│12:00│23:59 │FOURTH              │9999│  0│  0│  0│  0│  0│    │    │    │",
                kTotalsAbove,
                "│Calls:  4 New:  0 Carrier:  0    │32767│  0│1000│  0│  0│  0│   0│   0│    │",
                kTotalsBelow,
            }) +
            text_footer());
    expect_twins(outcome);
  });
}

// A name that a caller chose with a control byte in it, as the board wrote it into the log:
// the call header after its logon time and blank, and the 20 name columns both bulletins show.
struct NameWithControl {
  // Holds the name, tag and date but not the time, because the test gives each call its own
  // minute. shown must be exactly 20 characters, or the expected row loses its shape.
  std::string header;
  std::string shown;
  bool operator_name = false;  // WHITE in the ANSI bulletin, for the operator's name
};

// The text must not be longer than the width, as the unsigned subtraction would wrap round.
// Control bytes count as one character each, just as they take one column in the bulletin.
std::string padded(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

std::string right_aligned(int value, std::size_t width) {
  const std::string digits = std::to_string(value);
  return std::string(width - digits.size(), ' ') + digits;
}

std::string two_digits(int value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

std::vector<NameWithControl> names_with_controls(const Dates& d) {
  const std::string tag_and_date = "[Line 2]  " + d.dash;
  std::vector<NameWithControl> names;
  // Every control byte that can stand inside a line, in the first, a middle and the last of
  // the 20 columns in turn. A lone CR is a character of its line; only CR LF is a line end.
  int place = 0;
  for (int value = 1; value <= 127; ++value) {
    // Printable characters are passed over, and so are LF and Ctrl-Z, which end a line or the log
    // and get cases of their own below. That leaves 29 values under 32 and the value 127, 30 names
    // in all.
    if ((value >= 32 && value < 127) || value == '\n' || value == '\x1a') continue;
    const std::string c(1, static_cast<char>(value));
    // The counter moves only for the bytes that are kept, so the three positions take ten names
    // each.
    switch (place++ % 3) {
      case 0:
        names.push_back(
            {padded(c + "ROBIN EXAMPLE", 19) + tag_and_date, padded(" ROBIN EXAMPLE", 20)});
        break;
      case 1:
        names.push_back(
            {padded("ROBIN" + c + "EXAMPLE", 19) + tag_and_date, padded("ROBIN EXAMPLE", 20)});
        break;
      default:
        // "ROBIN EXAMPLE JONES" fills 19 columns, so the control byte lands in the twentieth and
        // the tag follows it at once, one column later than in the other headers. The shown name
        // ends in the blank that replaces the byte.
        names.push_back({"ROBIN EXAMPLE JONES" + c + tag_and_date, "ROBIN EXAMPLE JONES "});
        break;
    }
  }
  // A blank where the control byte stood can make the operator's name.
  names.push_back({padded("TAVO\tMERK", 19) + tag_and_date, padded("TAVO MERK", 20), true});
  // A NUL ends what the line shows, and so the name; the tag after it is not seen, and the
  // date must come before it.
  names.push_back({d.dash + " ROBIN" + std::string(1, '\0') + "EXAMPLE " + tag_and_date,
                   padded(d.dash + " ROBIN", 20)});
  // An LF is a line end: the name stops there, and the rest is the call's next line.
  names.push_back({d.dash + " ROBIN\nEXAMPLE " + tag_and_date, padded(d.dash + " ROBIN", 20)});
  // A Ctrl-Z ends the log there, in the last call (see below).
  names.push_back(
      {d.dash + " ROBIN\x1a" + "EXAMPLE " + tag_and_date, padded(d.dash + " ROBIN", 20)});
  // The Ctrl-Z entry must stay the last one, because nothing after it in the log is read and the
  // test treats the final call as unfinished. The 30 names of the loop and these four make 34
  // calls, which fit in one hour at a minute each.
  return names;
}

TEST(GoldenRunTest, ControlBytesInANameAreBlanks) {
  on_one_day([](const std::tm& today) {
    Dates d = dates_of(today);
    const std::vector<NameWithControl> names = names_with_controls(d);
    std::string settings = crlf_lines({"Callers of the Test Board", "Names with control bytes", "N",
                                       "ACTIVITY.1", "E [Line 9]", "KESTRUM.BBS", "KESTRUM.SCR"});
    // Call i from 07:i to 07:i+1; the last one's sign-off comes after the Ctrl-Z and is lost.
    std::string log;
    std::string text_rows;
    std::string ansi_rows;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const int minute = static_cast<int>(i);
      const bool last = i + 1 == names.size();
      const std::string logon = "07:" + two_digits(minute);
      // The last call has no sign-off that the program can see, so its row shows 00:00 and no
      // minutes. The same string goes into the log line after the Ctrl-Z, where it has no effect.
      const std::string logoff = last ? "00:00" : "07:" + two_digits(minute + 1);
      const std::string minutes = last ? "   0" : "   1";
      log += crlf_lines({kSeparator, logon + " " + names[i].header,
                         logoff + " Signed off NORMALLY   Time Logged: 1"});
      text_rows += bulletin_lines({"│" + logon + "│" + logoff + " │" + names[i].shown + "│" +
                                   minutes + "│  0│  0│  0│  0│  0│    │    │    │"});
      // Built in the same loop as the text rows so that both stay in step with the log. Only the
      // name cell varies in colour: the name that turns into the operator's once its tab is a
      // blank must be white like the real one.
      ansi_rows += bulletin_lines(
          {"│{CYAN}" + logon + "{RED}│{CYAN}" + logoff + " {RED}│" +
           (names[i].operator_name ? "{WHITE}" : "{CYAN}") + names[i].shown + "{RED}│{CYAN}" +
           minutes +
           "{RED}│{CYAN}  0{RED}│{CYAN}  0{RED}│{CYAN}  0{RED}│{CYAN}  0{RED}│{CYAN}  0{RED}│"
           "    │    │    {BRIGHT_RED}│"});
    }
    const int calls = static_cast<int>(names.size());
    Outcome outcome = run_board(settings, log, {});
    EXPECT_EQ(outcome.result.status, 0);
    EXPECT_EQ(outcome.result.console,
              "\nKESTRUM 1.0 Daily Caller Bulletin\n" + std::string(names.size(), '.') + "\n\n");
    // Every call but the last lasts one minute, so the total is one less than the number of calls:
    // 34 calls give 33 minutes.
    EXPECT_EQ(outcome.text,
              text_header("Callers of the Test Board", "Names with control bytes", d) + text_rows +
                  bulletin_lines({kTotalsAbove,
                                  "│Calls:" + right_aligned(calls, 3) +
                                      " New:  0 Carrier:  0    │" + right_aligned(calls - 1, 4) +
                                      "│  0│  0│  0│  0│  0│   0│   0│    │",
                                  kTotalsBelow}) +
                  text_footer());
    EXPECT_EQ(outcome.ansi,
              ansi_header("Callers of the Test Board", "Names with control bytes", d) + ansi_rows +
                  bulletin_lines(
                      {kTotalsAbove,
                       "│{CYAN}Calls:{GREEN}" + right_aligned(calls, 3) +
                           " {CYAN}New:{GREEN}  0 {CYAN}Carrier:{GREEN}  0{RED}    │{GREEN}" +
                           right_aligned(calls - 1, 4) +
                           "{RED}│{GREEN}  0{RED}│{GREEN}  0{RED}│{GREEN}  0{RED}│{GREEN}  0{RED}│"
                           "{GREEN}  0{RED}│{GREEN}   0{RED}│{GREEN}   0{RED}│    │",
                       kTotalsBelow}) +
                  ansi_footer());
    // The control bytes are replaced in the bulletins only; the log itself must keep them byte for
    // byte.
    EXPECT_EQ(outcome.log, log);
    expect_twins(outcome);
  });
}

}  // namespace
}  // namespace kestrum::testing
