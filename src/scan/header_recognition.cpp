/*
 * Picks one instruction set's build of the scan at run time and passes it the whole job.
 */
#include "scan/header_recognition.h"

#include "scan/scan_room.h"

namespace kestrum {

void scan_activity_log(TextReader& log, const TodayDate& today, const CallFilter& filter,
                       CallRecord& call, DayTotals& totals, CallObserver& observer,
                       CallSurvey* survey, InstructionSet set) {
  // Instructions the processor lacks would crash the scan, so `set` is checked first.
  const ScanRoom& room = room_of(can_run(set) ? set : InstructionSet::kPortable);
  room.scan(log, today, filter, call, totals, observer, survey);
}

}  // namespace kestrum
