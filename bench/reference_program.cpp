// kestrum on its reference pieces, the plain scan and the general caller row: compare.sh checks
// that kestrum writes the very same bulletins and console output before it times it.
#include <optional>

#include "io/console.h"
#include "io/disk_file_system.h"
#include "io/standard_output.h"
#include "io/system_date.h"
#include "run/exit_status.h"
#include "support/reference_run.h"

int main(int argc, char** argv) {
  kestrum::keep_running_on_failed_writes();
  kestrum::StandardOutput out;
  kestrum::Console console(out.sink(), out.is_terminal());
  kestrum::DiskFileSystem files;
  const char* first_argument = argc > 1 ? argv[1] : nullptr;
  // As the program does, no date from the clock is no run.
  const std::optional<kestrum::CalendarDate> date = kestrum::local_system_date();
  if (!date) return kestrum::kClockFailed;
  return kestrum::testing::reference_run(first_argument, *date, files, console) ? 0 : 1;
}
