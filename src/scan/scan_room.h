// The fast scan once for each instruction set, and which of them this build and this processor
// run. The run picks one before the scan starts and passes it in; nothing inside the scan asks
// again.
#pragma once

#include "io/instruction_set.h"
#include "io/text_reader.h"
#include "scan/block_census.h"
#include "scan/call_filter.h"
#include "scan/call_observer.h"
#include "scan/call_record.h"
#include "scan/period_machine.h"
#include "scan/today_date.h"

namespace kestrum {

// The whole fast scan built with one instruction set (one file each in scan/sets/); a set
// that this build holds no code for has no functions.
struct ScanRoom {
  InstructionSet set;
  // Whether this processor runs the set.
  bool (*runs_here)() = nullptr;
  void (*scan)(TextReader& log, const TodayDate& today, const CallFilter& filter, CallRecord& call,
               DayTotals& totals, CallObserver& observer, CallSurvey* survey) = nullptr;
  // The scan of a period, each line's part for every day of it left to `machine`.
  void (*scan_period)(TextReader& log, PeriodMachine& machine) = nullptr;
  // The check's count of a block the reader took in, and of the LFs in less than a piece of it.
  void (*census_block)(const char* block, std::size_t size, BlockCensus& census) = nullptr;
  std::size_t (*line_feeds_in)(const char* p, std::size_t size) = nullptr;
};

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
// The last of kInstructionSets that can run here: the fastest, the one a run uses.
InstructionSet best_instruction_set();

}  // namespace kestrum
