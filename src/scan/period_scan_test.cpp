/*
 * Runs scan_period over small logs held in memory and compares three things with what is expected:
 * the rows the observer is told of, the totals of each day and the number of progress dots. The
 * scan helper builds its reader, tally, observer and filter afresh for each run, so nothing
 * carries over from one log to the next. Each log is read with both kinds of line end, and the
 * whole table runs again for each instruction set.
 */
#include "scan/period_scan.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/instruction_sets.h"
#include "support/memory_file.h"
#include "support/scan_test_support.h"

namespace kestrum {
namespace {

// The three days from 20 to 22 December 1994.
PeriodDays three_days() {
  // The days are indexed from the earliest: 0 is the 20th and 2 is the 22nd. That index leads each
  // expected row.
  return period_around(PeriodDays::Kind::kDays, 3, CalendarDate{1994, 12, 22, 4});
}

// Keeps each ended call as text, in the order the calls end. The number in front is the inherited
// `day`, so the scan must set it before call_complete is called.
class Rows : public PeriodCallObserver {
 public:
  void progress_dot() override { ++dots; }
  void call_complete(const CallRecord& call) override {
    rows.push_back(std::to_string(day) + " " + testing::describe(call));
  }
  int dots = 0;
  std::vector<std::string> rows;
};

// All that one scan gives, held together so that one comparison covers it. Vectors compare in
// order, so calls that end in the wrong order fail as well.
struct Outcome {
  std::vector<std::string> rows;
  std::vector<std::string> days;
  int dots = 0;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// Outcome. Without it a failure would not show the rows and totals line by line.
void PrintTo(const Outcome& outcome, std::ostream* os) {
  for (const std::string& row : outcome.rows) *os << "\n  row " << row;
  for (const std::string& day : outcome.days) *os << "\n  day " << day;
  *os << "\n  dots " << outcome.dots;
}

// One run from log text to Outcome, with no survey and with folding left off, so each row is a
// single call.
Outcome scan(const std::string& log, InstructionSet set) {
  MemorySource source(log);
  TextReader reader(source);
  // The tally holds its 4096 callers and 8192 slots by value, which is a lot to put on the stack.
  auto tally = std::make_unique<PeriodTally>();
  Rows observer;
  CallFilter filter;
  filter.mode = CallFilter::Mode::kExclude;
  filter.tags = "E[Line 9]\n";
  filter.hide_local_logons = true;
  scan_period(reader, three_days(), filter, *tally, observer, nullptr, set);
  Outcome outcome{observer.rows, {}, observer.dots};
  // The tally has room for the longest period; only the three days of this one are looked at.
  for (std::size_t i = 0; i < 3; ++i) outcome.days.push_back(testing::describe(tally->days[i]));
  return outcome;
}

// After this line, each day that is not inside a call takes the next line for a header.
const std::string kSeparator = "----------\n";

struct Case {
  const char* what;
  std::string log;
  std::vector<std::string> rows;
  std::vector<std::string> days;  // 20, 21 and 22 December
  int dots;                       // each header line any day's scan takes for one, once
};

// The fixture's set() gives the instruction set that the present run is to use.
class PeriodScanTest : public testing::EachInstructionSet {};
KESTRUM_EACH_INSTRUCTION_SET(PeriodScanTest);

// A day's totals are its own scan's, so one line can count for two days. In the second case the
// upload at 12:01 falls inside BOB's unfinished call and inside CY's, and both the 20th and the
// 21st show uploads=1 and minutes=3.
TEST_P(PeriodScanTest, EachDayCountsWhatItsOwnScanCounts) {
  // Dots and rows differ on purpose. A header dated before the period, or one the filter or the
  // logon time leaves out, still gives a dot, while READY FOR CALLS and EVENT lines give none. So
  // the case of odd headers has seven separators, five dots and four rows: FE gives a dot, but
  // none of its dates is a day of the period. AL's line starts with its date, and the columns of
  // the time and the name are read from it as they stand: 12:20 and "94 AL". The 22nd adds CY's 3
  // minutes to EV's 5, which makes 8.
  const Case cases[] = {
      {"one call on each of two days, one before the period",
       kSeparator + "10:00 ANN [Line 1] 12-19-94\n10:05 Signed off NORMALLY Time Logged: 5\n" +
           kSeparator + "11:00 BOB [Line 1] 12-20-94\n      * Bulletin 1\n" +
           "11:09 Signed off NORMALLY Time Logged: 9\n" + kSeparator +
           "12:00 CY [Line 2] 12/22/94\n12:01 A.ZIP UPLOADED\n12:03 Auto logoff Time Logged: 3\n",
       {"0 on 11:00 'BOB                 ' off 11:09 bulletins=1 minutes_online=9",
        "2 on 12:00 'CY                  ' off 12:03 uploads=1 minutes_online=3"},
       {"calls=1 minutes=9 bulletins=1", "", "calls=1 minutes=3 uploads=1"},
       3},
      // The 20th's call has no sign-off: its own scan takes in the 21st's call, whose own scan
      // still lists it.
      {"a call without a sign-off takes in the next day's call, which its day still lists",
       kSeparator + "11:00 BOB [Line 1] 12-20-94\n      * Bulletin 1\n" + kSeparator +
           "12:00 CY [Line 2] 12-21-94\n12:01 A.ZIP UPLOADED\n12:03 Auto logoff Time Logged: 3\n",
       {"0 on 11:00 'BOB                 ' off 12:03 bulletins=1 uploads=1 minutes_online=3",
        "1 on 12:00 'CY                  ' off 12:03 uploads=1 minutes_online=3"},
       {"calls=1 minutes=3 bulletins=1 uploads=1", "calls=1 minutes=3 uploads=1", ""},
       2},
      {"a call of the same day without a sign-off takes in the next, as its day's scan does",
       kSeparator + "11:00 BOB [Line 1] 12-20-94\n" + kSeparator +
           "12:00 CY [Line 2] 12-20-94\n12:03 Auto logoff Time Logged: 3\n",
       {"0 on 11:00 'BOB                 ' off 12:03 minutes_online=3"},
       {"calls=1 minutes=3", "", ""},
       2},
      // Each day that takes in the call of another keeps its own figures; the sign-off ends
      // every call open.
      {"three days' calls open at once end at one sign-off",
       kSeparator + "09:00 AL [Line 1] 12-22-94\n" + kSeparator + "10:00 BO [Line 1] 12-21-94\n" +
           kSeparator + "11:00 CY [Line 1] 12-20-94\n11:30 message left\n" +
           "11:40 Off by DROPPING CARRIER Time Logged: 40\n",
       {"2 on 09:00 'AL                  ' off 11:40 messages=1 dropped_carrier=1 "
        "minutes_online=40",
        "1 on 10:00 'BO                  ' off 11:40 messages=1 dropped_carrier=1 "
        "minutes_online=40",
        "0 on 11:00 'CY                  ' off 11:40 messages=1 dropped_carrier=1 "
        "minutes_online=40"},
       {"calls=1 minutes=40 messages=1 carrier_drops=1",
        "calls=1 minutes=40 messages=1 carrier_drops=1",
        "calls=1 minutes=40 messages=1 carrier_drops=1"},
       3},
      // A sign-off line holding ten hyphens is a separator only for the days that were not in
      // the call it ends: the line after it is a header for the 22nd and not for the 20th.
      {"a sign-off line that is also a separator",
       kSeparator + "11:00 BOB [Line 1] 12-20-94\n11:09 Signed off NORMALLY ---------- 9\n" +
           "12:00 CY [Line 2] 12-22-94\n12:03 Auto logoff Time Logged: 3\n" + kSeparator +
           "13:00 DI [Line 2] 12-20-94\n13:03 Auto logoff Time Logged: 3\n",
       {"0 on 11:00 'BOB                 ' off 11:09",
        "2 on 12:00 'CY                  ' off 12:03 minutes_online=3",
        "0 on 13:00 'DI                  ' off 13:03 minutes_online=3"},
       {"calls=2 minutes=3", "", "calls=1 minutes=3"},
       3},
      {"the tag filter, local logons and the logon time leave calls out of every day",
       kSeparator + "11:00 BOB [Line 9] 12-20-94\n11:01 Auto logoff Time Logged: 1\n" + kSeparator +
           "11:00 BOB locally [Line 1] 12-20-94\n11:01 Auto logoff Time Logged: 1\n" + kSeparator +
           "25:00 BOB [Line 1] 12-20-94\n11:01 Auto logoff Time Logged: 1\n" + kSeparator +
           "READY FOR CALLS 12-20-94\n",
       {},
       {"", "", ""},
       3},
      // The header tests by byte pairs, wherever the pairs stand: a date at the start, two
      // dates, a line longer than the pairs of one word cover, phrases that rule a line out.
      {"headers of every shape",
       kSeparator + "12-20-94 AL [Line 1] :\n10:05 Auto logoff Time Logged: 1\n" + kSeparator +
           "11:00 BO 12-22-94 [Line 1] 12.21.94\n11:05 Auto logoff Time Logged: 2\n" + kSeparator +
           "12:00 CY [Line 1]" + std::string(50, ' ') +
           "12/22/94\n12:05 Auto logoff Time Logged: 3\n" + kSeparator +
           "13:00 DI [Line 1] EVENT 12-22-94\n13:05 Auto logoff Time Logged: 4\n" + kSeparator +
           "14:00 READY FOR CALLS 12-22-94\n" + kSeparator +
           "15:00 EV [Line 1] 12-22-94 EVEN\n15:05 Auto logoff Time Logged: 5\n" + kSeparator +
           "16:00 FE [Line 1] 12-22-95 12-2x-94 2-22-94\n16:05 Auto logoff Time Logged: 6\n",
       {"0 on 12:20 '94 AL               ' off 10:05 minutes_online=1",
        "1 on 11:00 'BO 12-22-94         ' off 11:05 minutes_online=2",
        "2 on 12:00 'CY                  ' off 12:05 minutes_online=3",
        "2 on 15:00 'EV                  ' off 15:05 minutes_online=5"},
       {"calls=1 minutes=1", "calls=1 minutes=2", "calls=2 minutes=8"},
       5},
      {"the end of the log ends every open call",
       kSeparator + "11:00 BOB [Line 1] 12-20-94\n" + kSeparator + "12:00 CY [Line 1] 12-21-94\n" +
           "      * QUES 1\n",
       {"0 on 11:00 'BOB                 ' off 00:00 questionnaires=1",
        "1 on 12:00 'CY                  ' off 00:00 questionnaires=1"},
       {"calls=1 questionnaires=1", "calls=1 questionnaires=1", ""},
       2},
  };
  for (const Case& c : cases) {
    // The members are filled by position, so this order has to follow that of Outcome.
    const Outcome expected{c.rows, c.days, c.dots};
    EXPECT_EQ(scan(c.log, set()), expected) << c.what;
    // The same result is wanted with CRLF line ends: the extra byte may not get into a name, a
    // date or a count.
    EXPECT_EQ(scan(testing::with_crlf(c.log), set()), expected) << c.what;
  }
}

}  // namespace
}  // namespace kestrum
