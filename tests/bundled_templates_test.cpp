// The bundled templates on generated boards with odd titles, names and figures: with the
// standard look both bulletins of a templated run are the built-in ones byte for byte, and the
// last-callers list keeps every line in its box. This is the template engine's proof: every
// subtlety of the standard look (figures that push the line right, the colour in force carried from
// line to line, the label cells without colours when blank, the Stat letters' own colours, the
// reset as the very last bytes) has to be expressible in a template.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "activity_log_generator.h"
#include "io/console.h"
#include "program/run_sequence.h"
#include "support/memory_file.h"
#include "support/memory_file_system.h"
#include "support/picks.h"

namespace kestrum {
namespace {

constexpr CalendarDate kToday{2026, 12, 22, 2};
constexpr const char* kTodayText = "12-22-26";

std::string bundled(const std::string& name) {
  std::ifstream file(std::string(KESTRUM_SOURCE_DIR) + "/example/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

struct Bulletins {
  int status = -1;
  std::string text;
  std::string ansi;
};

Bulletins run_on(MemoryFileSystem files, std::vector<const char*> args) {
  MemorySink out;
  Bulletins result;
  {
    Console console(out, false);
    result.status = run_kestrum(static_cast<int>(args.size()), args.data(), kToday, files, console);
  }
  if (files.exists("KESTRUM.BBS")) result.text = files.bytes("KESTRUM.BBS");
  if (files.exists("KESTRUM.SCR")) result.ansi = files.bytes("KESTRUM.SCR");
  return result;
}

// A title of up to 69 bytes of any kind: CP437 letters, box glyphs, control bytes, codes of
// the template's own language, which a title must never be read as.
std::string odd_title(testing::Picks& picks) {
  static constexpr const char* kPieces[] = {
      "@TITLE1@", "|12", "||", "@@", "\x1b[5m", "\t", "Caf\x82", "\xb3\xc4\xcd", "\x07", " "};
  std::string title;
  const std::size_t length = picks.below(70);
  while (title.size() < length) {
    if (picks.below(3) == 0) {
      title += kPieces[picks.below(std::size(kPieces))];
    } else {
      title += static_cast<char>(0x20 + picks.below(0xe0));
    }
  }
  return title.substr(0, length);
}

// Calls the generator does not make: figures too wide for their cells, negative times, a NUL
// in a name, the operator's name inside another, codes of the template language in names.
std::string unusual_calls() {
  const std::string sep = std::string(60, '-') + "\r\n";
  auto header = [](const std::string& time, const std::string& name) {
    return time + " " + name + std::string(20 - name.size(), ' ') + "[Line 1]  " + kTodayText +
           "\r\n";
  };
  std::string log;
  log += sep + header("07:05", "WIDE FIGURES") + "      * New user added\r\n";
  for (int i = 0; i < 1200; ++i) log += "07:06 F.ZIP downloaded from area 1\r\n";
  log += "07:20 Signed off NORMALLY   Time Logged: 9999\r\n";
  // Two more long calls take the day's minutes past the four places of their cell.
  log += sep + header("08:00", "LONG CALL") + "09:00 Signed off NORMALLY   Time Logged: 9999\r\n";
  log += sep + header("-5:+3", "NEGATIVE TIMES") + "12:00 Auto logoff   Time Logged: -7\r\n";
  log += sep + header("10:00", std::string("NUL\0NAME", 8)) + "      * Paged sysop at 10:01\r\n";
  log += "10:03 Off by DROPPING CARRIER   Time Logged: 3\r\n";
  log += sep + header("11:00", "XTAVO MERKX") + "      * Fast Login access allowed\r\n";
  log += "      * Packet download successful\r\n*   Msg #1 uploaded\r\n";
  log += "11:30 Signed off NORMALLY   Time Logged: 9\r\n";
  log += sep + header("12:00", "@NAME@ |12 ||") + "      * Newsletter read\r\n";
  log += "12:05 Signed off NORMALLY   Time Logged: 5\r\n";
  return log;
}

std::string settings(const std::string& title1, const std::string& title2, const std::string& local,
                     const std::string& tags) {
  return title1 + "\r\n" + title2 + "\r\n" + local + "\r\nACTIVITY.1\r\n" + tags +
         "\r\nKESTRUM.BBS\r\nKESTRUM.SCR\r\n";
}

TEST(BundledTemplatesTest, TheStandardLookIsTheBuiltInOneAndTheListStaysSquare) {
  const std::string look = bundled("STANDARD.TPL");
  const std::string last_calls = bundled("LASTCALL.TPL");
  ASSERT_FALSE(look.empty()) << "example/STANDARD.TPL";
  ASSERT_FALSE(last_calls.empty()) << "example/LASTCALL.TPL";
  constexpr std::uint64_t kBoards = 1000;
  std::size_t with_calls = 0;
  for (std::uint64_t seed = 0; seed <= kBoards; ++seed) {
    testing::Picks picks(seed, 31);
    MemoryFileSystem files;
    files.files["STANDARD.TPL"].bytes = look;
    static constexpr const char* kTags[] = {"E", "E [Line 9]", "I [Line 1] [Line 2]", "e"};
    // One choice after another: the order of a call's arguments is the compiler's.
    const std::string title1 = odd_title(picks);
    const std::string title2 = odd_title(picks);
    const std::string local = picks.below(2) == 0 ? "N" : "Y";
    const std::string tags = kTags[picks.below(std::size(kTags))];
    files.files["KESTRUM.CFG"].bytes = settings(title1, title2, local, tags);
    if (seed == 0) {
      files.files["KESTRUM.CFG"].bytes = settings("@TITLE2@ |CL", "", "Y", "E");
      files.files["ACTIVITY.1"].bytes = unusual_calls();
    } else {
      tools::LogMix mix;
      mix.size = 512 + picks.below(6000);
      mix.today = kTodayText;
      mix.today_share = picks.below(5) == 0 ? 0.0 : 0.2 + 0.2 * static_cast<double>(picks.below(4));
      mix.seed = seed;
      files.files["ACTIVITY.1"].bytes = tools::activity_log(mix);
    }
    std::vector<const char*> plain = {"kestrum", "-q"};
    if (picks.below(4) == 0) plain.insert(plain.end(), {"--operator", "CALLER"});
    std::vector<const char*> templated = plain;
    templated.insert(templated.end(), {"--template", "STANDARD.TPL"});

    const Bulletins expected = run_on(files, plain);
    const Bulletins got = run_on(files, templated);
    ASSERT_EQ(expected.status, 0) << "board " << seed;
    ASSERT_EQ(got.status, 0) << "board " << seed;
    ASSERT_EQ(got.text, expected.text) << "text bulletin of board " << seed;
    ASSERT_EQ(got.ansi, expected.ansi) << "ANSI bulletin of board " << seed;
    if (expected.text.find("Calls:") != std::string::npos) ++with_calls;

    // The last-callers list keeps its box square whatever the board holds: after the line
    // of the clear, every line is its 64 columns.
    std::vector<const char*> compact = plain;
    compact.insert(compact.end(), {"--template", "LASTCALL.TPL"});
    files.files["LASTCALL.TPL"].bytes = last_calls;
    const Bulletins list = run_on(files, compact);
    ASSERT_EQ(list.status, 0) << "board " << seed;
    ASSERT_EQ(list.text.substr(0, 3), "\x0c\r\n") << "board " << seed;
    for (std::size_t at = 3; at < list.text.size();) {
      const std::size_t end = list.text.find("\r\n", at);
      ASSERT_NE(end, std::string::npos) << "board " << seed;
      ASSERT_EQ(end - at, 64u) << "board " << seed << ": " << list.text.substr(at, end - at);
      at = end + 2;
    }
  }
  // The boards must list calls, or only the no-callers panel would have been compared.
  EXPECT_GT(with_calls, kBoards / 3) << with_calls;
}

}  // namespace
}  // namespace kestrum
