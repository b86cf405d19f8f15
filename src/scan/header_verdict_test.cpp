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

}  // namespace
}  // namespace kestrum
