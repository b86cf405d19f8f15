// The run's five files and seven settings, described once: a run opens and reads by these
// tables, and `--check` foretells a run by walking the same ones.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/file_system.h"
#include "render/bulletin_template.h"
#include "run/day_json_file.h"
#include "run/exit_status.h"
#include "run/hide_file.h"
#include "run/parameter_file.h"
#include "run/run_options.h"
#include "scan/hidden_names.h"

namespace kestrum {

// The run's files in their open order: the hide files and the template first, read whole
// before any other file is touched, then the five of the parameter file's run with the --json
// file among them, made fresh before the first bulletin is emptied.
enum class RunFileRole : std::uint8_t {
  kHideFile,
  kTemplateFile,
  kErrorLog,
  kParameterFile,
  kJsonFile,
  kTextBulletin,
  kAnsiBulletin,
  kActivityLog
};
inline constexpr std::size_t kRunFileCount = 8;

enum class OpenMode : std::uint8_t {
  kAppend,  // created when missing, content never changed
  kRead,
  kWrite,      // created, or emptied when it exists
  kReadWhole,  // read to its end at once, up to the row's bound, and closed
  // Written whole under a name of the run's own, made fresh beside it, then put in its place.
  kReplace,
};

// The kinds of file a row takes, as `examine` tells them before the open; the others are
// refused without being opened, so that no FIFO makes the run wait and no device is replaced.
enum KindsTaken : std::uint8_t {
  kTakesAnyKind = 0,  // the open alone decides
  kTakesMissing = 1,
  kTakesFile = 2,
};

// How long a run waits for another run of its board to end before it gives up.
inline constexpr std::chrono::seconds kBoardWait{60};

struct RunFileRow {
  RunFileRole role;
  std::string_view what;  // "the text bulletin"
  OpenMode mode;
  int setting;               // the setting that names it, or -1
  const char* default_name;  // the name a setting of one character or none gives
  // The files it must not be, asked right before it is opened: a bulletin never empties a
  // file the run reads or keeps, and a missing log is not found in a bulletin just made. The
  // first that matches is the one named.
  std::array<RunFileRole, 7> must_not_be;
  std::size_t must_not_count;
  ExitStatus status;         // when it cannot be opened
  std::string_view message;  // followed by the path tried, but for the error log's
  std::uint8_t kinds = kTakesAnyKind;
  // Missing names count as one file when they would be made in one place: a file that is put
  // in place at the end must not land on a name that a later open makes.
  bool by_place = false;
  std::size_t read_limit = 0;  // with kReadWhole: the most it reads
  bool locks_board = false;    // the run takes the board's lock on it once it is open
};

inline constexpr RunFileRow kRunFiles[kRunFileCount] = {
    {RunFileRole::kHideFile,
     "the hide file",
     OpenMode::kReadWhole,
     -1,
     nullptr,
     {},
     0,
     kBadCommandLine,
     {},  // each refusal says its own
     kTakesFile,
     false,
     kHideFileLimit},
    // Read and compiled by the run before its opening (run/template_file.h); a row so that no
    // later file of the run is it.
    {RunFileRole::kTemplateFile,
     "the template",
     OpenMode::kReadWhole,
     -1,
     nullptr,
     {},
     0,
     kBadCommandLine,
     {},
     kTakesFile,
     false,
     kTemplateLimit},
    {RunFileRole::kErrorLog,
     "the error log",
     OpenMode::kAppend,
     -1,
     kErrorLogFile,
     {RunFileRole::kHideFile, RunFileRole::kTemplateFile},
     2,
     kErrorLogFailed,
     kErrorLogMessage,
     kTakesAnyKind,
     false,
     0,
     true},
    {RunFileRole::kParameterFile,
     "the parameter file",
     OpenMode::kRead,
     -1,
     kDefaultParameterFile,
     {},
     0,
     kParameterFileNotFound,
     kParameterFileMessage},
    {RunFileRole::kJsonFile,
     "the JSON file",
     OpenMode::kReplace,
     -1,
     nullptr,
     {RunFileRole::kErrorLog, RunFileRole::kParameterFile, RunFileRole::kHideFile,
      RunFileRole::kActivityLog, RunFileRole::kTextBulletin, RunFileRole::kAnsiBulletin,
      RunFileRole::kTemplateFile},
     7,
     kJsonFailed,
     kJsonWriteMessage,
     kTakesMissing | kTakesFile,
     true},
    {RunFileRole::kTextBulletin,
     "the text bulletin",
     OpenMode::kWrite,
     kTextBulletinPath,
     kDefaultTextBulletin,
     {RunFileRole::kActivityLog, RunFileRole::kParameterFile, RunFileRole::kErrorLog,
      RunFileRole::kHideFile, RunFileRole::kJsonFile, RunFileRole::kTemplateFile},
     6,
     kTextBulletinFailed,
     kTextBulletinMessage},
    {RunFileRole::kAnsiBulletin,
     "the ANSI bulletin",
     OpenMode::kWrite,
     kAnsiBulletinPath,
     kDefaultAnsiBulletin,
     {RunFileRole::kTextBulletin, RunFileRole::kActivityLog, RunFileRole::kParameterFile,
      RunFileRole::kErrorLog, RunFileRole::kHideFile, RunFileRole::kJsonFile,
      RunFileRole::kTemplateFile},
     7,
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

// Why a file of the run stopped it.
struct FileFailure {
  const RunFileRow* file = nullptr;
  ExitStatus status = kComplete;
  std::string_view message;
  std::string detail;  // the path tried, "line N", or nothing for the error log
  // Why: the reason the system gave for the failed open, or why the run refused the file.
  std::string reason;
  std::string path;  // the file that failed: the temporary one when the JSON's could not be made
};

// What the command line adds to the parameter file's run: its files, and the names it hides.
struct CommandLineFiles {
  const char* parameter_argument = nullptr;
  const std::vector<std::string>* hide_files = nullptr;
  std::string json_file;                      // empty for none
  const HiddenNames* hidden_names = nullptr;  // those of --hide
  std::string template_file;                  // empty for none
};

// The files of the command line, as the run takes them.
inline CommandLineFiles command_line_files(const RunOptions& options) {
  CommandLineFiles line;
  line.parameter_argument = options.parameter_file;
  line.hide_files = &options.hide_files;
  line.json_file = options.json_file;
  line.hidden_names = &options.hidden_names;
  line.template_file = options.template_file;
  return line;
}

// The run's opens and the reading of its settings, in the table's order.
class RunOpening {
 public:
  // What one file's step met.
  struct Step {
    bool reached = false;
    bool opened = false;
    std::optional<RunFileRole> named;    // the file it was refused for being
    PathFacts before;                    // with every_step: what the path named before its open
    bool refused_kind = false;           // refused for what `before` is, unopened
    BoardLock lock = BoardLock::kTaken;  // for the row that locks the board
  };

  RunOpening(FileSystem& files, const CommandLineFiles& line, ParameterSet& settings);

  // A run's record for a termination signal (the date line and the message, the signal's name
  // to follow): from the error log's open on, such a signal removes the temporary JSON file
  // and appends the record. The check sets none and takes no signal.
  void guard_termination(std::string record) { termination_record_ = std::move(record); }

  // Reads the hide files, the first rows, before any other file is touched; the first refusal
  // is returned, with its one line as the message. open_all reads them when this was not done.
  std::optional<FileFailure> read_hide_files();

  // Opens the files in order and reads the settings; the first failure is returned. A run
  // stops there; with `every_step` (the check) the later files are tried as though it had
  // not failed, as far as the settings were read.
  std::optional<FileFailure> open_all(bool every_step);

  const std::string& path(RunFileRole role) const { return paths_[index(role)]; }
  const Step& step(RunFileRole role) const { return steps_[index(role)]; }
  // The names to hide, those of --hide and then those of each hide file.
  const HiddenNames& hidden_names() const { return hidden_names_; }
  // The hide files that began with a UTF-8 byte order mark, which was skipped.
  const std::vector<std::string>& marked_hide_files() const { return marked_hide_files_; }
  // The --json file, once its step made its temporary file; null before and without one.
  DayJsonFile* json_file() { return json_file_ && json_file_->json() ? &*json_file_ : nullptr; }
  // What each of the seven reads took, and the first setting missing (0 when none was).
  const ParameterReads& reads() const { return reads_; }
  int missing_line() const { return missing_; }

  ByteSink* sink(RunFileRole role) const { return sinks_[index(role)].get(); }
  ByteSource* source(RunFileRole role) const { return sources_[index(role)].get(); }
  // The parameter file as read so far, standing after the seventh setting.
  TextReader* parameter_reader() { return parameter_reader_ ? &*parameter_reader_ : nullptr; }
  // Closes the parameter file and the log.
  void close_sources();
  // Puts the finished JSON file in the place of the old one; true when it is there, else the
  // file's reason says why.
  bool place_json();
  // Removes the JSON's temporary file, as every failure does.
  void drop_json();

 private:
  static std::size_t index(RunFileRole role) { return static_cast<std::size_t>(role); }
  bool open(const RunFileRow& file);
  // Whether `path` is the same existing file as a file of `other`; by place, also a missing
  // one that would be made where one of them would be.
  bool same_file(const std::string& path, RunFileRole other, bool by_place);
  bool same_path(const std::string& path, const std::string& other, bool by_place);

  FileSystem& files_;
  CommandLineFiles line_;
  ParameterSet& settings_;
  bool every_step_ = false;
  bool hide_files_read_ = false;
  std::array<std::string, kRunFileCount> paths_;
  std::array<Step, kRunFileCount> steps_;
  std::array<std::unique_ptr<ByteSink>, kRunFileCount> sinks_;
  std::array<std::unique_ptr<ByteSource>, kRunFileCount> sources_;
  std::optional<TextReader> parameter_reader_;
  ParameterReads reads_;
  int missing_ = 0;
  HiddenNames hidden_names_;
  std::vector<std::string> marked_hide_files_;
  std::optional<DayJsonFile> json_file_;
  std::string termination_record_;
  // Sets the guard with the temporary file as it stands now.
  void guard();
};

}  // namespace kestrum
