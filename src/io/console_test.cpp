/*
 * Checks what the console sends and when, with a sink that keeps each write apart and, where
 * timing matters, a clock the test moves itself. Redirected output must come in few large writes;
 * on a terminal the first dot shows at once and later ones about every 100 ms. Joining the writes
 * shows that no byte is lost or doubled, however they were split.
 */
#include "io/console.h"

#include <gtest/gtest.h>

#include <chrono>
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

// Time as a test sets it: each reading gives the current time, then moves it on by `step`.
class TestClock : public ConsoleClock {
 public:
  std::chrono::steady_clock::time_point now() override {
    const auto reading = time;
    time += step;
    return reading;
  }
  // An hour past zero, where the console's last flush starts, so the first dot is already due.
  std::chrono::steady_clock::time_point time{std::chrono::hours(1)};
  std::chrono::steady_clock::duration step{};
};

std::string joined(const std::vector<std::string>& writes) {
  std::string all;
  for (const std::string& w : writes) all += w;
  return all;
}

TEST(ConsoleTest, RedirectedOutputIsWrittenInLargeBlocks) {
  WriteLog out;
  {
    // The console's destructor flushes what is left, so the block must end before the writes are
    // looked at.
    Console console(out, false);
    console.write("\nbanner\n");
    for (int i = 0; i < 5000; ++i) console.progress_dot();
    console.write("\n\n");
  }
  std::string all;
  for (const std::string& w : out.writes) all += w;
  EXPECT_EQ(all, "\nbanner\n" + std::string(5000, '.') + "\n\n");
  // 8 + 5000 + 2 bytes fit in the 64 KiB buffer, so one write is enough; the limit leaves some
  // room.
  EXPECT_LE(out.writes.size(), 3u);
}

TEST(ConsoleTest, OnATerminalTheFirstDotShowsAtOnce) {
  WriteLog out;
  Console console(out, true);
  console.write("\nbanner\n");
  console.progress_dot();
  // The banner waited in the buffer and left together with the dot.
  ASSERT_EQ(out.writes.size(), 1u);
  EXPECT_EQ(out.writes[0], "\nbanner\n.");
  // These run on the real clock, so the joined text is checked, not the number of writes.
  for (int i = 0; i < 1000; ++i) console.progress_dot();
  console.flush();
  std::string all;
  for (const std::string& w : out.writes) all += w;
  EXPECT_EQ(all, "\nbanner\n" + std::string(1001, '.'));
}

TEST(ConsoleTest, OnATerminalDotsKeepShowingThroughALongScan) {
  using std::chrono::milliseconds;
  // One dot at a time, as calls are found, or counted in bulk, as the fast pass over other
  // days' calls gives them.
  for (const std::size_t per_call : {std::size_t{0}, std::size_t{1}, std::size_t{40}}) {
    WriteLog out;
    TestClock clock;
    Console console(out, true, clock);
    console.write("\nbanner\n");
    // A minute of dots, 7 ms apart: a write about every 0.1 s all the way, never one per dot.
    std::vector<std::chrono::steady_clock::time_point> shown;
    std::size_t dots = 0;
    for (int i = 0; i < 60000 / 7; ++i) {
      // The interval has passed after 15 steps, 105 ms, since 14 make only 98; hence the bounds of
      // 100 and 107 below.
      clock.time += milliseconds(7);
      const std::size_t before = out.writes.size();
      if (per_call == 0) {
        console.progress_dot();
        ++dots;
      } else {
        // Time stands still within a call: of 40 dots only the first can be due, and the other 39
        // wait for a later write.
        console.progress_dots(per_call);
        dots += per_call;
      }
      if (out.writes.size() != before) shown.push_back(clock.time);
    }
    ASSERT_GE(shown.size(), 2u) << per_call;
    EXPECT_EQ(out.writes[0].substr(0, 9), "\nbanner\n.") << per_call;
    for (std::size_t i = 1; i < shown.size(); ++i) {
      EXPECT_GE(shown[i] - shown[i - 1], milliseconds(100)) << per_call << ": write " << i;
      EXPECT_LE(shown[i] - shown[i - 1], milliseconds(107)) << per_call << ": write " << i;
    }
    EXPECT_LE(clock.time - shown.back(), milliseconds(107)) << per_call;
    console.flush();
    EXPECT_EQ(joined(out.writes), "\nbanner\n" + std::string(dots, '.')) << per_call;
  }
}

TEST(ConsoleTest, OnATerminalABurstOfDotsWithNoTimePassingIsOneWrite) {
  for (const bool counted : {false, true}) {
    WriteLog out;
    TestClock clock;
    Console console(out, true, clock);
    console.write("\nbanner\n");
    console.progress_dot();
    ASSERT_EQ(out.writes.size(), 1u) << counted;
    if (counted) {
      console.progress_dots(5000);
    } else {
      for (int i = 0; i < 5000; ++i) console.progress_dot();
    }
    EXPECT_EQ(out.writes.size(), 1u) << counted;
    // Exactly 100 ms is enough, as the console compares with >=; the dot that finds it due takes
    // the 5000 waiting ones along.
    clock.time += std::chrono::milliseconds(100);
    console.progress_dot();
    ASSERT_EQ(out.writes.size(), 2u) << counted;
    EXPECT_EQ(out.writes[1], std::string(5001, '.')) << counted;
  }
}

TEST(ConsoleTest, RedirectedDotsWaitForTheEndWhateverTheTime) {
  WriteLog out;
  TestClock clock;
  clock.step = std::chrono::seconds(1);  // a second passes at every reading of the clock
  Console console(out, false, clock);
  console.write("\nbanner\n");
  for (int i = 0; i < 3000; ++i) {
    clock.time += std::chrono::seconds(1);
    console.progress_dot();
    console.progress_dots(2);
  }
  // The banner and 3000 rounds of three dots make 9008 bytes, short of a full buffer, so nothing
  // has left yet.
  EXPECT_TRUE(out.writes.empty());
  console.write("\n\n");
  console.flush();
  ASSERT_EQ(out.writes.size(), 1u);
  EXPECT_EQ(out.writes[0], "\nbanner\n" + std::string(9000, '.') + "\n\n");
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
      // Redirected, this fills the buffer block by block; on a terminal it goes dot by dot. Either
      // way 3 + 1 + 200000 dots must come out.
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
