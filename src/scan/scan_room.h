// The fast scan once for each instruction set, and the one the run uses: chosen once, from
// the table of rooms, before the scan starts; nothing inside the scan asks again.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "io/instruction_set.h"
#include "io/text_reader.h"
#include "scan/call_filter.h"
#include "scan/call_observer.h"
#include "scan/call_record.h"
#include "scan/header_verdict.h"
#include "scan/separator_rules.h"
#include "scan/today_date.h"

namespace kestrum {

// The whole fast scan built with one instruction set (one file each in scan/sets/).
struct ScanRoom {
  InstructionSet set;
  // Whether this processor runs the set; null when this build holds no code for it.
  bool (*runs_here)();
  void (*scan)(TextReader& log, const TodayDate& today, const CallFilter& filter, CallRecord& call,
               DayTotals& totals, CallObserver& observer);
  // The parts of that scan, as it runs them, for the tests and benchmarks that hold each to
  // its plain form.
  void (*accumulate_call)(TextReader& log, CallRecord& call, DayTotals& totals,
                          CallObserver& observer);
  int (*first_event_phrase)(std::string_view line);
  void (*header_verdicts)(const TodayDate& today, std::span<const std::string_view> headers,
                          HeaderVerdict* verdicts);
  std::size_t (*read_line_view)(TextReader& log, char* scratch, std::size_t limit,
                                std::string_view& visible);
  std::size_t (*pass_line_holding_run)(TextReader& log, char* scratch, std::size_t limit);
  bool (*find_separator_and_header)(TextReader& log, SeparatorCache& cache, std::size_t limit,
                                    SeparatorAndHeader& found);
};

// The room of a set that this build holds no code for.
constexpr ScanRoom room_without_code(InstructionSet set) {
  return {set, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
}

// Defined in scan/sets/portable.cpp, sse2.cpp and avx2.cpp.
extern const ScanRoom kPortableRoom;
extern const ScanRoom kSse2Room;
extern const ScanRoom kAvx2Room;

// The room of `set`, from the table of rooms.
const ScanRoom& room_of(InstructionSet set);
// Whether this build holds the fast scan for `set`.
bool built_with(InstructionSet set);
// Whether this build and this processor can run it.
bool can_run(InstructionSet set);
// The last of kInstructionSets that can run here: the fastest.
InstructionSet best_instruction_set();

// The room of the run: the best one, unless use_instruction_set chose another.
const ScanRoom& chosen_room();

// Makes the fast scan use `set` from here on, when it can run here; else changes nothing and
// gives false. The program keeps the best; the tests and benchmarks go over each set.
bool use_instruction_set(InstructionSet set);

}  // namespace kestrum
