// What the scan tells the rest of the run: progress dots and finished calls.
#pragma once

#include "scan/call_record.h"

namespace kestrum {

class CallObserver {
 public:
  virtual ~CallObserver() = default;
  // A call header line got past the first tests.
  virtual void progress_dot() = 0;
  // A kept call is complete and counted into the totals; its row goes out now.
  virtual void call_complete(const CallRecord& call) = 0;
};

}  // namespace kestrum
