#include "io/text_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_file.h"

namespace kestrum {
namespace {

TEST(TextWriterTest, WritesEveryLineEndAsCrLfAndNothingElseChanges) {
  MemorySink sink;
  TextWriter writer(sink);
  writer.write(std::string_view("\x0c\n\x1b[0m\xcd\r", 8));
  // The CR written just before is kept and this line end adds its own, giving CR CR LF. Ten bytes
  // in, with two line ends, make twelve out.
  writer.put('\n');
  writer.put('\x1a');
  writer.write("");
  EXPECT_TRUE(writer.close());
  EXPECT_EQ(sink.bytes(), std::string("\x0c\r\n\x1b[0m\xcd\r\r\n\x1a", 12));
  EXPECT_TRUE(sink.closed());
}

TEST(TextWriterTest, WritesAcrossManyBlocks) {
  MemorySink sink;
  TextWriter writer(sink);
  std::string line(999, 'x');
  line += '\n';
  for (int i = 0; i < 300; ++i) writer.write(line);
  EXPECT_TRUE(writer.close());
  // 1000 characters become 1001 bytes with the added CR; 300,300 bytes fill more than four blocks.
  ASSERT_EQ(sink.bytes().size(), 300u * 1001u);
  EXPECT_EQ(sink.bytes().substr(999, 3), "\r\nx");
  EXPECT_EQ(sink.bytes().substr(sink.bytes().size() - 2), "\r\n");
}

// A line built in the block: after `before` bytes, room asked for `most` bytes, `line` written
// there. Its bytes and CR LF follow what was there whether the room fits the block's rest,
// fills it exactly, or would pass its end.
TEST(TextWriterTest, LinesBuiltInTheBlockAtItsEnd) {
  struct Case {
    const char* what;
    std::size_t before;
    std::size_t most;
    std::size_t line;
  };
  const Case cases[] = {
      {"at the block's start", 0, 10, 10},
      {"line and line end fill the block", kWriteBlockSize - 12, 10, 10},
      {"the line end would pass the block", kWriteBlockSize - 11, 10, 10},
      {"the line would pass the block", kWriteBlockSize - 5, 10, 10},
      {"shorter than its room, at the end", kWriteBlockSize - 12, 10, 3},
      {"room a byte short of the rest", kWriteBlockSize - 13, 10, 10},
      {"an empty line in the last two bytes", kWriteBlockSize - 2, 0, 0},
      {"an empty line after a full block", kWriteBlockSize, 0, 0},
  };
  for (const Case& c : cases) {
    MemorySink sink;
    TextWriter writer(sink);
    writer.write(std::string(c.before, 'b'));
    char* at = writer.line_room(c.most);
    for (std::size_t i = 0; i < c.line; ++i) *at++ = static_cast<char>('0' + i % 10);
    writer.end_line_at(at);
    writer.put('x');
    EXPECT_TRUE(writer.close());
    const std::string line = std::string("0123456789").substr(0, c.line);
    EXPECT_EQ(sink.bytes(), std::string(c.before, 'b') + line + "\r\nx") << c.what;
  }
}

TEST(TextWriterTest, RemembersAFailedWriteUntilClose) {
  MemorySink sink(5);
  TextWriter writer(sink);
  writer.write("more than five\n");
  EXPECT_FALSE(writer.close());
  EXPECT_EQ(sink.bytes(), "more ");
}

TEST(TextWriterTest, AFailedCloseIsAFailure) {
  // Every write is taken; only the close reports that the bytes may not have been kept.
  class SinkWhoseCloseFails : public ByteSink {
   public:
    bool write_bytes(const char*, std::size_t) override { return true; }
    bool close() override { return false; }
  } sink;
  TextWriter writer(sink);
  writer.write("all of it\n");
  EXPECT_FALSE(writer.failed());
  EXPECT_FALSE(writer.close());
  EXPECT_TRUE(writer.failed());
  // The second close repeats the first result without calling the sink.
  EXPECT_FALSE(writer.close());
}

}  // namespace
}  // namespace kestrum
