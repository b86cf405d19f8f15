// The check's count of the log's bytes, with each instruction set: a block's line ends, CRs,
// CR LF pairs, NULs and Ctrl-Z bytes, the lines before each piece of it, and what the surveyed
// source makes of them across reads.
#include "scan/log_survey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "io/text_reader.h"
#include "scan/block_census.h"
#include "scan/scan_room.h"
#include "support/instruction_sets.h"
#include "support/memory_file.h"

namespace kestrum {
namespace {

constexpr std::size_t kPiece = BlockCensus::kPiece;

// A block of `size` bytes of 'x' with the bytes given at their places.
std::string block_with(std::size_t size, std::vector<std::pair<std::size_t, char>> bytes) {
  std::string block(size, 'x');
  for (const auto& [at, c] : bytes) block[at] = c;
  return block;
}

struct Counts {
  std::uint64_t line_feeds, carriage_returns, cr_lf_pairs, nuls, ctrl_zs;
  bool operator==(const Counts&) const = default;
};

void PrintTo(const Counts& c, std::ostream* os) {
  *os << "{LF " << c.line_feeds << ", CR " << c.carriage_returns << ", CR LF " << c.cr_lf_pairs
      << ", NUL " << c.nuls << ", Ctrl-Z " << c.ctrl_zs << "}";
}

struct CensusCase {
  const char* name;
  std::string block;
  Counts counts;
};

const std::vector<CensusCase>& census_cases() {
  static const std::vector<CensusCase> cases = {
      {"Empty", "", {0, 0, 0, 0, 0}},
      {"OneLineFeed", "\n", {1, 0, 0, 0, 0}},
      // A CR as a block's last byte is no pair in it: its LF, if any, comes with the next read.
      {"CrEndsTheBlock", "abc\r", {0, 1, 0, 0, 0}},
      {"LfStartsTheBlock", "\nabc", {1, 0, 0, 0, 0}},
      {"ShortCrLf", "a\r\nb\r\n", {2, 2, 2, 0, 0}},
      {"LfCrIsNoPair", "a\n\rb", {1, 1, 0, 0, 0}},
      {"CrCrLf", "\r\r\n", {1, 2, 1, 0, 0}},
      // Around the 64 bytes of a look: the pair whose LF is the next look's first byte.
      {"CrLfAcrossTwoLooks", block_with(200, {{63, '\r'}, {64, '\n'}}), {1, 1, 1, 0, 0}},
      {"CrLfAtTheEndOfALook", block_with(200, {{62, '\r'}, {63, '\n'}}), {1, 1, 1, 0, 0}},
      {"LoneCrAtTheEndOfALook", block_with(200, {{63, '\r'}, {65, '\n'}}), {1, 1, 0, 0, 0}},
      {"LfAloneAtALooksStart", block_with(200, {{64, '\n'}}), {1, 0, 0, 0, 0}},
      // Blocks of 64 and 65 bytes: the last look needs the byte after its 64.
      {"CrLfEnds64Bytes", block_with(64, {{62, '\r'}, {63, '\n'}}), {1, 1, 1, 0, 0}},
      {"CrLfEnds65Bytes", block_with(65, {{63, '\r'}, {64, '\n'}}), {1, 1, 1, 0, 0}},
      {"CrLfEnds129Bytes", block_with(129, {{127, '\r'}, {128, '\n'}}), {1, 1, 1, 0, 0}},
      // Across two pieces of the census, and at the end of a whole block.
      {"CrLfAcrossTwoPieces",
       block_with(3 * kPiece, {{kPiece - 1, '\r'}, {kPiece, '\n'}}),
       {1, 1, 1, 0, 0}},
      {"LoneCrEndsAPiece", block_with(3 * kPiece, {{kPiece - 1, '\r'}}), {0, 1, 0, 0, 0}},
      {"CrLfEndsAFullBlock",
       block_with(kReadBlockSize, {{kReadBlockSize - 2, '\r'}, {kReadBlockSize - 1, '\n'}}),
       {1, 1, 1, 0, 0}},
      {"CrEndsAFullBlock",
       block_with(kReadBlockSize, {{kReadBlockSize - 1, '\r'}}),
       {0, 1, 0, 0, 0}},
      // NULs and Ctrl-Z where a look, a piece and the block start and end.
      {"NulsAtTheEdges",
       block_with(kPiece + 100,
                  {{0, '\0'}, {63, '\0'}, {64, '\0'}, {kPiece, '\0'}, {kPiece + 99, '\0'}}),
       {0, 0, 0, 5, 0}},
      {"CtrlZAtTheEdges",
       block_with(kPiece + 100,
                  {{0, kCtrlZ}, {63, kCtrlZ}, {kPiece - 1, kCtrlZ}, {kPiece + 99, kCtrlZ}}),
       {0, 0, 0, 0, 4}},
      {"NulBeforeLf", block_with(130, {{64, '\0'}, {65, '\n'}}), {1, 0, 0, 1, 0}},
      {"CrNulLfIsNoPair", block_with(130, {{64, '\r'}, {65, '\0'}, {66, '\n'}}), {1, 1, 0, 1, 0}},
      // Every byte of a class: the sets' byte-sized sums at their fullest.
      {"AllLineFeeds", std::string(kReadBlockSize, '\n'), {kReadBlockSize, 0, 0, 0, 0}},
      {"AllCrs", std::string(kReadBlockSize, '\r'), {0, kReadBlockSize, 0, 0, 0}},
      {"AllNuls", std::string(kReadBlockSize, '\0'), {0, 0, 0, kReadBlockSize, 0}},
      {"AllCtrlZ", std::string(kReadBlockSize, kCtrlZ), {0, 0, 0, 0, kReadBlockSize}},
  };
  return cases;
}

Counts counts_of(const ByteTally& tally) {
  return {tally.line_feeds, tally.carriage_returns, tally.cr_lf_pairs, tally.nuls, tally.ctrl_zs};
}

// The census of `bytes` in a buffer of exactly their size, so that a read past it is caught.
BlockCensus census_of(InstructionSet set, const std::string& bytes, std::size_t offset = 0) {
  auto buffer = std::make_unique<char[]>(bytes.size() + offset);
  std::copy(bytes.begin(), bytes.end(), buffer.get() + offset);
  BlockCensus census;
  room_of(set).census_block(buffer.get() + offset, bytes.size(), census);
  return census;
}

class BlockCensusTest : public testing::EachInstructionSet {};

TEST_P(BlockCensusTest, CountsEachClassOfByte) {
  for (const CensusCase& c : census_cases()) {
    EXPECT_EQ(counts_of(census_of(set(), c.block).bytes), c.counts) << c.name;
    // At every alignment of the block's start.
    EXPECT_EQ(counts_of(census_of(set(), c.block, 1 + c.block.size() % 31).bytes), c.counts)
        << c.name;
  }
}

TEST_P(BlockCensusTest, GivesTheLineFeedsBeforeEachPiece) {
  const std::string block = block_with(4 * kPiece + 10, {{0, '\n'},
                                                         {kPiece - 1, '\n'},
                                                         {kPiece, '\n'},
                                                         {kPiece + 64, '\n'},
                                                         {3 * kPiece + 1, '\n'},
                                                         {4 * kPiece + 9, '\n'}});
  const BlockCensus census = census_of(set(), block);
  const std::vector<std::uint32_t> before(census.line_feeds_before.begin(),
                                          census.line_feeds_before.begin() + 5);
  EXPECT_EQ(before, (std::vector<std::uint32_t>{0, 2, 4, 4, 5}));
  EXPECT_EQ(census.bytes.line_feeds, 6u);
}

// Random blocks of the five classes and other bytes, held to a count one byte at a time.
TEST_P(BlockCensusTest, RandomBlocksCountAsByteByByte) {
  std::uint64_t state = 0x2545f4914f6cdd1du;
  auto below = [&state](std::size_t n) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::size_t>(state % n);
  };
  constexpr char kBytes[] = {'\r', '\n', '\0', kCtrlZ, 'x', '-'};
  for (std::size_t round = 0; round < 60; ++round) {
    const std::size_t size = below(round < 40 ? 300 : kReadBlockSize);
    std::string block(size, 'x');
    for (char& c : block) c = kBytes[below(sizeof kBytes)];
    Counts expected{0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < size; ++i) {
      expected.line_feeds += block[i] == '\n';
      expected.carriage_returns += block[i] == '\r';
      expected.cr_lf_pairs += block[i] == '\r' && i + 1 < size && block[i + 1] == '\n';
      expected.nuls += block[i] == '\0';
      expected.ctrl_zs += block[i] == kCtrlZ;
    }
    EXPECT_EQ(counts_of(census_of(set(), block, round % 7).bytes), expected)
        << "round " << round << ", " << size << " bytes";
  }
}

KESTRUM_EACH_INSTRUCTION_SET(BlockCensusTest);

class SurveyedSourceTest : public testing::EachInstructionSet {
 protected:
  // Reads the whole source, a block at a time as the reader asks.
  static void read_all(SurveyedSource& source) {
    auto block = std::make_unique<char[]>(kReadBlockSize);
    while (source.read_bytes(block.get(), kReadBlockSize) > 0) {
    }
  }
};

// A CR LF split between two reads is one pair; the line count comes from every read.
TEST_P(SurveyedSourceTest, CountsAcrossReads) {
  const std::string log = "ab\r\ncd\r\nef\rgh\n\r\n" + std::string(300, 'x') + "\r\nend";
  for (std::size_t piece :
       {std::size_t{1}, std::size_t{3}, std::size_t{4}, std::size_t{65}, kReadBlockSize}) {
    MemorySource memory(log, piece);
    SurveyedSource source(memory, set());
    read_all(source);
    EXPECT_EQ(source.bytes, log.size()) << piece;
    EXPECT_EQ(source.line_feeds, 5u) << piece;
    EXPECT_EQ(source.carriage_returns, 5u) << piece;
    EXPECT_EQ(source.cr_lf_pairs, 4u) << piece;
    EXPECT_EQ(source.nuls, 0u) << piece;
    EXPECT_FALSE(source.ctrl_z) << piece;
    // The log ends without a line end.
    EXPECT_FALSE(source.ends_in_line_end) << piece;
  }
}

// The first NUL's line and the first Ctrl-Z's place and line, wherever the reads cut the log.
TEST_P(SurveyedSourceTest, FindsTheFirstNulAndCtrlZ) {
  std::string log;
  for (int line = 1; line <= 3000; ++line) log += "line\r\n";
  log[6 * 1200 + 2] = '\0';  // on line 1201
  log[6 * 1500 + 1] = '\0';
  log[6 * 2000 + 3] = kCtrlZ;  // on line 2001
  log[6 * 2500] = kCtrlZ;
  for (std::size_t piece : {std::size_t{7}, std::size_t{4096}, kReadBlockSize}) {
    MemorySource memory(log, piece);
    SurveyedSource source(memory, set());
    read_all(source);
    EXPECT_EQ(source.nuls, 2u) << piece;
    EXPECT_EQ(source.first_nul_line, 1201u) << piece;
    EXPECT_TRUE(source.ctrl_z) << piece;
    EXPECT_EQ(source.ctrl_z_offset, 6u * 2000 + 3) << piece;
    EXPECT_EQ(source.ctrl_z_line, 2001u) << piece;
    EXPECT_TRUE(source.ends_in_line_end) << piece;
  }
}

// The line of a place in the block just read: LFs before it in its block's earlier pieces and
// in its own piece, up to it and not past it.
TEST_P(SurveyedSourceTest, GivesTheLineOfAPlaceInTheBlock) {
  std::string log = std::string(100, 'x') + "\n";  // line 1 in the first read
  std::string block(kReadBlockSize, 'x');
  const std::vector<std::size_t> line_feeds = {
      0, 63, 64, kPiece - 1, kPiece, kPiece + 500, 5 * kPiece + 3};
  for (std::size_t at : line_feeds) block[at] = '\n';
  const std::string bytes = log + block;
  MemorySource memory(bytes, kReadBlockSize);
  SurveyedSource source(memory, set());
  auto buffer = std::make_unique<char[]>(kReadBlockSize);
  ASSERT_EQ(source.read_bytes(buffer.get(), log.size()), log.size());
  ASSERT_EQ(source.read_bytes(buffer.get(), kReadBlockSize), kReadBlockSize);
  const char* at = buffer.get();
  // Line 2 starts the block; each LF ends a line.
  const std::vector<std::pair<std::size_t, std::uint64_t>> places = {{0, 2},
                                                                     {1, 3},
                                                                     {63, 3},
                                                                     {64, 4},
                                                                     {65, 5},
                                                                     {kPiece - 1, 5},
                                                                     {kPiece, 6},
                                                                     {kPiece + 1, 7},
                                                                     {kPiece + 500, 7},
                                                                     {kPiece + 501, 8},
                                                                     {5 * kPiece + 3, 8},
                                                                     {5 * kPiece + 4, 9},
                                                                     {kReadBlockSize - 1, 9}};
  for (const auto& [place, line] : places) {
    EXPECT_EQ(source.line_of(at + place), line) << "at " << place;
  }
  // Text copied out of the block: the line that runs on into it.
  const char copied = 'x';
  EXPECT_EQ(source.line_of(&copied), 2u);
}

KESTRUM_EACH_INSTRUCTION_SET(SurveyedSourceTest);

struct DateCase {
  const char* name;
  std::vector<std::string> headers;  // in the log's order, each a call of another day
  std::vector<std::pair<std::string, std::uint64_t>> newest;  // MM-DD-YY and its calls
};

std::string date_text(const LogDate& date) {
  auto two = [](int n) {
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  };
  return two(date.month) + "-" + two(date.day) + "-" + two(date.year);
}

// Each call is counted on the date at its header's end, whatever the header before it held.
TEST(LogSurveyDateTest, CountsEachCallOnItsDate) {
  const std::vector<DateCase> cases = {
      {"SameDateOtherSeparators", {"a 01-02-18", "b 01.02.18", "c 01/02/18"}, {{"01-02-18", 3}}},
      {"SameBytesAfterADigit", {"a 01-02-18", "b 101-02-18"}, {{"01-02-18", 1}}},
      {"TwoSeparatorsThatDiffer", {"a 01-02-18", "b 01-02.18"}, {{"01-02-18", 1}}},
      {"DateBeforeTheEnd",
       {"a 01-02-18", "b 01-02-18 x", "c 02-03-18", "d 01-02-18"},
       {{"02-03-18", 1}, {"01-02-18", 3}}},
      {"HeadersOfEightBytes", {"01-02-18", "01-02-18"}, {{"01-02-18", 2}}},
      {"NoMonth13", {"a 13-02-18", "b 13-02-18"}, {}},
      {"AnotherYear",
       {"a 01-02-18", "b 01-02-19", "c 01-02-18"},
       {{"01-02-19", 1}, {"01-02-18", 2}}},
  };
  for (const DateCase& c : cases) {
    MemorySource memory("");
    SurveyedSource bytes(memory, InstructionSet::kPortable);
    LogSurvey survey(bytes);
    for (const std::string& header : c.headers) {
      survey.call_header(header, HeaderVerdict::kOtherDay);
    }
    survey.call_header("a 01-02-18", HeaderVerdict::kNoCall);
    std::array<LogDate, LogSurvey::kNewestDates> dates;
    std::array<std::uint64_t, LogSurvey::kNewestDates> counts;
    const std::size_t found = survey.newest_dates(dates, counts);
    std::vector<std::pair<std::string, std::uint64_t>> newest;
    for (std::size_t i = 0; i < found; ++i) newest.emplace_back(date_text(dates[i]), counts[i]);
    EXPECT_EQ(newest, c.newest) << c.name;
    EXPECT_EQ(survey.calls, c.headers.size()) << c.name;
  }
}

}  // namespace
}  // namespace kestrum
