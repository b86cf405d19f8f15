#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "support/program_run.h"

namespace kestrum::testing {
namespace {

// Replaces this (forked) process with `program` and `args`; returns only when that fails. A
// cross-built program is started through the emulator that runs the tests.
void exec_program(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> words;
#if defined(KESTRUM_EMULATOR)
  // The kernel cannot start the target's executables itself.
  words.emplace_back(KESTRUM_EMULATOR);
#endif
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
}

// Reads the console of a started `child` from `out_fd` (nothing when it is -1) to its end,
// then waits for its exit status.
ProgramResult collect_program(pid_t child, int out_fd) {
  ProgramResult result;
  if (out_fd >= 0) {
    char buffer[4096];
    for (ssize_t got; (got = read(out_fd, buffer, sizeof buffer)) > 0;) {
      result.console.append(buffer, static_cast<std::size_t>(got));
    }
    close(out_fd);
  }
  int wait_status = 0;
  waitpid(child, &wait_status, 0);
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  return result;
}
}  // namespace

ProgramResult run_program(const ScratchDirectory& directory, const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    if (chdir(directory.path().c_str()) != 0) _exit(127);
    exec_program(KESTRUM_EXE, args);
    _exit(127);
  }
  close(out[1]);
  return collect_program(child, out[0]);
}

ProgramResult run_program(const ScratchDirectory& directory, const std::vector<std::string>& args,
                          const Launch& how) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  if (how.output == Output::kClosedPipe) {
    close(out[0]);  // nobody will ever read: every write to it fails
    out[0] = -1;
  }
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // The program starts with the default signal actions, whatever the test runner has.
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    if (how.output == Output::kDevFull) {
      int full = open("/dev/full", O_WRONLY);
      if (full < 0) _exit(126);
      dup2(full, STDOUT_FILENO);
      close(full);
    } else {
      dup2(out[1], STDOUT_FILENO);
    }
    if (out[0] >= 0) close(out[0]);
    close(out[1]);
    if (how.closed_descriptor >= 0) close(how.closed_descriptor);
    if (how.file_size_limit != 0) {
      rlimit limit{static_cast<rlim_t>(how.file_size_limit),
                   static_cast<rlim_t>(how.file_size_limit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    if (chdir(directory.path().c_str()) != 0) _exit(127);
    if (how.errors_captured) dup2(STDOUT_FILENO, STDERR_FILENO);
    if (how.unprivileged &&
        (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(how.unprivileged_uid)) != 0 ||
         setuid(static_cast<uid_t>(how.unprivileged_uid)) != 0)) {
      _exit(126);
    }
    exec_program(how.program, args);
    _exit(127);
  }
  close(out[1]);
  return collect_program(child, out[0]);
}

long start_program(const ScratchDirectory& directory, const std::vector<std::string>& args) {
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    if (chdir(directory.path().c_str()) != 0) _exit(127);
    // A shell may start a job with some signals ignored; the program is started with none.
    for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    exec_program(KESTRUM_EXE, args);
    _exit(127);
  }
  return child;
}

int end_program(long program, int signal) {
  if (signal != 0) ::kill(static_cast<pid_t>(program), signal);
  int wait_status = 0;
  ::waitpid(static_cast<pid_t>(program), &wait_status, 0);
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}

}  // namespace kestrum::testing
