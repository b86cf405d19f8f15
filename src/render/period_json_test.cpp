/*
 * Checks the JSON that write_period puts into a memory sink, once as a whole document and once by
 * the parts that a period without calls changes. The tally is filled by hand in two separate ways:
 * figures set in its days feed the day entries and the totals, while add_call feeds the hours and
 * the regulars, so a test has to keep the two in step itself. The writer is closed and goes out of
 * scope before the sink's bytes are compared.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "render/day_json.h"
#include "support/memory_file.h"

namespace kestrum {
namespace {

// Pads the name with blanks to 20 characters, as write_period expects to trim them. The copy has
// no bound of its own, so a name must not be longer than that.
CallRecord call_named(const char* name, std::int16_t hour, std::int16_t minutes) {
  CallRecord call;
  std::memset(call.caller_name, ' ', 20);
  std::memcpy(call.caller_name, name, std::strlen(name));
  call.logon_hour = hour;
  call.minutes_online = minutes;
  call.downloads = 2;
  return call;
}

const std::string kZeroTotals =
    "{\"calls\": 0, \"new_users\": 0, \"carrier_drops\": 0, \"minutes\": 0, \"messages\": 0, "
    "\"uploads\": 0, \"downloads\": 0, \"bulletins\": 0, \"questionnaires\": 0, "
    "\"newsletters\": 0, \"mail_calls\": 0}";

TEST(PeriodJsonTest, ThePeriodsDaysHoursRegularsAndTotals) {
  // The two days ending on Saturday 5 March 1994; calls on the 5th only.
  const PeriodDays period = period_around(PeriodDays::Kind::kDays, 2, {1994, 3, 5, 6});
  auto tally = std::make_unique<PeriodTally>();
  // The period starts on 4 March, so index 1 is the 5th; index 0 stays untouched and must come out
  // as kZeroTotals.
  DayTotals& fifth = tally->days[1];
  fifth.calls = 2;
  // 40000 - 32768 = 7232, the same minutes as the first call below.
  fifth.minutes = 40000 % 32768;
  fifth.downloads = 4;
  tally->add_call(call_named("Jos\x82", 7, 7232), 1);
  // This name equals the operator name passed to write_period, so its entry has "operator" true;
  // with 0 minutes it comes second.
  tally->add_call(call_named("TAVO MERK", 23, 0), 1);
  MemorySink sink;
  {
    DayJson json(sink);
    json.write_period({"First", "Second"}, period, *tally, "TAVO MERK");
    EXPECT_TRUE(json.close());
  }
  const std::string expected =
      "{\n"
      "  \"version\": 1,\n"
      "  \"kind\": \"days\",\n"
      "  \"first_day\": \"1994-03-04\",\n"
      "  \"last_day\": \"1994-03-05\",\n"
      "  \"titles\": [\"First\", \"Second\"],\n"
      "  \"days\": [\n"
      "    {\"date\": \"1994-03-04\", \"totals\": " +
      kZeroTotals +
      "},\n"
      "    {\"date\": \"1994-03-05\", \"totals\": {\"calls\": 2, \"new_users\": 0, "
      "\"carrier_drops\": 0, \"minutes\": 7232, \"messages\": 0, \"uploads\": 0, \"downloads\": 4, "
      "\"bulletins\": 0, \"questionnaires\": 0, \"newsletters\": 0, \"mail_calls\": 0}}\n"
      "  ],\n"
      "  \"hours\": [0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1],\n"
      "  \"regulars\": [\n"
      // CP437 0x82 is e acute; more minutes first.
      "    {\"name\": \"Jos\xc3\xa9\", \"calls\": 1, \"minutes\": 7232, \"messages\": 0, "
      "\"uploads\": "
      "0, \"downloads\": 2, \"last_day\": \"1994-03-05\", \"operator\": false},\n"
      "    {\"name\": \"TAVO MERK\", \"calls\": 1, \"minutes\": 0, \"messages\": 0, \"uploads\": "
      "0, "
      "\"downloads\": 2, \"last_day\": \"1994-03-05\", \"operator\": true}\n"
      "  ],\n"
      "  \"regulars_not_counted\": 0,\n"
      "  \"totals\": {\"calls\": 2, \"new_users\": 0, \"carrier_drops\": 0, \"minutes\": 7232, "
      "\"messages\": 0, \"uploads\": 0, \"downloads\": 4, \"bulletins\": 0, \"questionnaires\": 0, "
      "\"newsletters\": 0, \"mail_calls\": 0}\n"
      "}\n";
  EXPECT_EQ(sink.bytes(), expected);
}

TEST(PeriodJsonTest, APeriodWithoutCallsHasItsDaysAndNoRegulars) {
  const PeriodDays period = period_around(PeriodDays::Kind::kDays, 1, {1994, 3, 5, 6});
  auto tally = std::make_unique<PeriodTally>();
  MemorySink sink;
  {
    DayJson json(sink);
    json.write_period({"", ""}, period, *tally, "TAVO MERK");
    EXPECT_TRUE(json.close());
  }
  const std::string bytes = sink.bytes();
  // The text searched for runs from the opening of the list to its end, so a second day would fail
  // it too.
  EXPECT_NE(bytes.find("  \"days\": [\n    {\"date\": \"1994-03-05\", \"totals\": " + kZeroTotals +
                       "}\n  ],\n"),
            std::string::npos)
      << bytes;
  EXPECT_NE(bytes.find("  \"regulars\": [],\n  \"regulars_not_counted\": 0,\n"), std::string::npos)
      << bytes;
}

}  // namespace
}  // namespace kestrum
