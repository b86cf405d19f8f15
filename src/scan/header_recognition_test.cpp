#include "scan/header_recognition.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scan/scan_room.h"
#include "support/instruction_sets.h"
#include "support/plain_scan.h"
#include "support/scan_test_support.h"

namespace kestrum {
namespace {

using namespace std::string_literals;
using testing::blanks;
using testing::row;

const std::string kSep = std::string(60, '-') + "\n";
const std::string kHeader = "14:02 ROBIN EXAMPLE      [Line 2]  12-21-94\n";
const std::string kSignOff = "14:11 Signed off NORMALLY   Time Logged: 9\n";
const std::string kOff = "off 14:11 minutes_online=9";  // what kSignOff gives a call
// The blanks up to the "[" are part of the name.
const std::string kRow = row("14:02", "ROBIN EXAMPLE" + blanks(7), kOff);
const std::string kTotals = "calls=1 minutes=9";

std::string call_of(const std::string& header) {
  return kSep + header + kSignOff;
}

struct Settings {
  const char* tag_filter;
  const char* local_logons;
};

struct Expected {
  int dots;
  std::vector<std::string> rows;
  std::string totals;
};

constexpr Settings kDefaults = {"E[Line 9]\n", "Y\n"};
const Expected kDropped = {1, {}, ""};  // a dot and nothing else
const Expected kNothing = {0, {}, ""};
const Expected kListed = {1, {kRow}, kTotals};

struct ScanCase {
  ScanCase(const char* case_name, std::string case_log, Expected outcome,
           Settings case_settings = kDefaults)
      : name(case_name),
        log(std::move(case_log)),
        expected(std::move(outcome)),
        settings(case_settings) {}

  const char* name;
  std::string log;
  Expected expected;
  Settings settings;
  friend void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }
};

// A call listed with one row of `name` and the sign-off of kSignOff.
Expected listed_as(const char* logon, const std::string& name) {
  return {1, {row(logon, name, kOff)}, kTotals};
}

std::string case_name(const ::testing::TestParamInfo<ScanCase>& info) {
  return info.param.name;
}

class ScanActivityLogTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanActivityLogTest, ReportsDotsRowsAndTotals) {
  const ScanCase& c = GetParam();
  // CR LF line ends read as the same lines, so every case must come out the same either way.
  for (const std::string& log : {c.log, testing::with_crlf(c.log)}) {
    const testing::ScanResult result =
        testing::run_scan(log, c.settings.tag_filter, c.settings.local_logons);
    EXPECT_EQ(result.dots, c.expected.dots);
    EXPECT_EQ(result.rows, c.expected.rows);
    EXPECT_EQ(result.totals, c.expected.totals);
  }
}

// Separator lines, and which line is taken as a call header.
INSTANTIATE_TEST_SUITE_P(
    Separators, ScanActivityLogTest,
    ::testing::Values(
        ScanCase("ExampleCall", call_of(kHeader), kListed), ScanCase("EmptyLog", "", kNothing),
        ScanCase("NoSeparatorLine", kHeader + kSignOff, kNothing),
        ScanCase("NineHyphensAreNoSeparator", "---------\n" + kHeader + kSignOff, kNothing),
        ScanCase("TenHyphensAnywhereInTheLine", "== ---------- ==\n" + kHeader + kSignOff, kListed),
        ScanCase("LogEndsRightAfterSeparator", kSep, kNothing),
        ScanCase("LogEndsAfterSeparatorWithoutLineEnd", "----------", kNothing),
        // The second separator is the header line and has no ":"; the real header is then
        // read while looking for a separator.
        ScanCase("TwoSeparatorsInARow", kSep + call_of(kHeader), kNothing),
        ScanCase("DroppedHeaderIsNotTakenAsSeparator",
                 kSep + "14:02 ---------- 12-20-94\n" + kHeader + kSignOff, kDropped),
        ScanCase("LinesAfterSignOffArePassedOver",
                 call_of(kHeader) + "14:12 X.ZIP UPLOADED\n" +
                     call_of("15:00 KIM [Line 3] 12-21-94\n"),
                 {2, {kRow, row("15:00", "KIM" + blanks(17), kOff)}, "calls=2 minutes=18"})),
    case_name);

