// The quick header tests against the plain substring searches they stand for.
#include "scan/header_verdict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan/today_date.h"
#include "support/instruction_sets.h"
#include "support/picks.h"

namespace kestrum {
namespace {

// Lines of every length up to the read limit, made of the phrases the tests look for, their
// near misses and the byte pairs the quick tests start from.
std::string header_like_line(testing::Picks& pick) {
  static const std::vector<std::string> kPieces = {"READY FOR CALLS",
                                                   "READY FOR CALL",
                                                   "EADY FOR CALLS",
                                                   "EVENT",
                                                   "EVEN",
                                                   "VENT",
                                                   "DY",
                                                   "VE",
                                                   "EV",
                                                   "RE",
                                                   "VEN",
                                                   ":",
                                                   "12-22-26",
                                                   "12/22/26",
                                                   "12.22.26",
                                                   "12-22-2",
                                                   "12-22/26",
                                                   "2-22-26",
                                                   "12",
                                                   "1",
                                                   "12-21-26",
                                                   "11-22-26",
                                                   "02-22-26",
                                                   "\x80",
                                                   "\xff",
                                                   "\xe9",
                                                   " ",
                                                   "  ",
                                                   "[Line 3]",
                                                   "12:22",
                                                   "x",
                                                   "\r",
                                                   std::string(1, '\0')};
  std::string line;
  const std::size_t size = pick.below(90);
  while (line.size() < size) line += kPieces[pick.below(kPieces.size())];
  line.resize(size);
  return line;
}

// The verdict of the fast scan of `set`.
HeaderVerdict fast_verdict(InstructionSet set, const TodayDate& today, std::string_view line) {
  HeaderVerdict verdict;
  testing::pieces_of(set).header_verdicts(today, {&line, 1}, &verdict);
  return verdict;
}

class HeaderVerdictTest : public testing::EachInstructionSet {};
KESTRUM_EACH_INSTRUCTION_SET(HeaderVerdictTest);

TEST_P(HeaderVerdictTest, PairsGiveWhatPlainSearchesGive) {
  const TodayDate today = compute_today({2026, 12, 22, 2});
  const HeaderJudge plain(today);
  testing::Picks pick(1, 7);
  for (int i = 0; i < 200000; ++i) {
    const std::string line = header_like_line(pick);
    ASSERT_EQ(fast_verdict(set(), today, line), plain.verdict(line)) << '"' << line << '"';
  }
}

TEST_P(HeaderVerdictTest, PhrasesAtTheEdgesOfEveryLineLength) {
  const TodayDate today = compute_today({2026, 12, 22, 2});
  const HeaderJudge plain(today);
  for (const std::string phrase :
       {"READY FOR CALLS", "EVENT", "12-22-26", "12/22/26", "12.22.26"}) {
    for (std::size_t size = phrase.size(); size <= 89; ++size) {
      for (std::size_t at = 0; at + phrase.size() <= size; ++at) {
        std::string line(size, 'a');
        line[2] = ':';
        line.replace(at, phrase.size(), phrase);
        ASSERT_EQ(fast_verdict(set(), today, line), plain.verdict(line)) << '"' << line << '"';
      }
    }
  }
}

// Lines shaped like a board's call headers, each with the verdict the rules give it; every
// line is tried behind prefixes of 0 to 16 more characters, so that its bytes meet every edge
// of every set's looks, and without its ":" (no tail holds one).
TEST_P(HeaderVerdictTest, HeaderShapedLines) {
  const TodayDate today = compute_today({2026, 12, 22, 2});
  struct Case {
    std::string tail;
    HeaderVerdict verdict;
  };
  const Case kCases[] = {
      {"HAYDEN EXAMPLE     [Line 8]  12-22-26", HeaderVerdict::kToday},
      {"HAYDEN EXAMPLE     [Line 8]  12.22.26", HeaderVerdict::kToday},
      {"HAYDEN EXAMPLE     [Line 8]  12/22/26", HeaderVerdict::kToday},
      // The month's first digit and the day's digits, but another month.
      {"HAYDEN EXAMPLE     [Line 8]  11-22-26", HeaderVerdict::kOtherDay},
      {"HAYDEN EXAMPLE     [Line 8]  12-22-25", HeaderVerdict::kOtherDay},
      {"HAYDEN EXAMPLE     [Line 8]  12-22/26", HeaderVerdict::kOtherDay},
      {"HAYDEN EXAMPLE     [Line 8]  02-22-26", HeaderVerdict::kOtherDay},
      {"HAYDEN EXAMPLE     [Line 8]  12-22-2", HeaderVerdict::kOtherDay},
      // The day's digits in times of day.
      {"HAYDEN EXAMPLE     [Line 8]  22.22 12.22 2.22", HeaderVerdict::kOtherDay},
      // Bytes with the top bit set right before and among the keys.
      {"HAYDEN EXAMPLE \xff"
       "12-22-26 [Line 8]",
       HeaderVerdict::kToday},
      {"HAYDEN EXAMPLE \x81\x81"
       "12-22-26",
       HeaderVerdict::kToday},
      {"\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9 [Line 8]  12.22.26", HeaderVerdict::kToday},
      {"\xff\xff"
       "EVENT \xff\xff"
       "12-22-26",
       HeaderVerdict::kNoCall},
      {"\xffREADY FOR CALLS\xff 12-22-26", HeaderVerdict::kNoCall},
      // The phrases' pairs in names, and the phrases at the line's end.
      {"ANDY STEVENSON     [Line 1]  12-22-26", HeaderVerdict::kToday},
      {"CODY EVE           [Line 1]  12-21-26", HeaderVerdict::kOtherDay},
      {"ANDREW VERNE       [Line 1]  12-22-26", HeaderVerdict::kToday},
      {"PIERRE REEVES      [Line 1]  12-21-26", HeaderVerdict::kOtherDay},
      {"SYSOP              [Local]  12/22/26 EVENT", HeaderVerdict::kNoCall},
      {"SYSOP              [Local]  12/22/26 EVEN", HeaderVerdict::kToday},
      {"READY FOR CALLS  12-22-26", HeaderVerdict::kNoCall},
      {"READY FOR CALLS", HeaderVerdict::kNoCall},
      {"EVENT 2 started  12/22/26", HeaderVerdict::kNoCall},
  };
  for (const Case& c : kCases) {
    for (std::size_t pad = 0; pad <= 16; ++pad) {
      const std::string line = "00:11 " + std::string(pad, 'A') + c.tail;
      ASSERT_EQ(fast_verdict(set(), today, line), c.verdict) << '"' << line << '"';
      const std::string no_colon = "00 11 " + std::string(pad, 'A') + c.tail;
      ASSERT_EQ(fast_verdict(set(), today, no_colon), HeaderVerdict::kNoCall)
          << '"' << no_colon << '"';
    }
  }
}

}  // namespace
}  // namespace kestrum
