// The pieces of each instruction set's fast scan, one by one, for the tests, fuzzers and
// benchmarks that hold each to its plain form. The program has only the whole scan of each set
// (scan/scan_room.h); these are the same templates, built again here with the same set.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "io/instruction_set.h"
#include "io/text_reader.h"
#include "scan/call_observer.h"
#include "scan/call_record.h"
#include "scan/header_verdict.h"
#include "scan/separator_rules.h"
#include "scan/today_date.h"

namespace kestrum::testing {

struct ScanPieces {
  InstructionSet set;
  void (*accumulate_call)(TextReader& log, CallRecord& call, DayTotals& totals,
                          CallObserver& observer, CallSurvey* survey) = nullptr;
  int (*first_event_phrase)(std::string_view line) = nullptr;
  void (*header_verdicts)(const TodayDate& today, std::span<const std::string_view> headers,
                          HeaderVerdict* verdicts) = nullptr;
  std::size_t (*read_line_view)(TextReader& log, char* scratch, std::size_t limit,
                                std::string_view& visible) = nullptr;
  std::size_t (*pass_line_holding_run)(TextReader& log, char* scratch, std::size_t limit) = nullptr;
  bool (*find_separator_and_header)(TextReader& log, SeparatorCache& cache, std::size_t limit,
                                    SeparatorAndHeader& found) = nullptr;
};

// The pieces of `set`; all null when this build holds no code for it. Whether the processor
// runs them is can_run's answer (scan/scan_room.h).
const ScanPieces& pieces_of(InstructionSet set);

// The pieces of every instruction set this build and this processor run, slowest first.
std::vector<const ScanPieces*> runnable_pieces();

}  // namespace kestrum::testing
