/*
 * Checks the folding by comparing the rows that reach an observer, as text, with the expected
 * text. Three tests hand made-up records straight to FoldedCalls; the last scans a small log, so
 * its records come from the scan itself. The newest rows are held until finish, so the full list
 * is compared after it, while the test of a full ring also looks at what is pushed out before.
 */
#include "scan/call_fold.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "scan/header_recognition.h"
#include "support/memory_file.h"
#include "support/scan_test_support.h"

namespace kestrum {
namespace {

class Rows : public CallObserver {
 public:
  void progress_dot() override {}
  // Turned into text at once, since the record passed in lies in a place of the ring that later
  // calls reuse.
  void call_complete(const CallRecord& row) override { rows.push_back(testing::describe(row)); }
  std::vector<std::string> rows;
};

// A call of `name` from `on` to `off` (HH:MM) with `minutes` and one download.
CallRecord call(const char* name, const char* on, const char* off, std::int16_t minutes) {
  CallRecord c;
  std::string padded = name;
  // Cuts or pads to exactly 20 characters; the 21st byte of caller_name keeps the zero it was
  // initialized with.
  padded.resize(20, ' ');
  std::memcpy(c.caller_name, padded.data(), 20);
  // The digits stand at 0, 1, 3 and 4 around the colon: "10:25" gives 1 * 10 + 0 and 2 * 10 + 5.
  c.logon_hour = static_cast<std::int16_t>((on[0] - '0') * 10 + (on[1] - '0'));
  c.logon_minute = static_cast<std::int16_t>((on[3] - '0') * 10 + (on[4] - '0'));
  c.logoff_hour = static_cast<std::int16_t>((off[0] - '0') * 10 + (off[1] - '0'));
  c.logoff_minute = static_cast<std::int16_t>((off[3] - '0') * 10 + (off[4] - '0'));
  c.minutes_online = minutes;
  c.downloads = 1;
  return c;
}

// Expected text in the form testing::describe gives: figures in the order of CallRecord's fields,
// those that are 0 left out, so a figure set by mistake fails the comparison too.
std::string row(const char* on, const char* name, const char* off, const std::string& figures) {
  std::string padded = name;
  padded.resize(20, ' ');
  return std::string("on ") + on + " '" + padded + "' off " + off + " " + figures;
}

TEST(FoldedCallsTest, CallsOfOneCallerCloseTogetherAreOneRow) {
  struct Case {
    const char* what;
    int minutes;
    std::vector<CallRecord> calls;
    std::vector<std::string> rows;
  };
  // The gap runs from the row's latest sign-off: in the third case the joined row ends at 10:22,
  // so a logon at 10:23 is within 1 minute though the first sign-off is 3 minutes back. In the
  // fourth, BOB's logon at 10:40 is 18 minutes after his own sign-off and 10 after ANN's, which
  // closes both rows.
  const Case cases[] = {
      {"a gap of exactly the minutes folds",
       5,
       {call("ANN", "10:00", "10:20", 20), call("ANN", "10:25", "10:30", 5)},
       {row("10:00", "ANN", "10:30", "downloads=2 minutes_online=25")}},
      {"a minute more does not",
       5,
       {call("ANN", "10:00", "10:20", 20), call("ANN", "10:26", "10:30", 4)},
       {row("10:00", "ANN", "10:20", "downloads=1 minutes_online=20"),
        row("10:26", "ANN", "10:30", "downloads=1 minutes_online=4")}},
      {"a call straight after the sign-off folds",
       1,
       {call("ANN", "10:00", "10:20", 20), call("ANN", "10:20", "10:22", 2),
        call("ANN", "10:23", "10:30", 7)},
       {row("10:00", "ANN", "10:30", "downloads=3 minutes_online=29")}},
      {"another caller between: the rows in the order of their first logon",
       5,
       {call("ANN", "10:00", "10:20", 20), call("BOB", "10:21", "10:22", 1),
        call("ann", "10:24", "10:30", 6), call("BOB", "10:40", "10:41", 1)},
       {row("10:00", "ANN", "10:30", "downloads=2 minutes_online=26"),
        row("10:21", "BOB", "10:22", "downloads=1 minutes_online=1"),
        row("10:40", "BOB", "10:41", "downloads=1 minutes_online=1")}},
      {"a call that begins before the last sign-off is not a repeat call",
       5,
       {call("ANN", "10:00", "10:20", 20), call("ANN", "10:19", "10:30", 11)},
       {row("10:00", "ANN", "10:20", "downloads=1 minutes_online=20"),
        row("10:19", "ANN", "10:30", "downloads=1 minutes_online=11")}},
      {"names differ by more than letter case and trailing blanks",
       5,
       {call("ANN", "10:00", "10:20", 20), call("ANNE", "10:21", "10:30", 9)},
       {row("10:00", "ANN", "10:20", "downloads=1 minutes_online=20"),
        row("10:21", "ANNE", "10:30", "downloads=1 minutes_online=9")}},
  };
  for (const Case& c : cases) {
    Rows rows;
    // Made anew for each case, as held rows and counters would carry over.
    FoldedCalls folded(c.minutes, rows);
    for (const CallRecord& one : c.calls) folded.call_complete(one);
    folded.finish();
    EXPECT_EQ(rows.rows, c.rows) << c.what;
    EXPECT_EQ(folded.rows(), static_cast<std::int16_t>(c.rows.size())) << c.what;
  }
}

TEST(FoldedCallsTest, FlagsAndMailOfTheCallsAreCombined) {
  CallRecord first = call("ANN", "10:00", "10:20", 20);
  first.new_user = 1;
  first.msg_line_seen = 1;
  first.mail_status = kMailUploaded;
  first.messages = 2;
  CallRecord second = call("ANN", "10:22", "10:30", 8);
  second.dropped_carrier = 1;
  second.packet_line_seen = 1;
  second.mail_status = kMailDownloaded;
  second.newsletter = 1;
  second.bulletins = 3;
  Rows rows;
  FoldedCalls folded(5, rows);
  folded.call_complete(first);
  folded.call_complete(second);
  folded.finish();
  // The gap is 2 minutes, within the 5. Counts add up, a flag set in either call stays 1, and the
  // mail flags, one from each call, make the status 3.
  EXPECT_EQ(rows.rows, (std::vector<std::string>{
                           row("10:00", "ANN", "10:30",
                               "new_user=1 bulletins=3 newsletter=1 downloads=2 mail_status=3 "
                               "msg_line_seen=1 packet_line_seen=1 messages=2 dropped_carrier=1 "
                               "minutes_online=28")}));
  // Both calls had mail, yet their joined row counts once.
  EXPECT_EQ(folded.mail_rows(), 1);
}

TEST(FoldedCallsTest, WhenEveryPlaceIsHeldTheOldestRowGoesOut) {
  // One caller more than the rows held, all at the same minute: none is closed by the time.
  Rows rows;
  FoldedCalls folded(5, rows);
  // The bound is inclusive: 65 callers for 64 places. Each logon at 10:00 lies a minute before the
  // held sign-offs at 10:01, and a negative gap does not close another caller's row.
  for (std::size_t i = 0; i <= FoldedCalls::kHeld; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "C%zu", i);
    folded.call_complete(call(name, "10:00", "10:01", 1));
  }
  // Ends the test on a mismatch, since the next check indexes the row.
  ASSERT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(rows.rows[0], row("10:00", "C0", "10:01", "downloads=1 minutes_online=1"));
  // C0's next call is a row of its own now, which takes C1's place: C1 goes out as it is. C2's
  // next call still joins its row.
  folded.call_complete(call("C0", "10:02", "10:03", 1));
  ASSERT_EQ(rows.rows.size(), 2u);
  EXPECT_EQ(rows.rows[1], row("10:00", "C1", "10:01", "downloads=1 minutes_online=1"));
  folded.call_complete(call("C2", "10:02", "10:04", 2));
  folded.finish();
  // 65 callers and the second row of C0 make 66; C2's two calls share one.
  EXPECT_EQ(folded.rows(), static_cast<std::int16_t>(FoldedCalls::kHeld + 2));
  EXPECT_EQ(rows.rows[2], row("10:00", "C2", "10:04", "downloads=2 minutes_online=3"));
}

TEST(FoldedCallsTest, ACallWithoutASignOffIsOneCallThatFoldsAsAny) {
  // ANN's first call has no sign-off line and takes in BOB's; her next call, two minutes
  // after the sign-off they share, joins them.
  const std::string separator = "----------\n";
  const std::string log = separator + "10:00 ANN [Line 1] 12-21-94\n      * Bulletin 1\n" +
                          separator + "10:05 BOB [Line 1] 12-21-94\n" +
                          "10:09 Signed off NORMALLY Time Logged: 9\n" + separator +
                          "10:11 ANN [Line 1] 12-21-94\n10:12 Auto logoff Time Logged: 1\n";
  MemorySource source(log);
  TextReader reader(source);
  CallRecord record;
  DayTotals totals;
  Rows rows;
  FoldedCalls folded(2, rows);
  CallFilter filter;
  filter.mode = CallFilter::Mode::kExclude;
  filter.tags = "E\n";
  scan_activity_log(reader, testing::scan_day(), filter, record, totals, folded, nullptr,
                    InstructionSet::kPortable);
  folded.finish();
  // The logon at 10:11 is 2 minutes after 10:09, just the limit given to `folded`; the minutes are
  // 9 + 1.
  EXPECT_EQ(
      rows.rows,
      (std::vector<std::string>{row("10:00", "ANN", "10:12", "bulletins=1 minutes_online=10")}));
  EXPECT_EQ(totals.calls, 2);  // the calls; a folded run's totals take folded.rows()
  EXPECT_EQ(folded.rows(), 1);
}

}  // namespace
}  // namespace kestrum
