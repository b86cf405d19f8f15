#include "io/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrum {
namespace {

// Remembers each write on its own, so the test sees when bytes reached the terminal.
class WriteLog : public ByteSink {
 public:
  bool write_bytes(const char* data, std::size_t size) override {
    writes.emplace_back(data, size);
    return true;
  }
  bool close() override { return true; }
  std::vector<std::string> writes;
};

TEST(ConsoleTest, RedirectedOutputIsWrittenInLargeBlocks) {
  WriteLog out;
  {
    Console console(out, false);
    console.write("\nbanner\n");
    for (int i = 0; i < 5000; ++i) console.progress_dot();
    console.write("\n\n");
  }
  std::string all;
  for (const std::string& w : out.writes) all += w;
  EXPECT_EQ(all, "\nbanner\n" + std::string(5000, '.') + "\n\n");
  EXPECT_LE(out.writes.size(), 3u);
}

TEST(ConsoleTest, OnATerminalTheFirstDotShowsAtOnce) {
  WriteLog out;
  Console console(out, true);
  console.write("\nbanner\n");
  console.progress_dot();
  ASSERT_EQ(out.writes.size(), 1u);
  EXPECT_EQ(out.writes[0], "\nbanner\n.");
  for (int i = 0; i < 1000; ++i) console.progress_dot();
  console.flush();
  std::string all;
  for (const std::string& w : out.writes) all += w;
  EXPECT_EQ(all, "\nbanner\n" + std::string(1001, '.'));
}

}  // namespace
TEST(ConsoleTest, DotsCountedAtOnceAreTheSameDots) {
  for (const bool interactive : {false, true}) {
    WriteLog out;
    {
      Console console(out, interactive);
      console.write("\nbanner\n");
      console.progress_dots(3);
      console.progress_dot();
      console.progress_dots(200000);  // more than the buffer holds
      console.progress_dots(0);
      console.write("\n\n");
    }
    std::string all;
    for (const std::string& w : out.writes) all += w;
    EXPECT_EQ(all, "\nbanner\n" + std::string(200004, '.') + "\n\n") << interactive;
  }
}

}  // namespace kestrum
