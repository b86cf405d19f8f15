/*
 * Compares bounded reads with the lines fgets would give on the translated text, and tells a
 * failing source from one at its end. Each table case goes through read_all, which drains a reader
 * over an in-memory source, and is repeated for four sizes of underlying read. The failure test
 * drives a reader by itself.
 */
#include "io/text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_file.h"

namespace kestrum {
namespace {

// Every bounded read of `bytes` with `limit`, served in reads of `piece` bytes.
std::vector<std::string> read_all(std::string_view bytes, std::size_t limit,
                                  std::size_t piece = kReadBlockSize) {
  MemorySource source(bytes, piece);
  TextReader reader(source);
  std::vector<std::string> lines;
  // The '#' filling contains no NUL, so the terminator found below must come from read_line.
  std::string buffer(limit + 1, '#');
  while (std::size_t taken = reader.read_line(buffer.data(), limit)) {
    EXPECT_EQ(buffer[taken], '\0');
    lines.emplace_back(buffer.data(), taken);
    // Each line uses up at least one byte of input, so there can't rightly be more lines than
    // bytes.
    if (lines.size() > bytes.size() + 1) break;  // a reader that stops advancing
  }
  return lines;
}

struct ReadCase {
  const char* name;
  std::string bytes;
  std::size_t limit;
  std::vector<std::string> lines;
  friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class TextReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TextReaderTest, ReadsLikeFgetsOnTheTranslatedText) {
  const ReadCase& c = GetParam();
  // The same lines whatever the size of the underlying reads, so block edges change nothing.
  for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, kReadBlockSize}) {
    // With a piece of 1 each CR is the last byte of its block, so read_line has to refill before
    // it can look for the LF.
    EXPECT_EQ(read_all(c.bytes, c.limit, piece), c.lines) << "piece " << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextReaderTest,
    ::testing::Values(
        ReadCase{"EmptyFile", "", 10, {}},
        ReadCase{"CrLfIsOneLineEnd", "ab\r\ncd\r\n", 10, {"ab\n", "cd\n"}},
        ReadCase{"BareLfIsALineEnd", "ab\ncd", 10, {"ab\n", "cd"}},
        ReadCase{"LoneCrIsKept", "a\rb\r\n\r", 10, {"a\rb\n", "\r"}},
        ReadCase{"CrCrLf", "a\r\r\n", 10, {"a\r\n"}},
        ReadCase{"CtrlZEndsTheFile",
                 "ab\r\ncd\x1a"
                 "ef\r\n",
                 10,
                 {"ab\n", "cd"}},
        ReadCase{"CtrlZAfterCr", "ab\r\x1a\n", 10, {"ab\r"}},
        ReadCase{"CtrlZFirst",
                 "\x1a"
                 "abc",
                 10,
                 {}},
        ReadCase{"LongLineInPieces", "abcdefg\r\n", 3, {"abc", "def", "g\n"}},
        ReadCase{"TextExactlyTheLimit", "abc\r\nd", 3, {"abc", "\n", "d"}},
        ReadCase{"CrLfAtTheLimitStaysTogether", "ab\r\n", 2, {"ab", "\n"}},
        ReadCase{"NulBytesAreData", std::string("a\0b\r\n", 5), 10, {std::string("a\0b\n", 4)}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(TextReaderTest, ReportsAReadFailureApartFromTheEnd) {
  MemorySource source("line one\r\nline two\r\n", 4, 12);
  TextReader reader(source);
  char line[90];
  // The first ten bytes come back as nine, since CR LF counts as one character.
  EXPECT_EQ(reader.read_line(line, 89), 9u);
  EXPECT_FALSE(reader.failed());
  // read_line returns 0 after a failure just as it does at the end; only failed() tells the two
  // apart.
  while (reader.read_line(line, 89) != 0) {
  }
  EXPECT_TRUE(reader.failed());
}

}  // namespace
}  // namespace kestrum
