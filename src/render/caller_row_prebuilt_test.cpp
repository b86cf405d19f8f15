// The caller row the program writes (prebuilt when the figures fit) against the general row,
// over records of every shape.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "render/caller_row.h"
#include "support/memory_file.h"
#include "support/picks.h"

namespace kestrum {
namespace {

// Holds both outputs of one call, so a single comparison covers the text bytes and the ANSI bytes
// together.
struct Rows {
  std::string text;
  std::string ansi;
  friend bool operator==(const Rows&, const Rows&) = default;
};

Rows rows_of(const CallRecord& call, bool general) {
  MemorySink text_sink;
  MemorySink ansi_sink;
  TextWriter text(text_sink);
  TextWriter ansi(ansi_sink);
  BulletinPair bulletins{text, ansi};
  if (general) {
    write_general_caller_row(bulletins, call, kDefaultOperatorName);
  } else {
    write_caller_row(bulletins, call, kDefaultOperatorName);
  }
  // Both writers are closed before the sinks are read, so bytes still held in a writer's block are
  // part of the result.
  text.close();
  ansi.close();
  return {text_sink.bytes(), ansi_sink.bytes()};
}

// Each test's own sequence of choices.
class Picks : public testing::Picks {
 public:
  explicit Picks(std::uint64_t seed) : testing::Picks(seed, 7) {}
};

// Mostly values that fit, often the edges of every cell, now and then anything at all.
std::int16_t pick_number(Picks& picks) {
  static constexpr std::array<std::int16_t, 16> kEdges = {
      0, 1, 9, 10, 59, 60, 99, 100, 999, 1000, 9999, 10000, -1, -99, -32768, 32767};
  switch (picks.below(4)) {
    case 0:
      return kEdges[picks.below(kEdges.size())];
    case 1:
      // The shift is done in int before narrowing: 0 becomes -32768 and 65535 becomes 32767, so
      // the whole range of the field can come up.
      return static_cast<std::int16_t>(static_cast<int>(picks.below(65536)) - 32768);
    default:
      return static_cast<std::int16_t>(picks.below(60));
  }
}

TEST(CallerRowPrebuiltTest, WritesTheBytesOfTheGeneralRow) {
  // The operator's name stands alone, inside other letters and in small letters; the last two
  // names leave no padding to spare or carry an escape sequence and bytes above ASCII.
  static constexpr std::array<const char*, 6> kNames = {
      "ROBIN EXAMPLE       ", "TAVO MERK           ", "  xTAVO MERKx       ",
      "tavo merk           ", "A NAME OF TWENTY CHR", "\x1b[5mBLINK        \xb3\xcd  "};
  for (std::uint64_t seed = 1; seed <= 20000; ++seed) {
    Picks picks(seed);
    CallRecord call;
    for (std::int16_t CallRecord::*field :
         {&CallRecord::logon_hour, &CallRecord::logon_minute, &CallRecord::logoff_hour,
          &CallRecord::logoff_minute, &CallRecord::minutes_online, &CallRecord::messages,
          &CallRecord::uploads, &CallRecord::downloads, &CallRecord::bulletins,
          &CallRecord::questionnaires}) {
      call.*field = pick_number(picks);
    }
    for (std::int16_t CallRecord::*flag :
         {&CallRecord::new_user, &CallRecord::fast_login, &CallRecord::paged_sysop,
          &CallRecord::dropped_carrier, &CallRecord::newsletter}) {
      // Two picks in nine give a set flag, and it may be 2 as well as 1, so both rows must agree
      // on what counts as set.
      call.*flag = static_cast<std::int16_t>(picks.below(3) == 0 ? picks.below(3) : 0);
    }
    call.mail_status = static_cast<std::int16_t>(static_cast<int>(picks.below(7)) - 1);
    std::string name = kNames[picks.below(kNames.size())];
    if (picks.below(10) == 0) name[picks.below(name.size())] = '\0';  // a shorter name
    std::copy(name.begin(), name.end(), call.caller_name);
    // The terminator goes in last, so the name ends by its 20th character whatever was copied.
    call.caller_name[20] = '\0';
    // The seed alone rebuilds a failing record, as long as the picks above keep their order and
    // number.
    ASSERT_EQ(rows_of(call, false), rows_of(call, true)) << "seed " << seed;
  }
}

}  // namespace
}  // namespace kestrum
