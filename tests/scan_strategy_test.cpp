// The fast scan against the plain one over generated and adversarial logs: the same dots, rows
// and totals at every block size; and the program's run against the reference run: the same
// console output and bulletins byte for byte.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "activity_log_generator.h"
#include "io/console.h"
#include "program/run_sequence.h"
#include "scan/header_recognition.h"
#include "support/instruction_sets.h"
#include "support/memory_file.h"
#include "support/memory_file_system.h"
#include "support/picks.h"
#include "support/plain_scan.h"
#include "support/reference_run.h"
#include "support/scan_test_support.h"

namespace kestrum {
namespace {

// The two constants name the same day, so the generated logs carry the date that the scans are
// told is today. Change them together, along with the 12-22-26 spelled out in trouble and
// random_log.
constexpr CalendarDate kToday{2026, 12, 22, 2};
constexpr const char* kTodayText = "12-22-26";

// Each test's own sequence of choices.
class Picks : public testing::Picks {
 public:
  explicit Picks(std::uint64_t seed) : testing::Picks(seed, 3) {}
};

std::string generated(std::uint64_t seed, std::uint64_t size, double today_share) {
  tools::LogMix mix;
  mix.size = size;
  mix.today = kTodayText;
  mix.today_share = today_share;
  mix.seed = seed;
  return tools::activity_log(mix);
}

// What breaks the layout: special bytes, hyphen runs around ten, lines around the 89-character
// cut, phrases and dates where they do not belong.
std::string trouble(Picks& picks) {
  static constexpr std::array<const char*, 12> kPieces = {"\r\n",
                                                          "\r",
                                                          "\n",
                                                          "EVENT",
                                                          "12-22-26",
                                                          "12/22/26",
                                                          "Signed off NORMALLY",
                                                          "      * Bulletin",
                                                          "Time Logged: 7",
                                                          "[Line 9]",
                                                          "locally",
                                                          "*   Msg #"};
  // The values 6 and 7 both reach the default, so the fixed pieces come up for two of the eight
  // choices.
  switch (picks.below(8)) {
    case 0:
      // The count constructor is needed here: a "\0" literal would convert to an empty string.
      return std::string(1, '\0');
    case 1:
      return picks.below(8) == 0 ? std::string(1, '\x1a') : std::string(1, '\r');
    case 2:
      // Gives runs of 8 to 12 hyphens, on both sides of ten.
      return std::string(8 + picks.below(5), '-');
    case 3:
      return std::string(85 + picks.below(8), 'x');
    case 4:
      return std::string(1, static_cast<char>(picks.below(256)));
    case 5:
      // With 79 spaces the ten hyphens end exactly at character 89; with 82 they end at 92, so the
      // cut falls inside the run.
      return "\r\n" + std::string(79 + picks.below(4), ' ') + "----------";
    default:
      return kPieces[picks.below(kPieces.size())];
  }
}

// Edits pile up, each working on the result of the one before. One choice in four deletes 1 to 40
// bytes, and erase stops at the end of the log if fewer remain; the others insert a piece before
// an existing byte. A log that has been emptied ends the loop early, because there is no position
// left to pick.
std::string mutated(std::string log, std::uint64_t seed, std::size_t edits) {
  Picks picks(seed);
  for (std::size_t i = 0; i < edits && !log.empty(); ++i) {
    const std::size_t at = picks.below(log.size());
    if (picks.below(4) == 0) {
      log.erase(at, 1 + picks.below(40));
    } else {
      log.insert(at, trouble(picks));
    }
  }
  return log;
}

// Strings trouble pieces together, with a rule and a caller line such as "10:07 CALLER 5" before
// some of them, so that broken text also lands right after a header. The last piece is kept whole,
// so the log may run past `size`.
std::string random_log(std::uint64_t seed, std::size_t size) {
  Picks picks(seed);
  std::string log;
  while (log.size() < size) {
    if (picks.below(3) == 0) {
      log += "------------------------------------------------------------\r\n";
      log += "10:0" + std::to_string(picks.below(10)) + " CALLER " + std::to_string(seed) +
             "       [Line 1]  12-22-26\r\n";
    }
    log += trouble(picks);
  }
  return log;
}

// Every log the comparisons run over.
std::vector<std::string> logs() {
  std::vector<std::string> out;
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    for (double share : {0.0, 0.02, 0.5, 1.0}) out.push_back(generated(seed, 40000, share));
  }
  for (std::size_t seed = 1; seed <= 150; ++seed) {
    out.push_back(mutated(generated(seed, 20000, 0.5), seed, 5 + seed * 10));
    out.push_back(random_log(seed, 3000 + seed * 200));
  }
  out.push_back(generated(99, 300000, 0.3));  // several reader blocks
  out.push_back(mutated(generated(98, 300000, 0.6), 98, 2000));
  return out;
}

// What two scans must agree on. Equality is defaulted, so a new field is compared at once, but
// scan fills the struct by position and has to follow the order here.
struct ScanOutcome {
  int dots = 0;
  std::vector<std::string> rows;
  std::vector<std::string> totals_at_row;
  std::string totals;
  bool failed = false;
  friend bool operator==(const ScanOutcome&, const ScanOutcome&) = default;
};

// The fast scan of `set`, or without one the plain scan.
ScanOutcome scan(std::string_view log, std::size_t piece, std::size_t fail_at,
                 const ParameterSet& settings, std::optional<InstructionSet> set) {
  MemorySource source(log, piece, fail_at);
  TextReader reader(source);
  CallRecord call;
  DayTotals totals;
  testing::RecordingObserver observer(totals);
  if (set) {
    scan_activity_log(reader, compute_today(kToday), call_filter(settings), call, totals, observer,
                      nullptr, *set);
  } else {
    testing::scan_plain(reader, compute_today(kToday), call_filter(settings), call, totals,
                        observer);
  }
  return {observer.dots, observer.rows, observer.totals_at_row, testing::describe(totals),
          reader.failed()};
}

// Each comparison runs once with each instruction set's fast routines.
class ScanStrategyTest : public testing::EachInstructionSet {};
KESTRUM_EACH_INSTRUCTION_SET(ScanStrategyTest);

TEST_P(ScanStrategyTest, FastScanReportsWhatThePlainScanReports) {
  const std::array<ParameterSet, 4> settings = {
      testing::settings_with("E [Line 9]\n", "N\n"), testing::settings_with("E\n", "Y\n"),
      testing::settings_with("I [Line 2][Line 3]\n", "Y\n"), testing::settings_with("I", "n\n")};
  std::size_t index = 0;
  for (const std::string& log : logs()) {
    ++index;
    const ParameterSet& setting = settings[index % settings.size()];
    for (std::size_t piece : {kReadBlockSize, std::size_t{1}, std::size_t{89}, std::size_t{4093}}) {
      if (piece == 1 && log.size() > 50000) continue;  // slow, and the small logs cover it
      const std::size_t fail_at = index % 7 == 0 ? log.size() / 3 : std::string_view::npos;
      ASSERT_EQ(scan(log, piece, fail_at, setting, set()),
                scan(log, piece, fail_at, setting, std::nullopt))
          << "log " << index << " piece " << piece;
    }
  }
}

// A header's text ends at its first NUL: past it the date, "EVENT" or "READY FOR CALLS" is
// not seen. Header-shaped lines with a NUL in each column in turn (behind prefixes of 0 to 16
// characters, so that it meets every edge of every set's looks, the last three columns and
// the one before the line end among them), and with none, after the same separator line.
TEST_P(ScanStrategyTest, ANulAnywhereInAHeaderEndsItsText) {
  const std::string separator(60, '-');
  struct Case {
    const char* time;  // "00 11 " where the line's only ':' is one of its last
    const char* tail;
  };
  const Case kCases[] = {
      {"00:11 ", "HAYDEN EXAMPLE     [Line 1]  12-22-26"},
      {"00:11 ", "CODY EVE [Line 1]  12/22/26"},
      {"00:11 ", "SYSOP              [Local]  12.22.26 EVENT"},
      {"00:11 ", "READY FOR CALLS  12-22-26"},
      {"00:11 ", "EVENT 2 started  12/22/26"},
      {"00:11 ", "ANDREW VERNE       [Line 1]  12-22-26 and a long comment after it"},
      {"00 11 ", "HAYDEN EXAMPLE  12-22-26  [Line 1] :"},
      {"00 11 ", "HAYDEN EXAMPLE  12-22-26  [Line 1]:x"},
  };
  const ParameterSet settings = testing::settings_with("E\n", "Y\n");
  for (const Case& c : kCases) {
    for (const char* line_end : {"\r\n", "\n"}) {
      for (std::size_t pad = 0; pad <= 16; ++pad) {
        const std::string header = c.time + std::string(pad, 'A') + c.tail;
        std::string log;
        for (std::size_t nul = 0; nul <= header.size(); ++nul) {
          std::string line = header;
          if (nul < line.size()) line[nul] = '\0';
          log += separator + line_end + line + line_end +
                 "00:14 Signed off NORMALLY   Time Logged: 3" + line_end;
        }
        for (std::size_t piece : {kReadBlockSize, std::size_t{4093}}) {
          ASSERT_EQ(scan(log, piece, std::string_view::npos, settings, set()),
                    scan(log, piece, std::string_view::npos, settings, std::nullopt))
              << '"' << header << "\" line end " << (line_end[0] == '\r' ? "CR LF" : "LF")
              << " piece " << piece;
        }
      }
    }
  }
}

struct RunOutcome {
  int status = -1;
  std::string console;
  std::string text_bulletin;
  std::string ansi_bulletin;
  friend bool operator==(const RunOutcome&, const RunOutcome&) = default;
};

// The program's run with the fast scan of `set`, or with `reference` the run on the plain scan
// and the general row.
RunOutcome run(const std::string& log, const std::string& parameters, InstructionSet set,
               bool reference) {
  MemoryFileSystem files;
  files.files["KESTRUM.CFG"].bytes = parameters;
  files.files["ACTIVITY.1"].bytes = log;
  MemorySink console_sink;
  RunOutcome outcome;
  {
    Console console(console_sink, false);
    const char* argv[] = {"kestrum", "KESTRUM.CFG"};
    if (reference) {
      outcome.status = testing::reference_run(argv[1], kToday, files, console) ? kComplete : -1;
    } else {
      outcome.status = run_kestrum(2, argv, kToday, files, console, set);
    }
  }
  outcome.console = console_sink.bytes();
  if (files.exists("KESTRUM.BBS")) outcome.text_bulletin = files.bytes("KESTRUM.BBS");
  if (files.exists("KESTRUM.SCR")) outcome.ansi_bulletin = files.bytes("KESTRUM.SCR");
  return outcome;
}

TEST_P(ScanStrategyTest, RunWritesTheReferenceRunsBulletinsByteForByte) {
  const std::array<std::string, 2> parameters = {
      "Callers\r\nAll lines\r\nY\r\n\r\nE [Line 9]\r\n\r\n\r\n",
      "Callers\r\nNo locals\r\nN\r\n\r\nI [Line 1][Line 4][Local]\r\n\r\n\r\n"};
  std::size_t index = 0;
  for (const std::string& log : logs()) {
    const std::string& setting = parameters[index++ % parameters.size()];
    const RunOutcome program = run(log, setting, set(), false);
    ASSERT_EQ(program, run(log, setting, set(), true)) << "log " << index;
    EXPECT_FALSE(program.text_bulletin.empty());
  }
}

}  // namespace
}  // namespace kestrum
