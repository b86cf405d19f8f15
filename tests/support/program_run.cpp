/*
 * Starts the kestrum executable as a child process, gathers what it prints through a pipe and
 * turns its end into a status, once for Windows and once for POSIX systems. A test writes its
 * input files into a ScratchDirectory, passes that to run_program as the child's working directory
 * and then reads back what the child left there. The directory object must outlive those reads,
 * since its destructor deletes the whole tree.
 */
#include "support/program_run.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <random>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kestrum::testing {

#if defined(_WIN32)
namespace {

// There is no mkdtemp: names are tried until one is new.
std::filesystem::path make_scratch_directory() {
  std::random_device random;
  for (int tries = 0; tries < 100; ++tries) {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kestrum-run-" + std::to_string(random()));
    // A name already taken gives false and leads to another try; other errors throw out of the
    // loop.
    if (std::filesystem::create_directory(path)) return path;
  }
  throw std::runtime_error("no new scratch directory");
}

// `arg` quoted so that the C runtime's command-line parsing gives it back unchanged.
std::string command_line_argument(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special to the parser only in front of a quote, so a run of them is held
    // back until the next character is known. Before a quote the run is doubled and one more
    // escapes the quote: a\"b has one, so three are written, giving "a\\\"b". Before any other
    // character the run is copied as it is.
    out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, '\\');
  out += '"';
  return out;
}

// kestrum.exe is built next to the test program.
std::string program_path() {
  char buffer[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  if (length == 0 || length == sizeof buffer) throw std::runtime_error("GetModuleFileName failed");
  std::filesystem::path self(std::string(buffer, length));
  return (self.parent_path() / "kestrum.exe").string();
}

}  // namespace

ScratchDirectory::ScratchDirectory() : path_(make_scratch_directory()) {}
#else
ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrum-run-XXXXXX").string();
  // mkdtemp fills in the X characters in place, so pattern holds the new directory's path
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}
#endif

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::write(const std::string& name, const std::string& bytes) const {
  // The temporary stream closes at the end of this statement, so a child started next finds the
  // bytes in the file; binary mode keeps line ends as given.
  std::ofstream(path_ / name, std::ios::binary) << bytes;
}

std::string ScratchDirectory::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool ScratchDirectory::exists(const std::string& name) const {
  return std::filesystem::exists(path_ / name);
}

#if defined(_WIN32)
ProgramResult run_program(const ScratchDirectory& directory, const std::vector<std::string>& args) {
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE read_end;
  HANDLE write_end;
  if (!CreatePipe(&read_end, &write_end, &inheritable, 0)) throw std::runtime_error("pipe failed");
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = write_end;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::string program = program_path();
  std::string command = command_line_argument(program);
  for (const std::string& arg : args) {
    command += ' ';
    command += command_line_argument(arg);
  }
  std::string working_directory = directory.path().string();
  PROCESS_INFORMATION child{};
  BOOL started = CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                working_directory.c_str(), &startup, &child);
  // The parent's copy has to go before reading starts: while a write end is still open, ReadFile
  // waits for more instead of reporting the end.
  CloseHandle(write_end);
  if (!started) {
    CloseHandle(read_end);
    throw std::runtime_error("CreateProcess failed");
  }
  CloseHandle(child.hThread);
  ProgramResult result;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    result.console.append(buffer, got);
  }
  CloseHandle(read_end);
  // Waiting before the pipe is drained could hang, because a child that has filled it blocks until
  // someone reads.
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  // Exit statuses are small; a crash ends the process with an exception code instead.
  if (GetExitCodeProcess(child.hProcess, &code) && code <= 255) {
    // An access violation ends with 0xC0000005, far above 255, so status then stays -1.
    result.status = static_cast<int>(code);
  }
  CloseHandle(child.hProcess);
  return result;
}
#else
ProgramResult run_program(const ScratchDirectory& directory, const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be flushed twice. The caller sees 127 as an ordinary exit status.
    if (chdir(directory.path().c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    std::string program = KESTRUM_EXE;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  return collect_program(child, out[0]);
}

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
  // A child ended by a signal has no exit status, so the result keeps its -1.
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  return result;
}
#endif

std::tm local_today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return local;
}

}  // namespace kestrum::testing
