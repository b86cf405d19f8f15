// The separator search and the in-place line reads of each instruction set against the plain
// read_line they stand for, over adversarial bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "io/text_reader.h"
#include "support/instruction_sets.h"
#include "support/memory_file.h"
#include "support/scan_pieces.h"

namespace kestrum {
namespace {

constexpr std::size_t kLimit = 89;
constexpr std::size_t kRun = 10;

// A tiny fixed generator, so every failure names a reproducible seed.
class Bytes {
 public:
  explicit Bytes(std::uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15u + 1) {}
  std::uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }

 private:
  std::uint64_t state_;
};

// Lines near the read limit, hyphen runs near the run length and every special byte.
std::string adversarial_log(std::uint64_t seed, std::size_t size) {
  Bytes random(seed);
  std::string log;
  while (log.size() < size) {
    switch (random.below(12)) {
      case 0:
        log.append(kLimit - 2 + random.below(4), 'x');
        break;
      case 1:
        log.append(kRun - 2 + random.below(4), '-');
        break;
      case 2:
        log.append(60, '-');
        break;
      case 3:
        log += "\r\n";
        break;
      case 4:
        log += '\n';
        break;
      case 5:
        log += '\r';
        break;
      case 6:
        log += '\0';
        break;
      case 7:
        if (random.below(20) == 0) log += '\x1a';
        break;
      case 8:
        log.append(random.below(90), ' ');
        break;
      default:
        log += static_cast<char>(random.below(256));
        break;
    }
  }
  return log;
}

// Calls much as a board writes them, each with a twist where the block pass decides: mostly
// the same separator (now and then another one, or one split in two by an LF), header lines of
// every length to past 64 bytes and often next to a boundary, the odd NUL, lone CR, CR CR LF, bare
// LF, Ctrl-Z or run inside the header.
std::string call_shaped_log(std::uint64_t seed, std::size_t size) {
  Bytes random(seed);
  // Separators shorter than the smaller test limit let the lines after them reach it; those
  // longer than 64 bytes are compared in more words.
  const std::size_t usuals[] = {60, 30 + static_cast<std::size_t>(seed % 8),
                                78 + static_cast<std::size_t>(seed % 8)};
  const std::size_t usual = usuals[seed % 3];
  std::string log;
  while (log.size() < size) {
    const std::size_t hyphens = random.below(8) == 0 ? 30 + random.below(40) : usual;
    log.append(hyphens, '-');
    // As long as the last separator, but two lines: an LF in its middle.
    if (random.below(10) == 0) log[log.size() - hyphens / 2] = '\n';
    log += random.below(8) == 0 ? "\n" : "\r\n";
    // Any length, or one next to the smaller limit or to 64 bytes.
    const std::size_t lengths[] = {random.below(80), 33 + random.below(3), 56 + random.below(4)};
    std::string header = "12:34 " + std::string(lengths[random.below(3)], 'N');
    switch (random.below(8)) {
      case 0:
        header[random.below(header.size())] = '\0';
        break;
      case 1:
        header += '\r';
        break;
      case 2:
        header[random.below(header.size())] = '\r';
        break;
      case 3:
        if (random.below(10) == 0) header += '\x1a';
        break;
      case 4:
        header.insert(random.below(header.size()), kRun, '-');
        break;
      default:
        break;
    }
    log += header;
    log += random.below(4) == 0 ? "\n" : "\r\n";
    log.append(random.below(150), 'e');
    // The usual separator right after what only looks like a line's start to a quick test:
    // hyphens earlier on, a lone CR, a NUL, a cut after exactly the limit's characters.
    switch (random.below(10)) {
      case 0:
        log += " - x";
        break;
      case 1:
        log += "\r\n--";
        break;
      case 2:
        log += '\r';
        continue;
      case 3:
        log += '\0';
        continue;
      case 4: {
        // As long as one of the test limits, so that the separator starts its second piece.
        const std::size_t cuts[] = {40, 64, kLimit};
        log += "\r\n";
        log.append(cuts[random.below(3)], 'e');
        continue;
      }
      default:
        break;
    }
    log += "\r\n";
  }
  return log;
}

bool holds_run(const char* line) {
  return std::string_view(line).find(std::string(kRun, '-')) != std::string_view::npos;
}

struct Step {
  std::size_t taken;
  std::string line;
  bool failed;
  friend bool operator==(const Step&, const Step&) = default;
};

// Replays the same random mix of reads through both readers and records every result.
// With `fast` null the reads are the plain ones; else the pieces of that set's fast scan.
std::vector<Step> replay(std::string_view bytes, std::size_t piece, std::size_t fail_at,
                         std::uint64_t seed, const testing::ScanPieces* fast,
                         std::size_t limit = kLimit) {
  MemorySource source(bytes, piece, fail_at);
  TextReader reader(source);
  const testing::ScanPieces& room =
      fast != nullptr ? *fast : testing::pieces_of(InstructionSet::kPortable);
  SeparatorCache cache;
  Bytes choice(seed);
  std::vector<Step> steps;
  char line[kLimit + 1];  // limit is at most kLimit
  // The next line's visible text, as the scan reads an event line or a call header.
  auto view_line = [&](std::size_t& taken, std::string& text) {
    std::string_view visible;
    if (fast) {
      taken = room.read_line_view(reader, line, limit, visible);
    } else {
      taken = reader.read_line(line, limit);
      visible = visible_text(line);
    }
    text = visible;
  };
  for (;;) {
    std::size_t taken = 0;
    std::string text;  // what the caller gets to see of the line
    const std::size_t op = choice.below(6);
    if (op == 5) {
      // The line after the next one that holds a run, as its visible text without a line end.
      SeparatorAndHeader found;
      if (fast && room.find_separator_and_header(reader, cache, limit, found)) {
        taken = 1;
        text = found.next_line;
        reader.skip(found.after);
      } else {
        if (fast) {
          taken = room.pass_line_holding_run(reader, line, limit);
        } else {
          while ((taken = reader.read_line(line, limit)) != 0 && !holds_run(line)) {
          }
        }
        if (taken != 0) taken = reader.read_line(line, limit) != 0 ? 1 : 0;
        if (taken != 0) text = visible_text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
      }
    } else if (op == 0) {
      taken = reader.read_line(line, limit);
      text.assign(line, taken);
    } else if (op == 1) {
      view_line(taken, text);
    } else {
      if (fast) {
        taken = room.pass_line_holding_run(reader, line, limit);
      } else {
        while ((taken = reader.read_line(line, limit)) != 0 && !holds_run(line)) {
        }
      }
      if (op == 2 && taken != 0) view_line(taken, text);  // the call header after it
    }
    steps.push_back({taken, text, reader.failed()});
    if (taken == 0 || steps.size() > bytes.size() + 1) return steps;
  }
}

class SeparatorSearchTest : public testing::EachInstructionSet {};
KESTRUM_EACH_INSTRUCTION_SET(SeparatorSearchTest);

TEST_P(SeparatorSearchTest, FastReadsGiveWhatPlainReadsGive) {
  for (std::size_t seed = 1; seed <= 300; ++seed) {
    const std::string log = adversarial_log(seed, 200 + seed * 40);
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{89}, std::size_t{90},
                              std::size_t{1000}, kReadBlockSize}) {
      const std::size_t fail_at = seed % 5 == 0 ? log.size() / 2 : std::string_view::npos;
      EXPECT_EQ(replay(log, piece, fail_at, seed, &pieces()),
                replay(log, piece, fail_at, seed, nullptr))
          << "seed " << seed << " piece " << piece;
    }
  }
}

