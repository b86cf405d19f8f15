// What the scan tells the rest of the run: progress dots and finished calls.
#pragma once

#include <cstddef>

#include "scan/call_record.h"

namespace kestrum {

class CallObserver {
 public:
  virtual ~CallObserver() = default;
  // A call header line got past the first tests.
  virtual void progress_dot() = 0;
  // As many dots as `count` at once.
  virtual void progress_dots(std::size_t count) {
    for (; count > 0; --count) progress_dot();
  }
  // A kept call is complete and counted into the totals; its row goes out now.
  virtual void call_complete(const CallRecord& call) = 0;
};

}  // namespace kestrum
