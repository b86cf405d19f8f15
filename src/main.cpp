#include <signal.h>
#include <unistd.h>

#include "run/console.h"
#include "run/posix_file_system.h"
#include "run/run_sequence.h"
#include "run/system_date.h"

int main(int argc, char** argv) {
  // A console nobody reads and a file larger than the size limit are failed writes, not
  // reasons to stop halfway: the run finishes and reports what it could not write.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  kestrum::FdSink standard_output(STDOUT_FILENO, false);
  kestrum::Console console(standard_output, isatty(STDOUT_FILENO) == 1);
  kestrum::PosixFileSystem files;
  return kestrum::run_kestrum(argc, argv, kestrum::local_system_date(), files, console);
}
