// Standard output and standard error as the program's console writes to them, the same bytes
// on every system. Each system's pieces are in standard_output_posix.cpp and
// standard_output_windows.cpp, the build taking the one for its system.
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

// Where a failure's reason goes, apart from the console's messages.
class StandardError {
 public:
  StandardError();
  ByteSink& sink() { return sink_; }

 private:
  FdSink sink_;
};

// Descriptors 0, 1 and 2 opened on the null device where they are closed, so that no file of
// the run takes the place of the console; called before anything else is opened.
void keep_standard_descriptors_open();

// A console nobody reads and a file larger than the size limit are failed writes, not reasons
// to stop halfway: the run finishes and reports what it could not write.
void keep_running_on_failed_writes();

}  // namespace kestrum
