// Standard output as the program's console writes to it, the same bytes on every system.
#pragma once

#include "io/disk_file_system.h"

namespace kestrum {

class StandardOutput {
 public:
  StandardOutput();
  ByteSink& sink() { return sink_; }
  // A terminal shows the dots as they come; a pipe or a file gets them in large writes.
  bool is_terminal() const;

 private:
  int fd_;
  FdSink sink_;
};

// A console nobody reads and a file larger than the size limit are failed writes, not reasons
// to stop halfway: the run finishes and reports what it could not write.
void keep_running_on_failed_writes();

}  // namespace kestrum
