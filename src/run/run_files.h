// The run's five files and seven settings, described once: a run opens and reads by these
// tables, and `--check` foretells a run by walking the same ones.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "io/file_system.h"
#include "run/exit_status.h"
#include "run/parameter_file.h"

namespace kestrum {

// The five files in their open order.
enum class RunFileRole : std::uint8_t {
  kErrorLog,
  kParameterFile,
  kTextBulletin,
  kAnsiBulletin,
  kActivityLog
};
inline constexpr std::size_t kRunFileCount = 5;

enum class OpenMode : std::uint8_t {
  kAppend,  // created when missing, content never changed
  kRead,
  kWrite,  // created, or emptied when it exists
};

struct RunFileRow {
  RunFileRole role;
  std::string_view what;  // "the text bulletin"
  OpenMode mode;
  int setting;               // the setting that names it, or -1
  const char* default_name;  // the name a setting of one character or none gives
  // The files it must not be, asked right before it is opened: a bulletin never empties a
  // file the run reads or keeps, and a missing log is not found in a bulletin just made. The
  // first that matches is the one named.
  std::array<RunFileRole, 4> must_not_be;
  std::size_t must_not_count;
  ExitStatus status;         // when it cannot be opened
  std::string_view message;  // followed by the path tried, but for the error log's
};

inline constexpr RunFileRow kRunFiles[kRunFileCount] = {
    {RunFileRole::kErrorLog,
     "the error log",
     OpenMode::kAppend,
     -1,
     kErrorLogFile,
     {},
     0,
     kErrorLogFailed,
     kErrorLogMessage},
    {RunFileRole::kParameterFile,
     "the parameter file",
     OpenMode::kRead,
     -1,
     kDefaultParameterFile,
     {},
     0,
     kParameterFileNotFound,
     kParameterFileMessage},
    {RunFileRole::kTextBulletin,
     "the text bulletin",
     OpenMode::kWrite,
     kTextBulletinPath,
     kDefaultTextBulletin,
     {RunFileRole::kActivityLog, RunFileRole::kParameterFile, RunFileRole::kErrorLog},
     3,
     kTextBulletinFailed,
     kTextBulletinMessage},
    {RunFileRole::kAnsiBulletin,
     "the ANSI bulletin",
     OpenMode::kWrite,
     kAnsiBulletinPath,
     kDefaultAnsiBulletin,
     {RunFileRole::kTextBulletin, RunFileRole::kActivityLog, RunFileRole::kParameterFile,
      RunFileRole::kErrorLog},
     4,
     kAnsiBulletinFailed,
     kAnsiBulletinMessage},
    {RunFileRole::kActivityLog,
     "the activity log",
     OpenMode::kRead,
     kLogPath,
     kDefaultLogFile,
     {RunFileRole::kTextBulletin, RunFileRole::kAnsiBulletin},
     2,
     kLogFailed,
     kLogMessage},
};

inline const RunFileRow& run_file(RunFileRole role) {
  return kRunFiles[static_cast<std::size_t>(role)];
}

// What stopped the opening at one file of the table: which file, the status and message of its
// failure, and why; the parameter file fails this way too when it ends before its seventh
// setting.
struct FileFailure {
  const RunFileRow* file = nullptr;
  ExitStatus status = kComplete;
  std::string_view message;
  std::string detail;  // the path tried, "line N", or nothing for the error log
  // Why: the reason the system gave for the failed open, or why the run refused the file.
  std::string reason;
};

// The system's reason for a failure, in its own words; a text of ours when it gave none.
std::string system_reason(std::error_code error);

// The run's opens and the reading of its settings, in the table's order.
class RunOpening {
 public:
  // What one file's step met.
  struct Step {
    bool reached = false;
    bool opened = false;
    std::optional<RunFileRole> named;  // the file it was refused for being
    PathFacts before;                  // with every_step: what the path named before its open
  };

  RunOpening(FileSystem& files, const char* parameter_argument, ParameterSet& settings);

  // Opens the files in order and reads the settings; the first failure is returned. A run
  // stops there; with `every_step` (the check) the later files are tried as though it had
  // not failed, as far as the settings were read.
  std::optional<FileFailure> open_all(bool every_step);

  const std::string& path(RunFileRole role) const { return paths_[index(role)]; }
  const Step& step(RunFileRole role) const { return steps_[index(role)]; }
  // What each of the seven reads took, and the first setting missing (0 when none was).
  const ParameterReads& reads() const { return reads_; }
  int missing_line() const { return missing_; }

  ByteSink* sink(RunFileRole role) const { return sinks_[index(role)].get(); }
  ByteSource* source(RunFileRole role) const { return sources_[index(role)].get(); }
  // The parameter file as read so far, standing after the seventh setting.
  TextReader* parameter_reader() { return parameter_reader_ ? &*parameter_reader_ : nullptr; }
  // Closes the parameter file and the log.
  void close_sources();

 private:
  static std::size_t index(RunFileRole role) { return static_cast<std::size_t>(role); }
  bool open(const RunFileRow& file);
  // Whether `path` is the same existing file as the file of `other`.
  bool same_file(const std::string& path, RunFileRole other);

  FileSystem& files_;
  const char* parameter_argument_;
  ParameterSet& settings_;
  bool every_step_ = false;
  std::array<std::string, kRunFileCount> paths_;
  std::array<Step, kRunFileCount> steps_;
  std::array<std::unique_ptr<ByteSink>, kRunFileCount> sinks_;
  std::array<std::unique_ptr<ByteSource>, kRunFileCount> sources_;
  std::optional<TextReader> parameter_reader_;
  ParameterReads reads_;
  int missing_ = 0;
};

}  // namespace kestrum
