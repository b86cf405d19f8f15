// What the scan tells the rest of the run: progress dots and finished calls; and what it tells
// a survey of the log (the check) besides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scan/call_filter.h"
#include "scan/call_record.h"
#include "scan/header_verdict.h"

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

// What a survey of the log is told besides, when the scan is given one; a run gives none, and
// its scan of the calls it passes in bulk then asks nothing more.
class CallSurvey {
 public:
  virtual ~CallSurvey() = default;
  // Every line the scan takes for a call header, with its verdict, valid only during the call;
  virtual void call_header(std::string_view header, HeaderVerdict verdict) = 0;
  // a call of the listed day that a test leaves out, right after its header;
  virtual void call_left_out(LeftOut reason) = 0;
  // and each line a kept call reads, its sign-off line included.
  virtual void call_line(std::string_view line) = 0;
};

}  // namespace kestrum