TEST_P(SeparatorSearchTest, BlockPassOverCallShapedLogsGivesWhatPlainReadsGive) {
  for (std::size_t seed = 1; seed <= 200; ++seed) {
    const std::string log = call_shaped_log(seed, 300 + seed * 60);
    for (std::size_t limit : {kLimit, std::size_t{40}, std::size_t{64}}) {
      for (std::size_t piece : {std::size_t{7}, std::size_t{1000}, kReadBlockSize}) {
        EXPECT_EQ(replay(log, piece, std::string_view::npos, seed, &pieces(), limit),
                  replay(log, piece, std::string_view::npos, seed, nullptr, limit))
            << "seed " << seed << " limit " << limit << " piece " << piece;
      }
    }
  }
}

struct RunCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;  // every line that holds the run, in order, as read_line reads it
  friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
};

class PassLineHoldingRunTest
    : public ::testing::TestWithParam<std::tuple<RunCase, InstructionSet>> {
 protected:
  void SetUp() override { testing::run_or_skip(std::get<1>(GetParam())); }
};

// Each pass gives the length of the line it passed, and the next pass starts after it.
TEST_P(PassLineHoldingRunTest, PassesTheLinesThatHoldTheRun) {
  const RunCase& c = std::get<0>(GetParam());
  std::vector<std::size_t> expected;
  for (const std::string& line : c.lines) expected.push_back(line.size());
  for (std::size_t piece : {std::size_t{1}, std::size_t{3}, kReadBlockSize}) {
    MemorySource source(c.bytes, piece);
    TextReader reader(source);
    std::vector<std::size_t> passed;
    char line[kLimit + 1];
    const testing::ScanPieces& room = testing::pieces_of(std::get<1>(GetParam()));
    while (std::size_t taken = room.pass_line_holding_run(reader, line, kLimit)) {
      passed.push_back(taken);
    }
    EXPECT_EQ(passed, expected) << "piece " << piece;
  }
}