// The header tests in their order: phrases and colon before the dot, then date and time.
INSTANTIATE_TEST_SUITE_P(
    HeaderDrops, ScanActivityLogTest,
    ::testing::Values(
        ScanCase("EventInNameDropsWithoutDot",
                 call_of("14:02 EVENTIDE BOB [Line 2] 12-21-94\n") + call_of(kHeader), kListed),
        ScanCase("ReadyForCallsDropsWithoutDot",
                 kSep + "14:00 READY FOR CALLS 12-21-94\n" + call_of(kHeader), kListed),
        ScanCase("NoColonDropsWithoutDot", call_of("1402 ROBIN EXAMPLE [Line 2] 12-21-94\n"),
                 kNothing),
        ScanCase("AnotherDay", call_of("14:02 ROBIN EXAMPLE      [Line 2]  12-20-94\n"), kDropped),
        ScanCase("DayBeforeMonthIsAnotherDay",
                 call_of("14:02 ROBIN EXAMPLE      [Line 2]  21-12-94\n"), kDropped),
        ScanCase("DateWithSlashes", call_of("14:02 ROBIN EXAMPLE      [Line 2]  12/21/94\n"),
                 kListed),
        ScanCase("DateWithDots", call_of("14:02 ROBIN EXAMPLE      [Line 2]  12.21.94\n"), kListed),
        ScanCase("DateInsideTheName", call_of("14:02 12-21-94 ROBIN [Line 2]\n"),
                 listed_as("14:02", "12-21-94 ROBIN" + blanks(6))),
        ScanCase("Hour24Passes", call_of("24:00 ROBIN [Line 2] 12-21-94\n"),
                 listed_as("24:00", "ROBIN" + blanks(15))),
        ScanCase("Minute60Passes", call_of("23:60 ROBIN [Line 2] 12-21-94\n"),
                 listed_as("23:60", "ROBIN" + blanks(15))),
        ScanCase("Hour25DropsAfterDot", call_of("25:00 ROBIN [Line 2] 12-21-94\n"), kDropped),
        ScanCase("Minute61DropsAfterDot", call_of("23:61 ROBIN [Line 2] 12-21-94\n"), kDropped),
        ScanCase("BlanksInTimeFields", call_of(" 9: 5 ROBIN [Line 2] 12-21-94\n"),
                 listed_as("09:05", "ROBIN" + blanks(15))),
        ScanCase("SignsInTimeFieldsHaveNoLowerBound", call_of("-1:+5 ROBIN [Line 2] 12-21-94\n"),
                 listed_as("-1:05", "ROBIN" + blanks(15))),
        ScanCase("TimeFieldsWithoutDigitsAreZero", call_of("ab:cd ROBIN [Line 2] 12-21-94\n"),
                 listed_as("00:00", "ROBIN" + blanks(15)))),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Names, ScanActivityLogTest,
    ::testing::Values(ScanCase("ShortNameIsPadded", call_of("14:02 ROBIN [Line 2] 12-21-94\n"),
                               listed_as("14:02", "ROBIN" + blanks(15))),
                      // The tag is still found at its "[": only an included tag lists the call.
                      ScanCase("LongNameKeepsTwentyCharacters",
                               call_of("14:02 ABCDEFGHIJKLMNOPQRSTUVWXYZ [Line 2] 12-21-94\n"),
                               listed_as("14:02", "ABCDEFGHIJKLMNOPQRST"), {"I[Line 2]\n", "Y\n"}),
                      ScanCase("EscapeInNameBecomesBlank",
                               call_of("14:02 BOB\x1b"
                                       "X SMITH [Line 2] 12-21-94\n"),
                               listed_as("14:02", "BOB X SMITH" + blanks(9))),
                      ScanCase("NameStopsBeforeLineEnd", call_of("14:02 ROBIN 12-21-94\n"),
                               listed_as("14:02", "ROBIN 12-21-94" + blanks(6))),
                      ScanCase("NameEndsOneColumnShort", call_of("14:02 12-21-94 ROBIN SMIT\n"),
                               listed_as("14:02", "12-21-94 ROBIN SMIT ")),
                      ScanCase("NameFillsTheLastColumn", call_of("14:02 12-21-94 ROBIN SMITH\n"),
                               listed_as("14:02", "12-21-94 ROBIN SMITH")),
                      ScanCase("EscapeInTheLastColumnBeforeATag",
                               call_of("14:02 12-21-94 ROBIN SMIT\x1b[Line 2]\n"),
                               listed_as("14:02", "12-21-94 ROBIN SMIT "))),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Tags, ScanActivityLogTest,
    ::testing::Values(
        ScanCase("ExcludedTagDrops", call_of(kHeader), kDropped, {"E[Line 2]\n", "Y\n"}),
        ScanCase("ExcludingNothingKeeps", call_of(kHeader), kListed, {"E\n", "Y\n"}),
        ScanCase("IncludedTagKeeps", call_of(kHeader), kListed, {"I[Line 2]\n", "Y\n"}),
        ScanCase("TagNotIncludedDrops", call_of(kHeader), kDropped, {"I[Line 9]\n", "Y\n"}),
        ScanCase("TagIncludedAmongOthersWithoutSeparator", call_of(kHeader), kListed,
                 {"I[Line 1][Line 2][Line 3]\n", "Y\n"}),
        ScanCase("TagExcludedAmongOthersWithoutSeparator", call_of(kHeader), kDropped,
                 {"E[Line 1][Line 2]\n", "Y\n"}),
        ScanCase("LowerCaseFilterLetterKeepsNothing", call_of(kHeader), kDropped,
                 {"i[Line 2]\n", "Y\n"}),
        ScanCase("OtherFilterLetterKeepsNothing", call_of(kHeader), kDropped,
                 {"X[Line 2]\n", "Y\n"}),
        ScanCase("BracketInColumn79", call_of("14:02 12-21-94" + blanks(65) + "[Line 2]\n"),
                 listed_as("14:02", "12-21-94" + blanks(12))),
        ScanCase("BracketOnlyInColumn80Drops",
                 call_of("14:02 12-21-94" + blanks(66) + "[Line 2]\n"), kDropped),
        // An unclosed tag runs through the line end; it occurs only where the filter line ends
        // with the same unclosed tag.
        ScanCase("UnclosedTagMatchesUnclosedFilterTag", call_of("14:02 ROBIN 12-21-94 [Line 2\n"),
                 listed_as("14:02", "ROBIN 12-21-94" + blanks(6)), {"I[Line 2\n", "Y\n"}),
        ScanCase("UnclosedTagIsNotAClosedOne", call_of("14:02 ROBIN 12-21-94 [Line 2\n"), kDropped,
                 {"I[Line 2]\n", "Y\n"}),
        // Without a tag there is nothing to exclude and nothing to include.
        ScanCase("NoTagKeptByExcludingFilter", call_of("14:02 ROBIN 12-21-94\n"),
                 listed_as("14:02", "ROBIN 12-21-94" + blanks(6))),
        ScanCase("NoTagDroppedByIncludingFilter", call_of("14:02 ROBIN 12-21-94\n"), kDropped,
                 {"I\n", "Y\n"}),
        // 89 characters with no "]" and no line end: an 83-character tag, used whole.
        ScanCase("TagLongerThan79Characters",
                 call_of("14:02 [12-21-94" + std::string(74, 'x') + "\n"),
                 listed_as("14:02", blanks(20)))),
    case_name);

