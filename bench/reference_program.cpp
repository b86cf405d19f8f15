// kestrum on its reference pieces, the plain scan and the general caller row: compare.sh checks
// that kestrum writes the very same bulletins and console output before it times it.
#include <signal.h>
#include <unistd.h>

#include "io/console.h"
#include "io/posix_file_system.h"
#include "io/system_date.h"
#include "support/reference_run.h"

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  kestrum::FdSink standard_output(STDOUT_FILENO, false);
  kestrum::Console console(standard_output, isatty(STDOUT_FILENO) == 1);
  kestrum::PosixFileSystem files;
  const char* first_argument = argc > 1 ? argv[1] : nullptr;
  return kestrum::testing::reference_run(first_argument, kestrum::local_system_date(), files,
                                         console)
             ? 0
             : 1;
}
