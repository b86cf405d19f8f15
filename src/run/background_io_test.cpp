// Reading ahead and storing behind change no byte and no failure of the inner file.
#include "run/background_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/memory_file.h"

namespace kestrum {
namespace {

struct Reading {
  std::vector<std::string> lines;
  bool failed = false;
  friend bool operator==(const Reading&, const Reading&) = default;
};

Reading read_all(ByteSource& source) {
  TextReader reader(source);
  Reading out;
  char line[90];
  while (std::size_t taken = reader.read_line_fast(line, 89)) {
    out.lines.emplace_back(line, taken);
    out.failed = reader.failed();
    if (out.failed) break;  // as the scan stops at a failed read
  }
  // Asked again here, since a failure that comes with no line ends the loop before the check
  // inside it.
  out.failed = reader.failed();
  return out;
}

// Adds whole numbered lines until `size` is reached, so the log may run a few bytes over. The
// numbers make a lost, repeated or swapped block show up.
std::string log_of(std::size_t size) {
  std::string log;
  for (std::size_t i = 0; log.size() < size; ++i) log += "line " + std::to_string(i) + "\r\n";
  return log;
}

TEST(BackgroundSourceTest, HandsOutTheInnerBytesAndFailures) {
  const std::string log = log_of(5 * kTextBlockSize + 123);
  for (std::size_t fail_at : {std::string_view::npos, std::size_t{0}, std::size_t{10},
                              kTextBlockSize, 3 * kTextBlockSize + 7}) {
    for (std::size_t piece : {std::size_t{1000}, kTextBlockSize}) {
      MemorySource direct(log, piece, fail_at);
      BackgroundSource ahead(std::make_unique<MemorySource>(log, piece, fail_at));
      EXPECT_TRUE(read_all(ahead) == read_all(direct))
          << "fail at " << fail_at << " piece " << piece;
    }
  }
}

TEST(BackgroundSourceTest, ReadBytesGivesTheSameBytes) {
  const std::string log = log_of(3 * kTextBlockSize);
  BackgroundSource ahead(std::make_unique<MemorySource>(log));
  std::string out;
  // Calls read_bytes directly, so bytes are copied out of the current block, and a call that meets
  // the block's end gives fewer than 777.
  char buffer[777];
  while (std::size_t got = ahead.read_bytes(buffer, sizeof buffer)) out.append(buffer, got);
  EXPECT_EQ(out.size(), log.size());
  EXPECT_TRUE(out == log);
  EXPECT_FALSE(ahead.failed());
}

TEST(BackgroundSinkTest, StoresTheSameBytesAndReportsAFullDisk) {
  // More than four blocks have to pass through three slots, so without a capacity limit the ring
  // wraps and slots are used again.
  const std::string bulletin = log_of(4 * kTextBlockSize + 5);
  for (std::size_t capacity :
       {std::string::npos, std::size_t{0}, std::size_t{100}, 2 * kTextBlockSize + 1}) {
    auto inner = std::make_unique<MemorySink>(capacity);
    // Valid as long as `behind` owns the sink. It is read only after writer.close(), when the
    // worker no longer writes to it.
    MemorySink* stored = inner.get();
    BackgroundSink behind(std::move(inner));
    TextWriter writer(behind);
    writer.write(bulletin);
    MemorySink direct_sink(capacity);
    TextWriter direct(direct_sink);
    direct.write(bulletin);
    // The results of close() are compared because a store behind the writer can fail after its
    // last write has returned.
    EXPECT_EQ(writer.close(), direct.close()) << "capacity " << capacity;
    EXPECT_TRUE(stored->bytes() == direct_sink.bytes()) << "capacity " << capacity;
    EXPECT_TRUE(stored->closed());
  }
}

}  // namespace
}  // namespace kestrum