const std::string kLocalHeader = "14:02 SYSOP [Local] 12-21-94 logged on locally\n";

INSTANTIATE_TEST_SUITE_P(
    LocalLogons, ScanActivityLogTest,
    ::testing::Values(
        ScanCase("LocalDroppedUnderN", call_of(kLocalHeader), kDropped, {"E\n", "N\n"}),
        ScanCase("LocallyInNameDroppedUnderN", call_of("14:02 bob locally [Line 2] 12-21-94\n"),
                 kDropped, {"E\n", "N\n"}),
        ScanCase("LocalKeptUnderLowerCaseN", call_of(kLocalHeader),
                 listed_as("14:02", "SYSOP" + blanks(15)), {"E\n", "n\n"}),
        ScanCase("OtherLetterCaseOfLocallyKeptUnderN",
                 call_of("14:02 SYSOP [Local] 12-21-94 logged on Locally\n"),
                 listed_as("14:02", "SYSOP" + blanks(15)), {"E\n", "N\n"}),
        ScanCase("RemoteKeptUnderN", call_of(kHeader), kListed, {"E\n", "N\n"})),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    LineText, ScanActivityLogTest,
    ::testing::Values(
        // Only the first 89 characters are the header; the rest is the call's first event line.
        ScanCase("RestOfLongHeaderIsFirstEventLine",
                 call_of("14:02 ROBIN [Line 2] 12-21-94" + blanks(60) + "X.ZIP UPLOADED\n"),
                 {1,
                  {row("14:02", "ROBIN" + blanks(15), "off 14:11 uploads=1 minutes_online=9")},
                  "calls=1 minutes=9 uploads=1"}),
        ScanCase("DateBeyondFirst89Characters",
                 call_of("14:02 ROBIN [Line 2]" + blanks(69) + " 12-21-94\n") + call_of(kHeader),
                 {2, {kRow}, kTotals}),
        // Past a NUL byte nothing of the line is seen: here neither the tag nor the date.
        ScanCase("NulHidesTheTag", call_of("14:02 ROBIN 12-21-94\0[Line 2]\n"s),
                 listed_as("14:02", "ROBIN 12-21-94" + blanks(6)), {"E[Line 2]\n", "Y\n"}),
        ScanCase("NulHidesTheDate", call_of("14:02 ROBIN [Line 2]\0 12-21-94\n"s), kDropped)),
    case_name);

