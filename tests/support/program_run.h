// Runs the real kestrum executable in a scratch directory of its own.
#pragma once

#include <ctime>
#if !defined(_WIN32)
#include <sys/types.h>
#endif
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

#if !defined(_WIN32)
// Reads the console of a started `child` from `out_fd` (nothing when it is -1) to its end,
// then waits for its exit status.
ProgramResult collect_program(pid_t child, int out_fd);
#endif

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
