// The fast scan against the plain one on any activity log: the same progress dots, the same
// calls with the same figures, the same totals and the same failure, whatever the bytes and
// the read sizes, with each instruction set's fast routines that this processor runs; and
// every call's row the same from both row writers.
//
// Input: one byte choosing the settings, one choosing the read size, then the log.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "io/text_reader.h"
#include "io/text_writer.h"
#include "render/caller_row.h"
#include "run/parameter_file.h"
#include "scan/header_recognition.h"
#include "scan/scan_room.h"
#include "scan/today_date.h"
#include "support/memory_file.h"
#include "support/plain_scan.h"
#include "support/scan_test_support.h"

namespace {

std::string row_bytes(const kestrum::CallRecord& call, bool general) {
  kestrum::MemorySink text_sink;
  kestrum::MemorySink ansi_sink;
  kestrum::TextWriter text(text_sink);
  kestrum::TextWriter ansi(ansi_sink);
  kestrum::BulletinPair bulletins{text, ansi};
  if (general) {
    kestrum::write_general_caller_row(bulletins, call, kestrum::kDefaultOperatorName);
  } else {
    kestrum::write_caller_row(bulletins, call, kestrum::kDefaultOperatorName);
  }
  text.close();
  ansi.close();
  return text_sink.bytes() + '|' + ansi_sink.bytes();
}

// Turns the scan's callbacks into a list of strings in order of arrival, so a dot that comes
// before a call in one scan and after it in the other counts as a difference.
class Recorder : public kestrum::CallObserver {
 public:
  explicit Recorder(const kestrum::DayTotals& totals) : totals_(totals) {}
  void progress_dot() override { events.push_back("."); }
  // The row writers are compared here for each call of each scan, plain or fast, and a mismatch
  // aborts at once.
  void call_complete(const kestrum::CallRecord& call) override {
    if (row_bytes(call, true) != row_bytes(call, false)) {
      std::fprintf(stderr, "scan_strategy: the two row writers differ\n");
      std::abort();
    }
    // The totals are read through the reference as they stand at this moment, so two scans that
    // end with equal totals but reach them differently still disagree.
    events.push_back(kestrum::testing::describe(call) + " / " +
                     kestrum::testing::describe(totals_));
  }
  std::vector<std::string> events;

 private:
  // Refers to the totals the scan is updating, which must outlive the recorder.
  const kestrum::DayTotals& totals_;
};

struct Outcome {
  std::vector<std::string> events;
  std::string totals;
  bool failed = false;
};

// The fast scan of `set`, or without one the plain scan.
Outcome scan(std::string_view log, std::size_t piece, std::size_t fail_at,
             const kestrum::ParameterSet& settings, const kestrum::InstructionSet* set) {
  kestrum::MemorySource source(log, piece, fail_at);
  kestrum::TextReader reader(source);
  kestrum::CallRecord call;
  kestrum::DayTotals totals;
  Recorder recorder(totals);
  const kestrum::TodayDate today = kestrum::compute_today({1994, 12, 21, 3});
  if (set != nullptr) {
    kestrum::scan_activity_log(reader, today, kestrum::call_filter(settings), call, totals,
                               recorder, nullptr, *set);
  } else {
    kestrum::testing::scan_plain(reader, today, kestrum::call_filter(settings), call, totals,
                                 recorder);
  }
  return {recorder.events, kestrum::testing::describe(totals), reader.failed()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static constexpr const char* kFilters[] = {"E [Line 9]\n", "E\n",      "I [Line 2][Local]\n", "I",
                                             "e [Line 1]\n", "E [Line 1"};
  static constexpr std::size_t kPieces[] = {kestrum::kReadBlockSize, 1, 2, 7, 89, 90, 4093};
  kestrum::ParameterSet settings;
  std::snprintf(settings.tag_filter, sizeof settings.tag_filter, "%s", kFilters[data[0] % 6]);
  std::snprintf(settings.local_logons, sizeof settings.local_logons, "%s",
                (data[0] & 0x80) != 0 ? "N\n" : "Y\n");
  const std::size_t piece = kPieces[data[1] % 7];
  const std::string_view log(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::size_t fail_at = (data[1] & 0x80) != 0 ? log.size() / 2 : std::string_view::npos;

  const Outcome plain = scan(log, piece, fail_at, settings, nullptr);
  for (kestrum::InstructionSet set : kestrum::kInstructionSets) {
    if (!kestrum::can_run(set)) continue;
    const Outcome fast = scan(log, piece, fail_at, settings, &set);
    if (fast.events != plain.events || fast.totals != plain.totals || fast.failed != plain.failed) {
      std::fprintf(stderr, "scan_strategy: the fast scan with %s differs from the plain one\n",
                   kestrum::instruction_set_name(set));
      std::abort();
    }
  }
  return 0;
}
