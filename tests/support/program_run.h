// Runs the real kestrum executable in a scratch directory of its own.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrum::testing {

struct ProgramResult {
  int status = -1;  // the exit status, or -1 when it did not exit normally
  std::string console;
};

// A fresh temporary directory, removed with the object.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// Runs kestrum with `args` in `directory`; standard output is captured.
ProgramResult run_program(const ScratchDirectory& directory, const std::vector<std::string>& args);

// How the program is started: where its standard output goes, how large a file it may write
// (0: no limit), as whom, and which standard descriptor it lacks. Only a system with POSIX
// files (platform.h) starts it otherwise than run_program does.
enum class Output { kCaptured, kDevFull, kClosedPipe };
struct Launch {
  Output output = Output::kCaptured;
  std::uint64_t file_size_limit = 0;
  bool unprivileged = false;  // as the user nobody, so that permissions bind under root too
  std::uint32_t unprivileged_uid = 65534;  // or as this uid, in the group of the same number
  bool errors_captured = false;            // standard error into the console too
  std::string program = KESTRUM_EXE;
  int closed_descriptor = -1;  // 0, 1 or 2: started with that one closed, as daemons may
};

// Runs `how.program` with `args` in `directory`, started as `how` says.
ProgramResult run_program(const ScratchDirectory& directory, const std::vector<std::string>& args,
                          const Launch& how);

// Starts kestrum with `args` in `directory`, its standard output on the null device, and
// gives its process. `end_program` waits for it: its exit status, or -1 when it did not exit.
// With a `signal` other than 0 it first sends the signal of that number (POSIX numbers; on
// Windows, which has none, 2 is the console's Ctrl-C, and any other ends the program and gives
// -1). Started from the test's one thread, so that nothing forks while other threads run.
long start_program(const ScratchDirectory& directory, const std::vector<std::string>& args);
int end_program(long program, int signal);

// Today's local date as the program will read it.
std::tm local_today();

// Runs `attempt` until the local date is the same before and after it, so a test that
// writes today's date into its fixtures never straddles midnight.
template <typename Attempt>
void on_one_day(Attempt attempt) {
  for (int tries = 0; tries < 3; ++tries) {
    std::tm before = local_today();
    attempt(before);
    std::tm after = local_today();
    if (before.tm_yday == after.tm_yday && before.tm_year == after.tm_year) return;
  }
}

}  // namespace kestrum::testing