const std::string kTen(10, '-');

const RunCase kRunCases[] = {
    RunCase{"NineAreNotEnough", "---------\r\n" + kTen + "\r\n", {kTen + "\n"}},
    RunCase{"TenWithABreakAreNoRun",
            "-------x---\r\n---x-------\r\n--------x--\r\n-x---------\r\n" + kTen + "\r\n",
            {kTen + "\n"}},
    RunCase{"RunAtTheEndOfThe89thCharacter",
            std::string(79, 'x') + kTen + "\r\n",
            {std::string(79, 'x') + kTen}},
    RunCase{"RunStraddlingTheCut", std::string(80, 'x') + kTen + "\r\n", {}},
    RunCase{"RunWhollyInTheSecondPiece", std::string(89, 'x') + kTen + "\r\n", {kTen + "\n"}},
    RunCase{"LongerRunReachingIntoTheNextPiece",
            std::string(85, 'x') + std::string(20, '-') + "\r\n",
            {std::string(16, '-') + "\n"}},
    // The last line of a log without a line end, its run reaching the last byte.
    RunCase{"RunThatEndsTheText", "abc\r\n" + kTen, {kTen}},
    RunCase{"RunThatEndsTheTextAfterOthers",
            "abc\r\n" + std::string(79, 'x') + kTen,
            {std::string(79, 'x') + kTen}},
    RunCase{"NulHidesTheRun", std::string("ab\0", 3) + kTen + "\r\n", {}},
    RunCase{"NulInAnEarlierPieceHidesNothing",
            std::string("a\0", 2) + std::string(87, 'x') + kTen + "\r\n",
            {kTen + "\n"}},
    RunCase{"LoneCrCountsAsACharacter",
            std::string(78, 'x') + "\r" + kTen + "\r\n",
            {std::string(78, 'x') + "\r" + kTen}},
    RunCase{"CrLfIsOneCharacter",
            "a\r\n" + std::string(79, 'x') + kTen + "\r\n",
            {std::string(79, 'x') + kTen}},
    RunCase{"CtrlZEndsTheSearch", "x\x1a" + kTen + "\r\n", {}},
    RunCase{"RunRightBeforeCtrlZ", "x" + kTen + "\x1a" + kTen, {"x" + kTen}},
    RunCase{"RunWithoutLineEndAtTheEnd", "abc\r\n" + kTen, {kTen}}};

INSTANTIATE_TEST_SUITE_P(Cases, PassLineHoldingRunTest,
                         ::testing::Combine(::testing::ValuesIn(kRunCases),
                                            ::testing::ValuesIn(kInstructionSets)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) + "_" +
                                  instruction_set_name(std::get<1>(test.param));
                         });

}  // namespace
}  // namespace kestrum
