#include "render/day_json.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/caller_row.h"
#include "support/memory_file.h"

namespace kestrum {
namespace {

CallRecord call_named(const char* name) {
  CallRecord call;
  std::memset(call.caller_name, ' ', 20);
  std::memcpy(call.caller_name, name, std::strlen(name));
  return call;
}

std::string day_of(const BulletinTitles& titles, const std::vector<CallRecord>& calls,
                   const DayTotals& totals) {
  MemorySink sink;
  DayJson json(sink);
  json.begin(titles, compute_today({1994, 3, 5, 6}));
  for (const CallRecord& call : calls) json.add_call(call, kDefaultOperatorName);
  json.finish(totals);
  EXPECT_TRUE(json.close());
  EXPECT_TRUE(sink.closed());
  return sink.bytes();
}

TEST(DayJsonTest, EveryCellOfEachRowAndTheTotalsInUtf8) {
  // CP437 0x82 is e acute, 0xB3 the bar; control bytes keep their place as escapes.
  CallRecord first = call_named("Jos\x82 \"Q\" \\B");
  first.logon_hour = 7;
  first.logon_minute = 5;
  first.logoff_hour = 0;
  first.logoff_minute = 1;
  first.minutes_online = 10000;  // wider than its cell: the number whole
  first.messages = -5;
  first.uploads = 1;
  first.downloads = 2;
  first.bulletins = 3;
  first.questionnaires = 4;
  first.newsletter = 1;
  first.mail_status = kMailBoth;
  first.new_user = 1;
  first.dropped_carrier = 1;
  CallRecord second = call_named("TAVO MERK");
  second.logon_hour = 20;
  second.logoff_hour = 20;
  second.logoff_minute = 3;
  second.mail_status = 7;  // no such status: blank in the row, "none" here
  second.fast_login = 1;
  second.paged_sysop = 1;
  DayTotals totals;
  totals.calls = 2;
  totals.minutes = 10003;
  totals.new_users = 1;
  totals.carrier_drops = 1;
  totals.messages = -5;
  totals.uploads = 1;
  totals.downloads = 2;
  totals.bulletins = 3;
  totals.questionnaires = 4;
  totals.newsletters = 1;
  totals.mail_calls = 1;
  EXPECT_EQ(
      day_of({"Caf\x82 \xb3 Board", "Ring\x07\x1b[5m\x7f"}, {first, second}, totals),
      "{\n"
      "  \"version\": 1,\n"
      "  \"date\": \"1994-03-05\",\n"
      "  \"titles\": [\"Caf\xc3\xa9 \xe2\x94\x82 Board\", "
      "\"Ring\\u0007\\u001b[5m\\u007f\"],\n"
      "  \"calls\": [\n"
      "    {\"logon\": \"07:05\", \"logoff\": \"00:01\", \"name\": "
      "\"Jos\xc3\xa9 \\\"Q\\\" \\\\B\", \"minutes\": 10000, \"messages\": -5, "
      "\"uploads\": 1, \"downloads\": 2, \"bulletins\": 3, \"questionnaires\": 4, "
      "\"newsletter\": true, \"mail\": \"both\", \"new_user\": true, \"fast_login\": false, "
      "\"paged_sysop\": false, \"dropped_carrier\": true, \"operator\": false},\n"
      "    {\"logon\": \"20:00\", \"logoff\": \"20:03\", \"name\": \"TAVO MERK\", "
      "\"minutes\": 0, \"messages\": 0, \"uploads\": 0, \"downloads\": 0, \"bulletins\": 0, "
      "\"questionnaires\": 0, \"newsletter\": false, \"mail\": \"none\", \"new_user\": false, "
      "\"fast_login\": true, \"paged_sysop\": true, \"dropped_carrier\": false, "
      "\"operator\": true}\n"
      "  ],\n"
      "  \"totals\": {\"calls\": 2, \"new_users\": 1, \"carrier_drops\": 1, \"minutes\": "
      "10003, \"messages\": -5, \"uploads\": 1, \"downloads\": 2, \"bulletins\": 3, "
      "\"questionnaires\": 4, \"newsletters\": 1, \"mail_calls\": 1}\n"
      "}\n");
}

TEST(DayJsonTest, ADayWithoutCallsHasAnEmptyListAndZeroTotals) {
  EXPECT_EQ(day_of({"", ""}, {}, DayTotals{}),
            "{\n"
            "  \"version\": 1,\n"
            "  \"date\": \"1994-03-05\",\n"
            "  \"titles\": [\"\", \"\"],\n"
            "  \"calls\": [],\n"
            "  \"totals\": {\"calls\": 0, \"new_users\": 0, \"carrier_drops\": 0, \"minutes\": 0, "
            "\"messages\": 0, \"uploads\": 0, \"downloads\": 0, \"bulletins\": 0, "
            "\"questionnaires\": 0, \"newsletters\": 0, \"mail_calls\": 0}\n"
            "}\n");
}

TEST(DayJsonTest, EachMailStatusHasItsWord) {
  const char* const words[] = {"none", "uploaded", "downloaded", "both"};
  for (std::int16_t status = kNoMail; status <= kMailBoth; ++status) {
    CallRecord call = call_named("X");
    call.mail_status = status;
    const std::string json = day_of({"", ""}, {call}, DayTotals{});
    EXPECT_NE(json.find(std::string("\"mail\": \"") + words[status] + "\""), std::string::npos)
        << status;
  }
}

TEST(DayJsonTest, Cp437BytesAboveAsciiHaveTheirCodePoints) {
  const struct {
    unsigned char byte;
    char32_t point;
  } cases[] = {
      {0x41, U'A'},      {0x7e, U'~'},      {0x80, U'\u00c7'}, {0x82, U'\u00e9'}, {0x9b, U'\u00a2'},
      {0x9e, U'\u20a7'}, {0xa8, U'\u00bf'}, {0xb3, U'\u2502'}, {0xc4, U'\u2500'}, {0xcd, U'\u2550'},
      {0xdb, U'\u2588'}, {0xe1, U'\u00df'}, {0xe6, U'\u00b5'}, {0xfe, U'\u25a0'}, {0xff, U'\u00a0'},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_code_point(c.byte), c.point) << int{c.byte};
}

TEST(DayJsonTest, AWriteThatDoesNotFitIsAFailedClose) {
  MemorySink sink(10);
  DayJson json(sink);
  json.begin({"", ""}, compute_today({1994, 3, 5, 6}));
  json.finish(DayTotals{});
  EXPECT_FALSE(json.close());
}

}  // namespace
}  // namespace kestrum
