/*
 * Sends text through a TextWriter into test sinks and compares the bytes that arrive, covering
 * line ends, output larger than a block, and failures in a write or in the close. The stored bytes
 * are compared after close(), because short texts stay in the block until then.
 */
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
