#include "scan/period_scan.h"

#include <memory>

#include "scan/scan_room.h"

namespace kestrum {

void scan_period(TextReader& log, const PeriodDays& period, const CallFilter& filter,
                 PeriodTally& tally, PeriodCallObserver& observer, CallSurvey* survey,
                 InstructionSet set, int fold_minutes) {
  // A call record for each day of the period: some 24 KiB, once for the run.
  const auto machine =
      std::make_unique<PeriodMachine>(period, filter, tally, observer, survey, fold_minutes);
  const ScanRoom& room = room_of(can_run(set) ? set : InstructionSet::kPortable);
  room.scan_period(log, *machine);
}

}  // namespace kestrum
