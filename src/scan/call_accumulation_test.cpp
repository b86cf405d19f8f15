#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "scan/call_events.h"
#include "scan/event_phrases.h"
#include "support/instruction_sets.h"
#include "support/picks.h"
#include "support/plain_scan.h"
#include "support/scan_pieces.h"
#include "support/scan_test_support.h"

namespace kestrum {
namespace {

using namespace std::string_literals;
using testing::blanks;
using testing::row;

// A record left over from an earlier call: every figure 7, logoff 23:59. The header has just
// set the logon time and name.
CallRecord record_after_header() {
  CallRecord call;
  for (std::int16_t* figure :
       {&call.new_user, &call.bulletins, &call.questionnaires, &call.newsletter, &call.uploads,
        &call.downloads, &call.mail_status, &call.msg_line_seen, &call.packet_line_seen,
        &call.messages, &call.dropped_carrier, &call.minutes_online, &call.fast_login,
        &call.paged_sysop}) {
    *figure = 7;
  }
  call.logoff_hour = 23;
  call.logoff_minute = 59;
  call.logon_hour = 14;
  call.logon_minute = 2;
  std::memcpy(call.caller_name, "ROBIN EXAMPLE       ", sizeof call.caller_name);
  return call;
}

struct Accumulated {
  std::vector<std::string> rows;
  std::string totals;
  std::string next_line;  // what the log holds after the call
  friend bool operator==(const Accumulated&, const Accumulated&) = default;
};

// Reads the call's events on `events` (the lines after an accepted header) the plain way, and
// checks that the call was reported once, with the totals already counted, and that the fast
// way of every instruction set that runs here gives the same.
Accumulated accumulate(std::string_view events, DayTotals start = {}) {
  auto run = [&](const testing::ScanPieces* room) {
    MemorySource source(events);
    TextReader log(source);
    CallRecord call = record_after_header();
    DayTotals totals = start;
    testing::RecordingObserver observer(totals);
    if (room == nullptr) {
      testing::accumulate_call_plain(log, call, totals, observer);
    } else {
      room->accumulate_call(log, call, totals, observer, nullptr);
    }
    Accumulated result{observer.rows, testing::describe(totals), ""};
    EXPECT_EQ(observer.dots, 0);
    EXPECT_EQ(observer.totals_at_row, std::vector<std::string>{result.totals});
    char line[kLogLineBuffer];
    if (read_log_line(log, line)) result.next_line = line;
    return result;
  };
  const Accumulated plain = run(nullptr);
  for (const testing::ScanPieces* room : testing::runnable_pieces()) {
    EXPECT_EQ(run(room), plain) << instruction_set_name(room->set);
  }
  return plain;
}

const std::string kRobin = row("14:02", "ROBIN EXAMPLE       ", "");

struct EventCase {
  const char* name;
  std::string events;
  std::string figures;  // the row after "on 14:02 'ROBIN EXAMPLE       ' "
  std::string totals;
  friend void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }
};

std::string case_name(const ::testing::TestParamInfo<EventCase>& info) {
  return info.param.name;
}

class AccumulateCallTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(AccumulateCallTest, FillsTheCallAndTheTotals) {
  const EventCase& c = GetParam();
  for (const std::string& events : {c.events, testing::with_crlf(c.events)}) {
    const Accumulated result = accumulate(events);
    EXPECT_EQ(result.rows, std::vector<std::string>{kRobin + c.figures});
    EXPECT_EQ(result.totals, c.totals);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, AccumulateCallTest,
    ::testing::Values(
        EventCase{"ExampleCall",
                  "      * Bulletin 3 read\n"
                  "      * New user added\n"
                  "14:06 TEST.ZIP UPLOADED\n"
                  "14:11 Signed off NORMALLY   Time Logged: 9\n",
                  "off 14:11 new_user=1 bulletins=1 uploads=1 minutes_online=9",
                  "calls=1 minutes=9 new_users=1 bulletins=1 uploads=1"},
        EventCase{"EveryPhraseOnce",
                  "      * New user added\n"
                  "      * Fast Login access allowed\n"
                  "      * Paged sysop at 14:03\n"
                  "      * Bulletin 1 read\n"
                  "      * QUES1 answered\n"
                  "      * Newsletter read\n"
                  "14:04 A.ZIP UPLOADED\n"
                  "14:05 B.ZIP downloaded from area 2\n"
                  "14:06 Public message left in area 1\n"
                  "14:07 A comment to sysop left\n"
                  "      * Packet download successful\n"
                  "      *   Msg # 12 taken in\n"
                  "14:11 Off by DROPPING CARRIER   Time Logged: 9\n",
                  "off 14:11 new_user=1 bulletins=1 questionnaires=1 newsletter=1 uploads=1 "
                  "downloads=1 mail_status=3 msg_line_seen=1 packet_line_seen=1 messages=2 "
                  "dropped_carrier=1 minutes_online=9 fast_login=1 paged_sysop=1",
                  "calls=1 minutes=9 new_users=1 bulletins=1 questionnaires=1 newsletters=1 "
                  "uploads=1 downloads=1 mail_calls=1 messages=2 carrier_drops=1"},
        // The logoff time is reset with the figures, so a call cut off shows 00:00.
        EventCase{"CutOffByEndOfLog", "      * Bulletin 1 read\n", "off 00:00 bulletins=1",
                  "calls=1 bulletins=1"},
        EventCase{"EndOfLogRightAfterHeader", "", "off 00:00", "calls=1"},
        EventCase{"SignOffWithoutTimeLogged", "14:11 Auto logoff\n", "off 14:11", "calls=1"}),
    case_name);

// One line, one event: the first phrase of the table that occurs, whatever follows it.
INSTANTIATE_TEST_SUITE_P(
    PhraseOrder, AccumulateCallTest,
    ::testing::Values(
        EventCase{"UploadBeforeDownload", "X.ZIP UPLOADED, Y.ZIP downloaded from 2\n",
                  "off 00:00 uploads=1", "calls=1 uploads=1"},
        EventCase{"MessageBeforeSignOff",
                  "message left, Signed off NORMALLY\n"
                  "14:11 Signed off NORMALLY   Time Logged: 9\n",
                  "off 14:11 messages=1 minutes_online=9", "calls=1 minutes=9 messages=1"},
        EventCase{"UploadBeforeForcedOff",
                  "14:10 X.ZIP UPLOADED, FORCED OFF\n"
                  "      * Bulletin 1 read\n",
                  "off 00:00 bulletins=1 uploads=1", "calls=1 bulletins=1 uploads=1"},
        EventCase{"NewUserBeforeBulletin", "      * New user added      * Bulletin 1\n",
                  "off 00:00 new_user=1", "calls=1 new_users=1"},
        EventCase{"DroppedCarrierBeforeForcedOff",
                  "14:11 Off by DROPPING CARRIER, FORCED OFF   Time Logged: 9\n",
                  "off 14:11 dropped_carrier=1 minutes_online=9",
                  "calls=1 minutes=9 carrier_drops=1"},
        // Phrases are case-sensitive: the call goes on after a sign-off in other letter case.
        EventCase{"OtherLetterCaseIsNoPhrase",
                  "14:05 X.ZIP Uploaded\n"
                  "14:09 signed off normally   Time Logged: 7\n"
                  "14:10 Y.ZIP UPLOADED\n"
                  "14:11 Signed off NORMALLY   Time Logged: 9\n",
                  "off 14:11 uploads=1 minutes_online=9", "calls=1 minutes=9 uploads=1"},
        // Six blanks belong to the phrase; more blanks before them do no harm.
        EventCase{"BlanksBeforeStarredPhrases",
                  "     * Bulletin 1 read\n"
                  "      * Bulletin 2 read\n"
                  "       * Bulletin 3 read\n"
                  "\t* Bulletin 4 read\n"
                  "*  Msg # 5\n",
                  "off 00:00 bulletins=2", "calls=1 bulletins=2"},
        // A NUL byte ends what a line says.
        EventCase{"NulEndsTheLineText",
                  "14:05 X.ZIP\0UPLOADED\n"
                  "14:09 Signed off\0NORMALLY\n"
                  "      * Bulletin\0 1 read\n"s,
                  "off 00:00 bulletins=1", "calls=1 bulletins=1"}),
    case_name);

// Flags show once per call while their day totals count lines; the mail column counts calls.
INSTANTIATE_TEST_SUITE_P(
    FlagsAndCounts, AccumulateCallTest,
    ::testing::Values(
        EventCase{"TwoNewUserAndNewsletterLines",
                  "      * New user added\n"
                  "      * New user added\n"
                  "      * Newsletter read\n"
                  "      * Newsletter read\n"
                  "      * Fast Login access allowed\n"
                  "      * Fast Login access allowed\n",
                  "off 00:00 new_user=1 newsletter=1 fast_login=1",
                  "calls=1 new_users=2 newsletters=2"},
        EventCase{"CountsAreLines",
                  "      * QUES1\n"
                  "      * QUES2\n"
                  "A.ZIP downloaded from 1\n"
                  "B.ZIP downloaded from 1\n"
                  "comment to sysop left\n"
                  "message left\n",
                  "off 00:00 questionnaires=2 downloads=2 messages=2",
                  "calls=1 questionnaires=2 downloads=2 messages=2"},
        EventCase{"NoMail", "      * Bulletin 1\n", "off 00:00 bulletins=1", "calls=1 bulletins=1"},
        EventCase{"MailUploaded",
                  "      *   Msg # 1\n"
                  "      *   Msg # 2\n"
                  "      *   Msg # 3\n",
                  "off 00:00 mail_status=1 msg_line_seen=1", "calls=1 mail_calls=1"},
        EventCase{"MailDownloaded",
                  "      * Packet download successful\n"
                  "      * Packet download successful\n",
                  "off 00:00 mail_status=2 packet_line_seen=1", "calls=1 mail_calls=1"},
        EventCase{"MailBoth",
                  "      * Packet download successful\n"
                  "      *   Msg # 1\n",
                  "off 00:00 mail_status=3 msg_line_seen=1 packet_line_seen=1",
                  "calls=1 mail_calls=1"}),
    case_name);

// A physical line of more than 89 characters is tested in pieces.
INSTANTIATE_TEST_SUITE_P(
    LongLines, AccumulateCallTest,
    ::testing::Values(
        EventCase{"PhraseAcrossTheCutIsNotSeen", blanks(85) + "UPLOADED\n", "off 00:00", "calls=1"},
        EventCase{"PhraseInTheSecondPieceCounts", blanks(89) + "X.ZIP UPLOADED\n",
                  "off 00:00 uploads=1", "calls=1 uploads=1"},
        // The second piece is the sign-off line, and its columns 0 to 4 give the logoff time.
        EventCase{"SignOffInTheSecondPiece",
                  "14:11 " + std::string(83, '.') + "Signed off NORMALLY   Time Logged: 9\n",
                  "off 00:00 minutes_online=9", "calls=1 minutes=9"}),
    case_name);

TEST(AccumulateCallTest, EachSignOffPhraseEndsTheCall) {
  const std::pair<const char*, const char*> sign_offs[] = {
      {"Signed off NORMALLY", ""},
      {"Auto logoff", ""},
      {"Off by DROPPING CARRIER", " dropped_carrier=1"},
      {"FORCED OFF", ""},
      {"EXCEEDED their time", ""},
  };
  for (const auto& [phrase, flag] : sign_offs) {
    const Accumulated result =
        accumulate("14:11 "s + phrase + "  Time Logged: 9\n" + "14:12 X.ZIP UPLOADED\n");
    EXPECT_EQ(result.rows,
              std::vector<std::string>{kRobin + "off 14:11" + flag + " minutes_online=9"})
        << phrase;
    EXPECT_EQ(result.next_line, "14:12 X.ZIP UPLOADED\n") << phrase;
  }
}

TEST(AccumulateCallTest, TotalsStopAtTheSixteenBitBounds) {
  DayTotals high;
  high.calls = 32767;
  high.minutes = 32000;
  high.bulletins = 32766;
  EXPECT_EQ(accumulate("      * Bulletin 1\n"
                       "      * Bulletin 2\n"
                       "14:11 Signed off NORMALLY   Time Logged: 9999\n",
                       high)
                .totals,
            "calls=32767 minutes=32767 bulletins=32767");

  DayTotals low;
  low.minutes = -32000;
  EXPECT_EQ(accumulate("14:11 Signed off NORMALLY   Time Logged: -999\n", low).totals,
            "calls=1 minutes=-32768");

  // A count within one call stops there too.
  std::string many;
  for (int i = 0; i < 32769; ++i) many += "      * Bulletin\n";
  EXPECT_EQ(accumulate(many).rows, std::vector<std::string>{kRobin + "off 00:00 bulletins=32767"});
}

TEST(AccumulateCallTest, FailedReadEndsTheCallWithWhatItHas) {
  const std::string events =
      "      * Bulletin 1 read\n"
      "14:11 Signed off NORMALLY   Time Logged: 9\n";
  // Reads of one byte, the one for the sign-off line's line end failing: like fgets, that
  // read gives no line at all, so the call has no sign-off.
  std::vector<const testing::ScanPieces*> ways = testing::runnable_pieces();
  ways.push_back(nullptr);  // the plain way
  for (const testing::ScanPieces* room : ways) {
    MemorySource source(events, 1, events.size() - 1);
    TextReader log(source);
    CallRecord call = record_after_header();
    DayTotals totals;
    testing::RecordingObserver observer(totals);
    if (room == nullptr) {
      testing::accumulate_call_plain(log, call, totals, observer);
    } else {
      room->accumulate_call(log, call, totals, observer, nullptr);
    }
    const char* way = room == nullptr ? "plain" : instruction_set_name(room->set);
    EXPECT_EQ(observer.rows, std::vector<std::string>{kRobin + "off 00:00 bulletins=1"}) << way;
    EXPECT_EQ(testing::describe(totals), "calls=1 bulletins=1") << way;
  }
}

struct SignOffCase {
  std::string_view line;
  int minutes;
};

TEST(ParseSignOffTest, MinutesFollowTimeLoggedAfterOneSkippedCharacter) {
  const SignOffCase cases[] = {
      {"14:11 Signed off NORMALLY   Time Logged: 9\n", 9},
      {"14:11 Auto logoff   Time Logged: 18", 18},
      {"14:11 Auto logoff   Time Logged:  18", 0},
      {"14:11 Auto logoff   Time Logged: 12345", 1234},
      {"14:11 Auto logoff   Time Logged:", 0},
      {"14:11 Auto logoff   Time Logged:\n", 0},
      {"14:11 Auto logoff   Time Logged: ", 0},
      {"14:11 Auto logoff   Time Logged:x42", 42},
      {"14:11 Auto logoff   Time Logged: 4 2", 4},
      {"14:11 Auto logoff   Time Logged: \t18", 18},
      {"14:11 Auto logoff   Time Logged: -5", -5},
      {"14:11 Auto logoff   Time Logged: 9 Time Logged: 5", 9},
      // The search for "Time Logged:" goes on past a "T" that starts no such text.
      {"14:11 Auto logoff TTime Logged: 7", 7},
      {"14:11 Time Logge Time Logged: 3", 3},
      {"14:11 Auto logoff   Time logged: 5", 0},
      {"14:11 Auto logoff", 0},
  };
  for (const SignOffCase& c : cases) {
    CallRecord call = record_after_header();
    DayTotals totals;
    totals.minutes = 100;
    parse_sign_off(c.line, call, totals);
    EXPECT_EQ(call.logoff_hour, 14) << c.line;
    EXPECT_EQ(call.logoff_minute, 11) << c.line;
    EXPECT_EQ(call.minutes_online, c.minutes) << c.line;
    EXPECT_EQ(totals.minutes, 100 + c.minutes) << c.line;
  }
}

// Calls across the whole scan: what a missing sign-off line does to the next call.
TEST(AccumulateCallTest, CallWithoutSignOffTakesInTheNextCall) {
  const testing::ScanResult result = testing::run_scan(
      "----------\n"
      "14:02 ROBIN [Line 2] 12-21-94\n"
      "      * Bulletin 1 read\n"
      "----------\n"
      "14:20 KIM [Line 3] 12-21-94\n"
      "      * Bulletin 2 read\n"
      "14:30 Signed off NORMALLY   Time Logged: 10\n");
  EXPECT_EQ(result.dots, 1);
  EXPECT_EQ(result.rows, std::vector<std::string>{row("14:02", "ROBIN" + blanks(15),
                                                      "off 14:30 bulletins=2 minutes_online=10")});
  EXPECT_EQ(result.totals, "calls=1 minutes=10 bulletins=2");
}

TEST(AccumulateCallTest, CallCutOffAfterAnotherShowsNoLogoffTime) {
  const testing::ScanResult result = testing::run_scan(
      "----------\n"
      "14:02 ROBIN [Line 2] 12-21-94\n"
      "14:11 Signed off NORMALLY   Time Logged: 9\n"
      "----------\n"
      "14:20 KIM [Line 3] 12-21-94\n"
      "      * Bulletin 2 read\n");
  EXPECT_EQ(result.dots, 2);
  EXPECT_EQ(result.rows, (std::vector<std::string>{
                             row("14:02", "ROBIN" + blanks(15), "off 14:11 minutes_online=9"),
                             row("14:20", "KIM" + blanks(17), "off 00:00 bulletins=1")}));
  EXPECT_EQ(result.totals, "calls=2 minutes=9 bulletins=1");
}

// The one-pass phrase search against a plain search of each phrase in table order, over
// lines made of the phrases, pieces of them and the anchor bytes, of every length to the limit.
class FirstEventPhraseTest : public testing::EachInstructionSet {};
KESTRUM_EACH_INSTRUCTION_SET(FirstEventPhraseTest);

TEST_P(FirstEventPhraseTest, OnePassGivesWhatPlainSearchesGive) {
  // Every phrase of the table, each without its last byte and without its first, and its
  // anchor byte alone; then blanks, a time and bytes no phrase holds.
  std::vector<std::string> pieces;
  for (const EventPhrase& phrase : kEventPhrases) {
    pieces.emplace_back(phrase.text);
    pieces.emplace_back(phrase.text.substr(0, phrase.text.size() - 1));
    pieces.emplace_back(phrase.text.substr(1));
    pieces.emplace_back(1, phrase.text[phrase.anchor]);
  }
  for (const char* other : {" ", "      ", "* ", "12:30 ", "x"}) pieces.emplace_back(other);
  pieces.emplace_back(1, '\0');
  testing::Picks pick(2, 11);
  for (int i = 0; i < 200000; ++i) {
    std::string line;
    const std::size_t size = pick.below(90);
    while (line.size() < size) line += pieces[pick.below(pieces.size())];
    line.resize(size);
    ASSERT_EQ(testing::pieces_of(set()).first_event_phrase(line),
              testing::first_event_phrase_plain(line))
        << '"' << line << '"';
  }
}

}  // namespace
}  // namespace kestrum
