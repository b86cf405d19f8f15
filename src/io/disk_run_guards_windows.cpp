// What keeps a run's files whole on Windows: new files made only where nothing is, the
// board's lock, and the console's interrupt.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "io/disk_file_system.h"

namespace kestrum {
namespace {

constexpr std::size_t kRoom = 4096;
char g_error_log[kRoom];
char g_temporary[kRoom];
char g_record[512];
std::size_t g_record_size = 0;
bool g_guarded = false;
const void* g_guard_owner = nullptr;
CRITICAL_SECTION g_guard_lock;
bool g_guard_lock_made = false;

std::size_t put_text(char* room, std::size_t size, std::string_view text) {
  const std::size_t count = std::min(size - 1, text.size());
  std::memcpy(room, text.data(), count);
  room[count] = '\0';
  return count;
}

std::error_code last_windows_error() {
  return {static_cast<int>(GetLastError()), std::system_category()};
}

// The console's events, taken as the signals POSIX systems send: Ctrl-C is SIGINT (2), a
// closed console window or the end of the session SIGTERM (15), Ctrl-Break SIGBREAK (21).
BOOL WINAPI on_console_event(DWORD event) {
  int signal = 15;
  const char* name = "SIGTERM";
  if (event == CTRL_C_EVENT) {
    signal = 2;
    name = "SIGINT";
  } else if (event == CTRL_BREAK_EVENT) {
    signal = 21;
    name = "SIGBREAK";
  }
  // The handler runs on a thread of its own: the guard's texts are not changed meanwhile.
  EnterCriticalSection(&g_guard_lock);
  if (g_temporary[0] != '\0') DeleteFileA(g_temporary);
  char record[sizeof g_record + 16];
  std::size_t size = g_record_size;
  std::memcpy(record, g_record, size);
  for (; *name != '\0'; ++name) record[size++] = *name;
  record[size++] = '\r';
  record[size++] = '\n';
  HANDLE log = CreateFileA(g_error_log, FILE_APPEND_DATA,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(log, record, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(log);
  }
  ExitProcess(static_cast<UINT>(128 + signal));
}

HANDLE open_for_lock(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return file;
  // A device (NUL, CON) is not locked.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

// The locked byte lies far past the end of any real error log, so that readers of the
// file, which Windows would otherwise stop at a locked range, are never blocked.
OVERLAPPED lock_place() {
  OVERLAPPED place{};
  place.Offset = 0xFFFFFFFEu;
  place.OffsetHigh = 0x7FFFFFFFu;
  return place;
}

bool lock_refused(DWORD error) {
  return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING;
}

}  // namespace

DiskFileSystem::~DiskFileSystem() {
  if (board_lock_ != -1) CloseHandle(reinterpret_cast<HANDLE>(board_lock_));
  if (g_guarded && g_guard_owner == this) guard_termination("", "", "");
}

std::unique_ptr<ByteSink> DiskFileSystem::create_new(const std::string& path) {
  // CREATE_NEW refuses any name that is taken, a link included. The console's handler, which
  // runs while the file is open, can delete it only with FILE_SHARE_DELETE.
  HANDLE file =
      CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    open_failure_ = last_windows_error();
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_BINARY | _O_WRONLY);
  if (fd < 0) {
    open_failure_ = last_windows_error();
    CloseHandle(file);
    DeleteFileA(path.c_str());
    return nullptr;
  }
  return std::make_unique<FdSink>(fd, true);
}

BoardLock DiskFileSystem::lock_board(const std::string& path, std::chrono::milliseconds wait) {
  HANDLE file = open_for_lock(path);
  if (file == INVALID_HANDLE_VALUE) return BoardLock::kNoLocks;
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    OVERLAPPED place = lock_place();
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &place)) {
      if (board_lock_ != -1) CloseHandle(reinterpret_cast<HANDLE>(board_lock_));
      board_lock_ = reinterpret_cast<std::intptr_t>(file);
      return BoardLock::kTaken;
    }
    const bool busy = lock_refused(GetLastError());
    const auto now = std::chrono::steady_clock::now();
    if (!busy || now >= until) {
      CloseHandle(file);
      return busy ? BoardLock::kBusy : BoardLock::kNoLocks;
    }
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(until - now, std::chrono::milliseconds(20)));
  }
}

BoardLock DiskFileSystem::board_lock_state(const std::string& path) {
  HANDLE file = open_for_lock(path);
  if (file == INVALID_HANDLE_VALUE) return BoardLock::kNoLocks;
  OVERLAPPED place = lock_place();
  BoardLock state = BoardLock::kTaken;
  if (LockFileEx(file, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &place)) {
    OVERLAPPED again = lock_place();
    UnlockFileEx(file, 0, 1, 0, &again);
  } else {
    state = lock_refused(GetLastError()) ? BoardLock::kBusy : BoardLock::kNoLocks;
  }
  CloseHandle(file);
  return state;
}

void DiskFileSystem::guard_termination(const std::string& error_log, std::string_view record,
                                       const std::string& temporary) {
  if (!g_guard_lock_made) {
    InitializeCriticalSection(&g_guard_lock);
    g_guard_lock_made = true;
  }
  EnterCriticalSection(&g_guard_lock);
  if (error_log.empty()) {
    if (g_guarded) SetConsoleCtrlHandler(on_console_event, FALSE);
    g_guarded = false;
    g_temporary[0] = '\0';
  } else {
    put_text(g_error_log, sizeof g_error_log, error_log);
    g_record_size = put_text(g_record, sizeof g_record, record);
    if (temporary.size() < sizeof g_temporary) {
      put_text(g_temporary, sizeof g_temporary, temporary);
    } else {
      g_temporary[0] = '\0';
    }
    if (!g_guarded) {
      SetConsoleCtrlHandler(on_console_event, TRUE);
      g_guarded = true;
      g_guard_owner = this;
    }
  }
  LeaveCriticalSection(&g_guard_lock);
}

std::uint64_t DiskFileSystem::process_number() {
  return GetCurrentProcessId();
}

}  // namespace kestrum
