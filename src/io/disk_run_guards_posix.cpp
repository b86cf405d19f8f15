// What keeps a run's files whole on a POSIX system: new files made only where nothing is, the
// board's lock, and the termination signals.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include "io/disk_file_system.h"

#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

namespace kestrum {
namespace {

// The signals that end a run, with their names for the error log's record.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr const char* kSignalNames[] = {"SIGTERM", "SIGINT", "SIGHUP"};
constexpr std::size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];

// What the handler needs, filled while the signals are blocked, so that it reads no half.
constexpr std::size_t kRoom = 4096;
char g_error_log[kRoom];
char g_temporary[kRoom];
char g_record[512];
std::size_t g_record_size = 0;
bool g_guarded = false;
const void* g_guard_owner = nullptr;  // the disk that set the guard, which alone ends it
struct sigaction g_before[kSignalCount];

// Copies `text` into `room`, cut to fit; gives how many bytes it took.
std::size_t put_text(char* room, std::size_t size, std::string_view text) {
  const std::size_t count = std::min(size - 1, text.size());
  std::memcpy(room, text.data(), count);
  room[count] = '\0';
  return count;
}

// Only calls that are safe in a signal handler: unlink, open, write, close, _exit.
void on_termination(int signal) {
  std::size_t which = 0;
  while (which < kSignalCount - 1 && kSignals[which] != signal) ++which;
  if (g_temporary[0] != '\0') ::unlink(g_temporary);
  char record[sizeof g_record + 16];
  std::size_t size = 0;
  for (std::size_t i = 0; i < g_record_size; ++i) record[size++] = g_record[i];
  for (const char* name = kSignalNames[which]; *name != '\0'; ++name) record[size++] = *name;
  record[size++] = '\r';
  record[size++] = '\n';
  // Never waits: a FIFO without a reader takes no record.
  const int fd = ::open(g_error_log, O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    // One write, so that the record is appended whole or not at all.
    if (::write(fd, record, size) < 0) {
      // Nothing more can be done on the way out.
    }
    ::close(fd);
  }
  ::_exit(128 + signal);
}

sigset_t termination_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kSignals) sigaddset(&set, signal);
  return set;
}

int open_for_lock(const std::string& path) {
  // Never waits for a FIFO's other end; a file that is not stored is not locked.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

DiskFileSystem::~DiskFileSystem() {
  if (board_lock_ >= 0) ::close(static_cast<int>(board_lock_));
  if (g_guarded && g_guard_owner == this) guard_termination("", "", "");
}

std::unique_ptr<ByteSink> DiskFileSystem::create_new(const std::string& path) {
  int fd;
  // O_EXCL refuses any name that is taken, a symbolic link to nothing included; the mode is
  // the umask's, as for every file the run makes.
  do {
    fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    open_failure_ = std::error_code(errno, std::generic_category());
    return nullptr;
  }
  return std::make_unique<FdSink>(fd, true);
}

BoardLock DiskFileSystem::lock_board(const std::string& path, std::chrono::milliseconds wait) {
  const int fd = open_for_lock(path);
  if (fd < 0) return BoardLock::kNoLocks;
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (board_lock_ >= 0) ::close(static_cast<int>(board_lock_));
      board_lock_ = fd;
      return BoardLock::kTaken;
    }
    if (errno == EINTR) continue;
    const auto now = std::chrono::steady_clock::now();
    if (errno != EWOULDBLOCK || now >= until) {
      const bool busy = errno == EWOULDBLOCK;
      ::close(fd);
      return busy ? BoardLock::kBusy : BoardLock::kNoLocks;
    }
    // The other run ends when it ends: asking again every few milliseconds costs nothing.
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(until - now, std::chrono::milliseconds(20)));
  }
}

BoardLock DiskFileSystem::board_lock_state(const std::string& path) {
  const int fd = open_for_lock(path);
  if (fd < 0) return BoardLock::kNoLocks;
  // A shared lock meets a run's exclusive one, and is let go at once.
  BoardLock state = BoardLock::kTaken;
  int result;
  do {
    result = ::flock(fd, LOCK_SH | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) state = errno == EWOULDBLOCK ? BoardLock::kBusy : BoardLock::kNoLocks;
  ::close(fd);
  return state;
}

void DiskFileSystem::guard_termination(const std::string& error_log, std::string_view record,
                                       const std::string& temporary) {
  const sigset_t set = termination_set();
  sigset_t was;
  sigprocmask(SIG_BLOCK, &set, &was);
  if (error_log.empty()) {
    if (g_guarded) {
      for (std::size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g_before[i], nullptr);
    }
    g_guarded = false;
    g_temporary[0] = '\0';
  } else {
    put_text(g_error_log, sizeof g_error_log, error_log);
    g_record_size = put_text(g_record, sizeof g_record, record);
    // A path too long for the room is not removed rather than a wrong one.
    if (temporary.size() < sizeof g_temporary) {
      put_text(g_temporary, sizeof g_temporary, temporary);
    } else {
      g_temporary[0] = '\0';
    }
    if (!g_guarded) {
      struct sigaction action {};
      action.sa_handler = on_termination;
      action.sa_mask = set;  // a second signal waits for the first one's handler
      for (std::size_t i = 0; i < kSignalCount; ++i) {
        // A signal ignored when the program started (nohup, a background job) stays ignored.
        sigaction(kSignals[i], nullptr, &g_before[i]);
        if (g_before[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
      }
      g_guarded = true;
      g_guard_owner = this;
    }
  }
  sigprocmask(SIG_SETMASK, &was, nullptr);
}

std::uint64_t DiskFileSystem::process_number() {
  return static_cast<std::uint64_t>(::getpid());
}

}  // namespace kestrum