// A scan of `log` with `filter`: the fast scan of `set`, or without one the plain scan.
void scan_with(const std::string& log, const CallFilter& filter, std::optional<InstructionSet> set,
               CallRecord& call, DayTotals& totals, CallObserver& observer) {
  MemorySource source(log);
  TextReader reader(source);
  if (set) {
    scan_activity_log(reader, testing::scan_day(), filter, call, totals, observer, nullptr, *set);
  } else {
    testing::scan_plain(reader, testing::scan_day(), filter, call, totals, observer);
  }
}

// The rows of a scan of `log` made the given way, with the settings of kDefaults.
std::vector<std::string> rows_of(const std::string& log, std::optional<InstructionSet> set) {
  const ParameterSet settings =
      testing::settings_with(kDefaults.tag_filter, kDefaults.local_logons);
  CallRecord call;
  DayTotals totals;
  testing::RecordingObserver observer(totals);
  scan_with(log, call_filter(settings), set, call, totals, observer);
  return observer.rows;
}

// The fast scan copies the name with each instruction set's version.
class CallerNameTest : public testing::EachInstructionSet {};

TEST_P(CallerNameTest, ControlBytesAreBlanksAndOtherBytesStayInEveryColumnBothWays) {
  for (const std::optional<InstructionSet> way : {std::optional<InstructionSet>(), {set()}}) {
    for (int value = 1; value < 256; ++value) {
      // An LF and a Ctrl-Z end the line or the log before a name can hold them; a "[" ends
      // the name.
      if (value == '\n' || value == 0x1a || value == '[') continue;
      const char c = static_cast<char>(value);
      const char expected = value < 0x20 || value == 0x7f ? ' ' : c;
      for (std::size_t column = 0; column < 20; ++column) {
        // All 20 columns before the tag, as in most headers.
        std::string name(20, 'A');
        name[column] = c;
        std::string shown(20, 'A');
        shown[column] = expected;
        EXPECT_EQ(rows_of(call_of("14:02 " + name + "[Line 2] 12-21-94\n"), way),
                  std::vector<std::string>{row("14:02", shown, kOff)})
            << "byte " << value << " in column " << column;
        // A name that the line end cuts short.
        if (column < 9) continue;
        const std::string start = "12-21-94 " + std::string(column - 9, 'B');
        EXPECT_EQ(
            rows_of(call_of("14:02 " + start + c + "\n"), way),
            std::vector<std::string>{row("14:02", start + expected + blanks(19 - column), kOff)})
            << "byte " << value << " ending a short name in column " << column;
      }
    }
  }
}

