/*
 * Tests the counting by itself, with made-up calls handed straight to Regulars and PeriodTally and
 * no log scanned. The cases cover which names are one caller, the order of the top ten, a full
 * table, hours beyond the chart's ends and sums past 16 bits.
 */
#include "scan/period_tally.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace kestrum {
namespace {

// The name is padded with blanks, or cut, to the 20 bytes of the field. Messages, uploads and
// downloads differ, so a count added to the wrong field shows.
CallRecord call_of(std::string name, std::int16_t minutes, std::int16_t hour = 9) {
  CallRecord call;
  name.resize(20, ' ');
  std::memcpy(call.caller_name, name.data(), 20);
  call.minutes_online = minutes;
  call.logon_hour = hour;
  call.messages = 1;
  call.uploads = 2;
  call.downloads = 3;
  return call;
}

std::string numbered(const char* prefix, std::size_t n) {
  // Room for a one-letter prefix, the 20 digits of the largest 64-bit number and the closing zero.
  char text[24];
  std::snprintf(text, sizeof text, "%s%zu", prefix, n);
  return text;
}

std::string name_of(const RegularCaller& caller) {
  // The field has no closing zero, so the length has to be given.
  return std::string(caller.name, 20);
}

TEST(RegularsTest, OneCallerIsOneNameWhateverItsLetterCase) {
  Regulars regulars;
  regulars.add(call_of("Jane Doe", 10), 0);
  regulars.add(call_of("JANE DOE", 5), 3);
  regulars.add(call_of("jane doe", 1), 2);
  regulars.add(call_of("JANE  DOE", 1), 2);  // another name: the blank inside counts
  ASSERT_EQ(regulars.size(), 2u);
  const RegularCaller& jane = regulars.caller(0);
  EXPECT_EQ(name_of(jane), "Jane Doe            ");  // as first written
  EXPECT_EQ(jane.calls, 3);
  EXPECT_EQ(jane.minutes, 16);
  EXPECT_EQ(jane.messages, 3);
  EXPECT_EQ(jane.uploads, 6);
  EXPECT_EQ(jane.downloads, 9);
  // The call for day 2 came after the one for day 3 and must not move the last day back.
  EXPECT_EQ(jane.last_day, 3);
}

TEST(RegularsTest, TopTenByCallsThenMinutesThenName) {
  Regulars regulars;
  // Twelve callers: "C100" with 12 calls down to "C111" with 1, then ties among three more.
  for (std::size_t i = 0; i < 12; ++i) {
    // Every call here lasts one minute, so C107 ends with 5 calls and 5 minutes.
    for (std::size_t n = 0; n < 12 - i; ++n) regulars.add(call_of(numbered("C", 100 + i), 1), 0);
  }
  // Three with 5 calls each, as C107: two with more minutes, one with as many but a later name.
  for (int n = 0; n < 5; ++n) {
    // TIE B is added before TIE A, so the order of adding cannot give the expected order by
    // chance.
    regulars.add(call_of("TIE B", 2), 0);
    regulars.add(call_of("TIE A", 2), 0);
    regulars.add(call_of("ZED", 1), 0);
  }
  std::array<std::uint16_t, Regulars::kShown> top{};
  ASSERT_EQ(regulars.top(top), 10u);
  // Four callers have 5 calls. The two TIEs have 10 minutes and go first, by name; C107 and ZED
  // have 5 each, and C107 takes the tenth place by its name, which leaves ZED out.
  const char* const expected[] = {"C100", "C101", "C102",  "C103",  "C104",
                                  "C105", "C106", "TIE A", "TIE B", "C107"};
  for (std::size_t i = 0; i < 10; ++i) {
    std::string want = expected[i];
    want.resize(20, ' ');
    EXPECT_EQ(name_of(regulars.caller(top[i])), want) << i;
  }
}

TEST(RegularsTest, AFullTableCountsTheCallsItCannotTake) {
  Regulars regulars;
  // The names all differ, so this fills the table exactly, and N0 gets index 0 as the first one
  // seen.
  for (std::size_t i = 0; i < Regulars::kCapacity; ++i) {
    regulars.add(call_of(numbered("N", i), 1), 0);
  }
  regulars.add(call_of("N0", 1), 1);  // held already: still counted
  regulars.add(call_of("ONE MORE", 1), 1);
  regulars.add(call_of("ONE MORE", 1), 1);
  EXPECT_EQ(regulars.size(), Regulars::kCapacity);
  // It is calls that are counted, not callers: ONE MORE called twice.
  EXPECT_EQ(regulars.calls_not_counted(), 2);
  EXPECT_EQ(regulars.caller(0).calls, 2);
}

TEST(PeriodTallyTest, CallsByTheHourOfTheirLogon) {
  PeriodTally tally;
  tally.add_call(call_of("A", 1, 0), 0);
  tally.add_call(call_of("A", 1, 23), 0);
  tally.add_call(call_of("A", 1, 24), 0);  // 24:00 passes the scan: the last hour takes it
  tally.add_call(call_of("A", 1, -1), 0);  // so does a negative hour: the first takes it
  tally.add_call(call_of("A", 1, 9), 0);
  // The five calls are all on the chart: 0 and -1 here, 9 in its own hour, 23 and 24 in the last.
  EXPECT_EQ(tally.hours[0], 2);
  EXPECT_EQ(tally.hours[9], 1);
  EXPECT_EQ(tally.hours[23], 2);
}

TEST(PeriodTallyTest, TotalsAddTheDaysWithoutStoppingAtSixteenBits) {
  std::array<DayTotals, 3> days{};
  for (DayTotals& day : days) {
    day.calls = 30000;
    day.minutes = 32767;
    day.mail_calls = 2;
  }
  const PeriodTotals sum = sum_of(days);
  // Three times 30000, and below three times 32767: both are beyond what 16 bits hold.
  EXPECT_EQ(sum.calls, 90000);
  EXPECT_EQ(sum.minutes, 98301);
  EXPECT_EQ(sum.mail_calls, 6);
  // A field that no day has set stays 0.
  EXPECT_EQ(sum.uploads, 0);
}

}  // namespace
}  // namespace kestrum
