/*
 * Compares the day's JSON document with expected text, byte for byte in most of the tests. Records
 * go through day_of, which drives the writer in its fixed order (begin, add_call for each record,
 * finish, close) against a memory sink and returns what arrived there. For the tests of names,
 * figures and flags, objects_of cuts the list of calls out of that document, and object_text
 * spells the object it should hold. A change to key order, spacing or escaping therefore has to be
 * made in object_text and in the full documents of the first two tests.
 */
#include "render/day_json.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "render/caller_row.h"
#include "support/memory_file.h"

namespace kestrum {
namespace {

// Blanks the 20-byte name field first and then lays the name over its start. strlen leaves out the
// terminating NUL, so the field stays blank-padded instead of being cut. The copy has no bound of
// its own: a name may have at most 20 characters. Other fields keep the defaults of CallRecord,
// which the expected texts take to be zero.
CallRecord call_named(const char* name) {
  CallRecord call;
  std::memset(call.caller_name, ' ', 20);
  std::memcpy(call.caller_name, name, std::strlen(name));
  return call;
}

// The totals come from the test and are not added up from the calls, so objects can be examined
// with all totals at zero. The bytes are read only after close, once the writer has handed over
// everything. A failed EXPECT here marks the calling test as failed but still returns the bytes.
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
  // The logoff at 00:01 lies before the logon at 07:05; both times are written as they stand. The
  // one-digit hours and minutes also show the filling to two digits.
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
  // The logon minute is left at its default, which gives "20:00".
  second.logon_hour = 20;
  second.logoff_hour = 20;
  second.logoff_minute = 3;
  second.mail_status = 7;  // no such status: blank in the row, "none" here
  second.fast_login = 1;
  second.paged_sysop = 1;
  DayTotals totals;
  totals.calls = 2;
  // The two calls have 10000 and 0 minutes, so 10003 is not their sum: the document must show the
  // figure given to finish.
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
  // A comma follows each object but the last. Byte 0x82 becomes the two UTF-8 bytes C3 A9 and 0xB3
  // the three bytes E2 94 82, while 07, 1B and 7F become six-character escapes. In the C++
  // literals a blank or "[" after a hex escape also ends it; a hex digit there would be read as
  // part of it.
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

// The empty list closes on its own line as [], without the line breaks that surround objects, and
// the totals still carry all their keys.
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
  // Indexed by the status itself, so the constants from kNoMail to kMailBoth have to run from 0 to
  // 3 in this order.
  const char* const words[] = {"none", "uploaded", "downloaded", "both"};
  for (std::int16_t status = kNoMail; status <= kMailBoth; ++status) {
    CallRecord call = call_named("X");
    call.mail_status = status;
    const std::string json = day_of({"", ""}, {call}, DayTotals{});
    // Key and quotes are part of the search, so the same word elsewhere in the document, or a
    // longer word containing it, does not count as a match.
    EXPECT_NE(json.find(std::string("\"mail\": \"") + words[status] + "\""), std::string::npos)
        << status;
  }
}

TEST(DayJsonTest, Cp437BytesAboveAsciiHaveTheirCodePoints) {
  const struct {
    // Unsigned, because a plain char may be signed and would turn values from 0x80 up into
    // negative ones.
    unsigned char byte;
    char32_t point;
  } cases[] = {
      {0x41, U'A'},      {0x7e, U'~'},      {0x80, U'\u00c7'}, {0x82, U'\u00e9'}, {0x9b, U'\u00a2'},
      {0x9e, U'\u20a7'}, {0xa8, U'\u00bf'}, {0xb3, U'\u2502'}, {0xc4, U'\u2500'}, {0xcd, U'\u2550'},
      {0xdb, U'\u2588'}, {0xe1, U'\u00df'}, {0xe6, U'\u00b5'}, {0xfe, U'\u25a0'}, {0xff, U'\u00a0'},
  };
  // The conversion to int makes a failure print the byte's number; an unsigned char would be
  // streamed as a raw character.
  for (const auto& c : cases) EXPECT_EQ(cp437_code_point(c.byte), c.point) << int{c.byte};
}

// A call of 20 name bytes as given, every figure zero and every flag clear.
CallRecord call_of_twenty(std::string_view name) {
  // Copies 20 bytes from data() without looking at the view's size, so there must be 20 readable
  // bytes behind it. No NUL is added: a full name runs to the end of the field.
  CallRecord call;
  std::memcpy(call.caller_name, name.data(), 20);
  return call;
}

// The objects of the calls, as the file holds them between the list's brackets.
std::string objects_of(const std::vector<CallRecord>& calls) {
  // Needs at least one call. An empty list is written as [] and does not contain the start text,
  // so the position computed from it would be meaningless.
  const std::string day = day_of({"", ""}, calls, DayTotals{});
  const std::string_view start = "\"calls\": [\n    ";
  const std::size_t from = day.find(start) + start.size();
  // The first line break followed by two blanks and "]," is the end of the list: object lines are
  // indented by four blanks, and a control byte in a name is escaped, so no name can imitate it.
  return day.substr(from, day.find("\n  ],") - from);
}

// One call's object from its cells' texts; the rest as a call with no flags set.
std::string object_text(std::string_view logon, std::string_view logoff, std::string_view name,
                        std::string_view count,
                        std::string_view rest =
                            "\"newsletter\": false, \"mail\": \"none\", "
                            "\"new_user\": false, \"fast_login\": false, "
                            "\"paged_sysop\": false, \"dropped_carrier\": "
                            "false, \"operator\": false") {
  // Spells the keys in the order the writer uses. All six figures share the one text in `count`,
  // so a test has to set the six fields to the same value. The seven cells from newsletter to
  // operator come in as one piece through `rest`.
  std::string text = "{\"logon\": \"" + std::string(logon) + "\", \"logoff\": \"" +
                     std::string(logoff) + "\", \"name\": \"" + std::string(name) + "\"";
  for (const char* key :
       {"minutes", "messages", "uploads", "downloads", "bulletins", "questionnaires"}) {
    text += ", \"" + std::string(key) + "\": " + std::string(count);
  }
  return text + ", " + std::string(rest) + "}";
}

// Puts each of 16 bytes into each of 20 columns, 320 documents in all, so a mistake that depends
// on the position in the name is reported with its byte and column.
TEST(DayJsonTest, ANameIsEscapedAtEveryColumnItsByteStandsIn) {
  const std::string letters = "ABCDEFGHIJKLMNOPQRST";
  // Each byte that needs escaping, and the plain bytes next to them.
  const struct {
    char byte;
    std::string_view in_json;
  } bytes[] = {
      {'"', "\\\""},        {'\\', "\\\\"},       {'\x01', "\\u0001"},
      {'\x09', "\\u0009"},  {'\x1f', "\\u001f"},  {'\x7f', "\\u007f"},
      {'\x80', "\xc3\x87"}, {'\x82', "\xc3\xa9"}, {'\xb3', "\xe2\x94\x82"},
      {'\xff', "\xc2\xa0"}, {' ', " "},           {'!', "!"},
      {'#', "#"},           {'[', "["},           {']', "]"},
      {'~', "~"},
  };
  for (const auto& b : bytes) {
    for (std::size_t column = 0; column < letters.size(); ++column) {
      std::string name = letters;
      name[column] = b.byte;
      // A blank in the last column is the name's padding.
      const bool padding = b.byte == ' ' && column + 1 == letters.size();
      // A quote in column 2, counted from 0, gives AB, the escaped quote, then DEFGHIJKLMNOPQRST.
      // A blank in column 19 leaves just the letters A to S.
      const std::string expected = letters.substr(0, column) +
                                   std::string(padding ? "" : b.in_json) +
                                   letters.substr(column + 1);
      EXPECT_EQ(objects_of({call_of_twenty(name)}), object_text("00:00", "00:00", expected, "0"))
          << "byte " << int{static_cast<unsigned char>(b.byte)} << " in column " << column;
    }
  }
}

TEST(DayJsonTest, ANameEndsAtItsLastNonBlankOrAtANul) {
  const std::string letters = "ABCDEFGHIJKLMNOPQRST";
  // Both ends are included: length 0 is a field of blanks and gives an empty name, length 20 fills
  // the field with no blank or NUL to stop at.
  for (std::size_t length = 0; length <= letters.size(); ++length) {
    const std::string name = letters.substr(0, length) + std::string(20 - length, ' ');
    EXPECT_EQ(objects_of({call_of_twenty(name)}),
              object_text("00:00", "00:00", letters.substr(0, length), "0"))
        << length;
    // Cut at a NUL in column `length`: the blanks before it are padding too, and nothing
    // after it counts.
    if (length == letters.size()) continue;
    std::string cut = letters;
    // With length 10, kept is 5: the field holds ABCDE, five blanks, the NUL in column 10 and then
    // LMNOPQRST, and the name must come out as ABCDE. With length 0 or 1 nothing is kept and the
    // name is empty. Length 20 is skipped above because the field has no column 20 for the NUL.
    const std::size_t kept = length / 2;
    cut.replace(kept, length - kept, length - kept, ' ');
    cut[length] = '\0';
    EXPECT_EQ(objects_of({call_of_twenty(cut)}),
              object_text("00:00", "00:00", letters.substr(0, kept), "0"))
        << "cut at " << length;
  }
  // Only blanks at the end are dropped; those in front or between stay. A control byte or a quote
  // counts as non-blank, so the blanks before it stay too.
  const struct {
    std::string_view name;
    std::string_view in_json;
  } cases[] = {
      {"A  B                ", "A  B"},         {"                   Z", "                   Z"},
      {"A \x01                 ", "A \\u0001"}, {"\xb3                   ", "\xe2\x94\x82"},
      {"AB   \"              ", "AB   \\\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(objects_of({call_of_twenty(c.name)}), object_text("00:00", "00:00", c.in_json, "0"))
        << c.name;
  }
}

// The operator's name counts wherever it stands within the caller's name, also between other
// letters or quotes, but not when a letter is missing or when it comes after a NUL.
TEST(DayJsonTest, TheOperatorIsFoundInPlainAndEscapedNames) {
  const struct {
    std::string_view name;
    std::string_view in_json;
    bool operator_call;
  } cases[] = {
      {"TAVO MERK           ", "TAVO MERK", true},
      {"xTAVO MERKx\x01       ", "xTAVO MERKx\\u0001", true},
      {"\"TAVO MERK\"         ", "\\\"TAVO MERK\\\"", true},
      {"TAVO MER            ", "TAVO MER", false},
      {"AB\0TAVO MERK        ", "AB", false},
  };
  // The view of the last case ends at its NUL and has size 2, but data() still points to the whole
  // literal. call_of_twenty copies 20 bytes from there, so the letters after the NUL do reach the
  // record.
  for (const auto& c : cases) {
    EXPECT_EQ(objects_of({call_of_twenty(c.name)}),
              object_text("00:00", "00:00", c.in_json, "0",
                          std::string("\"newsletter\": false, \"mail\": \"none\", \"new_user\": "
                                      "false, \"fast_login\": false, \"paged_sysop\": false, "
                                      "\"dropped_carrier\": false, \"operator\": ") +
                              (c.operator_call ? "true" : "false")))
        << c.name;
  }
}

// The values sit on both sides of each change in digit count and at the ends of the 16-bit range.
// The minimum of two digits in a time does not count the minus sign, so -1 becomes "-01", while as
// a count it stays "-1".
TEST(DayJsonTest, FiguresAtTheLimitsOfTheirWidths) {
  const struct {
    std::int16_t value;
    std::string_view as_count;  // "%d"
    std::string_view as_time;   // "%2.2d"
  } cases[] = {
      {0, "0", "00"},
      {9, "9", "09"},
      {10, "10", "10"},
      {99, "99", "99"},
      {100, "100", "100"},
      {999, "999", "999"},
      {1000, "1000", "1000"},
      {9999, "9999", "9999"},
      {10000, "10000", "10000"},
      {32767, "32767", "32767"},
      {-1, "-1", "-01"},
      {-9, "-9", "-09"},
      {-10, "-10", "-10"},
      {-999, "-999", "-999"},
      {-32768, "-32768", "-32768"},
  };
  for (const auto& c : cases) {
    CallRecord call = call_named("X");
    for (std::int16_t CallRecord::*field :
         {&CallRecord::minutes_online, &CallRecord::messages, &CallRecord::uploads,
          &CallRecord::downloads, &CallRecord::bulletins, &CallRecord::questionnaires}) {
      call.*field = c.value;
    }
    // The hour at the limit with a minute that fits, and the other way round.
    call.logon_hour = c.value;
    call.logon_minute = 7;
    call.logoff_hour = 23;
    call.logoff_minute = c.value;
    // For -1 the times read "-01:07" and "23:-01", which shows hour and minute formatted
    // independently of each other.
    EXPECT_EQ(objects_of({call}), object_text(std::string(c.as_time) + ":07",
                                              "23:" + std::string(c.as_time), "X", c.as_count))
        << c.value;
  }
}

TEST(DayJsonTest, EveryFormOfTheFlagsAndTheMail) {
  const char* const mail[] = {"none", "uploaded", "downloaded", "both"};
  // The number is the combination: four bits for the flags, one for the newsletter and two for the
  // mail status, 128 forms. Form 77 is 64 + 8 + 4 + 1: new user, paged sysop and dropped carrier
  // set, no newsletter, and 77 >> 5 = 2 for "downloaded".
  for (std::size_t form = 0; form < 16 * 2 * 4; ++form) {
    CallRecord call = call_named("X");
    // Any value other than 0 sets a flag.
    call.new_user = (form & 1) != 0 ? 1 : 0;
    call.fast_login = (form & 2) != 0 ? 2 : 0;
    call.paged_sysop = (form & 4) != 0 ? -1 : 0;
    call.dropped_carrier = (form & 8) != 0 ? 1 : 0;
    call.newsletter = (form & 16) != 0 ? 1 : 0;
    call.mail_status = static_cast<std::int16_t>(form >> 5);
    auto word = [&](std::size_t bit) { return (form & bit) != 0 ? "true" : "false"; };
    // Follows the order of the JSON keys, not that of the bits: the newsletter, bit 16, comes
    // first.
    const std::string rest = std::string("\"newsletter\": ") + word(16) + ", \"mail\": \"" +
                             mail[form >> 5] + "\", \"new_user\": " + word(1) +
                             ", \"fast_login\": " + word(2) + ", \"paged_sysop\": " + word(4) +
                             ", \"dropped_carrier\": " + word(8) + ", \"operator\": false";
    EXPECT_EQ(objects_of({call}), object_text("00:00", "00:00", "X", "0", rest)) << form;
  }
}

TEST(DayJsonTest, CallsAcrossTheEdgesOfTheBufferKeepEveryByte) {
  // Names of every length and the longest object of all (every byte of the name escaped, every
  // figure at its widest), in turn, so that the buffer fills at many places within an object.
  const std::string letters = "ABCDEFGHIJKLMNOPQRST";
  std::vector<CallRecord> calls;
  std::string expected;
  for (std::size_t i = 0; i < 1200; ++i) {
    // objects_of drops the four blanks before the first object, so the separator with its
    // indentation goes before each object except the first.
    if (!calls.empty()) expected += ",\n    ";
    const std::size_t length = i % 21;
    if (i % 7 == 6) {
      // Each of these control bytes takes six characters in the JSON, so the name alone is 120
      // characters long.
      CallRecord call = call_of_twenty(std::string(20, '\x01'));
      for (std::int16_t CallRecord::*field :
           {&CallRecord::logon_hour, &CallRecord::logon_minute, &CallRecord::logoff_hour,
            &CallRecord::logoff_minute, &CallRecord::minutes_online, &CallRecord::messages,
            &CallRecord::uploads, &CallRecord::downloads, &CallRecord::bulletins,
            &CallRecord::questionnaires}) {
        call.*field = -32768;
      }
      // With ten letters this is the longest of the four mail words.
      call.mail_status = kMailDownloaded;
      call.newsletter = call.new_user = call.fast_login = call.paged_sysop = 1;
      call.dropped_carrier = 1;
      calls.push_back(call);
      std::string name;
      for (int n = 0; n < 20; ++n) name += "\\u0001";
      expected += object_text("-32768:-32768", "-32768:-32768", name, "-32768",
                              "\"newsletter\": true, \"mail\": \"downloaded\", \"new_user\": "
                              "true, \"fast_login\": true, \"paged_sysop\": true, "
                              "\"dropped_carrier\": true, \"operator\": false");
    } else {
      calls.push_back(call_of_twenty(letters.substr(0, length) + std::string(20 - length, ' ')));
      expected += object_text("00:00", "00:00", letters.substr(0, length), "0");
    }
  }
  // One comparison of the whole list, so a byte lost, doubled or moved at any place in it fails
  // the test.
  EXPECT_EQ(objects_of(calls), expected);
}

// Drives the writer directly, since day_of expects close to succeed. The opening brace and the
// version line alone exceed the sink's limit of 10, and the failure has to show in the result of
// close.
TEST(DayJsonTest, AWriteThatDoesNotFitIsAFailedClose) {
  MemorySink sink(10);
  DayJson json(sink);
  json.begin({"", ""}, compute_today({1994, 3, 5, 6}));
  json.finish(DayTotals{});
  EXPECT_FALSE(json.close());
}

}  // namespace
}  // namespace kestrum