KESTRUM_EACH_INSTRUCTION_SET(CallerNameTest);

}  // namespace
}  // namespace kestrum

namespace kestrum {
namespace {

// A hidden caller's call goes as a tag-filtered one goes: its dot, and nothing else of it.
TEST(HiddenCallerTest, AHiddenCallGivesItsDotButNoRowAndNothingToTheTotals) {
  const std::string log = call_of("14:02 TAVO MERK          [Line 2]  12-21-94\n") + kSep +
                          "14:03 tavo merk [Line 2] 12-21-94\n" + "      * Bulletin\n" + kSignOff +
                          call_of("14:04 TAVO MERKEL [Line 2] 12-21-94\n") +
                          call_of("14:05 TAVO [Line 2] 12-21-94\n") + call_of(kHeader);
  const ParameterSet settings =
      testing::settings_with(kDefaults.tag_filter, kDefaults.local_logons);
  struct Case {
    std::vector<std::string> hidden;
    std::vector<std::string> listed;  // logon times of the rows
  };
  const Case cases[] = {
      {{}, {"14:02", "14:03", "14:04", "14:05", "14:02"}},
      {{"Tavo Merk"}, {"14:04", "14:05", "14:02"}},
      {{"TAVO"}, {"14:02", "14:03", "14:04", "14:02"}},
      {{"robin example", "TAVO MERKEL", "TAVO MERK"}, {"14:05"}},
  };
  for (const std::optional<InstructionSet> way :
       {std::optional<InstructionSet>(), {best_instruction_set()}}) {
    for (const Case& c : cases) {
      HiddenNames names;
      for (const std::string& name : c.hidden)
        ASSERT_EQ(names.add(name), HiddenNames::Refusal::kNone);
      CallFilter filter = call_filter(settings);
      filter.hidden_names = &names;
      CallRecord call;
      DayTotals totals;
      testing::RecordingObserver observer(totals);
      scan_with(log, filter, way, call, totals, observer);
      EXPECT_EQ(observer.dots, 5);
      std::vector<std::string> listed;
      for (const std::string& row : observer.rows) listed.push_back(row.substr(3, 5));
      EXPECT_EQ(listed, c.listed);
      // Each listed call has the 9 minutes of kSignOff; the hidden bulletin is not counted.
      const bool bulletin = std::find(c.listed.begin(), c.listed.end(), "14:03") != c.listed.end();
      EXPECT_EQ(testing::describe(totals), "calls=" + std::to_string(c.listed.size()) +
                                               " minutes=" + std::to_string(9 * c.listed.size()) +
                                               (bulletin ? " bulletins=1" : ""));
    }
  }
}

}  // namespace
}  // namespace kestrum
