#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <map>
#include <stdexcept>

#include "support/program_run.h"

namespace kestrum::testing {
namespace {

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
    out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, '\\');
  out += '"';
  return out;
}

// The command line that starts `program` with `args`.
std::string command_line(const std::string& program, const std::vector<std::string>& args) {
  std::string command = command_line_argument(program);
  for (const std::string& arg : args) {
    command += ' ';
    command += command_line_argument(arg);
  }
  return command;
}

// kestrum.exe is built next to the test program.
std::string program_path() {
  char buffer[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  if (length == 0 || length == sizeof buffer) throw std::runtime_error("GetModuleFileName failed");
  std::filesystem::path self(std::string(buffer, length));
  return (self.parent_path() / "kestrum.exe").string();
}

// Starts kestrum.exe in `directory` with `args`, its standard output on `output` and the
// test's own standard input and error; the started thread's handle is closed.
bool start_in(const ScratchDirectory& directory, const std::vector<std::string>& args,
              HANDLE output, PROCESS_INFORMATION& child) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::string program = program_path();
  std::string command = command_line(program, args);
  std::string working_directory = directory.path().string();
  if (!CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      working_directory.c_str(), &startup, &child)) {
    return false;
  }
  CloseHandle(child.hThread);
  return true;
}

}  // namespace

ProgramResult run_program(const ScratchDirectory& directory, const std::vector<std::string>& args) {
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE read_end;
  HANDLE write_end;
  if (!CreatePipe(&read_end, &write_end, &inheritable, 0)) throw std::runtime_error("pipe failed");
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  PROCESS_INFORMATION child{};
  const bool started = start_in(directory, args, write_end, child);
  CloseHandle(write_end);
  if (!started) {
    CloseHandle(read_end);
    throw std::runtime_error("CreateProcess failed");
  }
  ProgramResult result;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    result.console.append(buffer, got);
  }
  CloseHandle(read_end);
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  // Exit statuses are small; a crash ends the process with an exception code instead.
  if (GetExitCodeProcess(child.hProcess, &code) && code <= 255) {
    result.status = static_cast<int>(code);
  }
  CloseHandle(child.hProcess);
  return result;
}
// Windows starts the program as run_program does, whatever `how` asks.
ProgramResult run_program(const ScratchDirectory& directory, const std::vector<std::string>& args,
                          const Launch&) {
  return run_program(directory, args);
}

namespace {
// The processes start_program started and end_program has not yet waited for, by their id.
std::map<long, HANDLE>& started_programs() {
  static std::map<long, HANDLE> programs;
  return programs;
}

BOOL WINAPI outlive_ctrl_c(DWORD event) {
  return event == CTRL_C_EVENT ? TRUE : FALSE;
}

// The programs start_program starts share a console of the test's own, made at the first
// start: the console's Ctrl-C then reaches them and the test, which outlives it, and no
// program outside the test. The standard handles stay those the test was given.
void use_own_console() {
  static bool made = false;
  if (made) return;
  made = true;
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  FreeConsole();
  if (AllocConsole()) SetConsoleCtrlHandler(outlive_ctrl_c, TRUE);
  SetStdHandle(STD_INPUT_HANDLE, input);
  SetStdHandle(STD_OUTPUT_HANDLE, output);
  SetStdHandle(STD_ERROR_HANDLE, error);
}
}  // namespace

long start_program(const ScratchDirectory& directory, const std::vector<std::string>& args) {
  use_own_console();
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE null = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                            OPEN_EXISTING, 0, nullptr);
  if (null == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open NUL");
  PROCESS_INFORMATION child{};
  const bool started = start_in(directory, args, null, child);
  CloseHandle(null);
  if (!started) throw std::runtime_error("CreateProcess failed");
  const long id = static_cast<long>(child.dwProcessId);
  started_programs()[id] = child.hProcess;
  return id;
}

// Windows has no signals to send: SIGINT (2) is the console's Ctrl-C, any other number only
// ends the program.
int end_program(long program, int signal) {
  const auto found = started_programs().find(program);
  if (found == started_programs().end()) return -1;
  const HANDLE process = found->second;
  started_programs().erase(found);
  bool ended = signal != 0;
  if (signal == 2) ended = GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) == 0;
  if (ended) TerminateProcess(process, 1);
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  int status = -1;
  if (!ended && GetExitCodeProcess(process, &code) && code <= 255) {
    status = static_cast<int>(code);
  }
  CloseHandle(process);
  return status;
}

}  // namespace kestrum::testing
