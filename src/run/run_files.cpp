/*
 * Opens a run's files one after another by the rows of kRunFiles and reads the settings partway,
 * since the bulletins and the log are named only there. `open_all` drives it: the hide files
 * first, then each remaining row through `open`, which compares the path with the row's
 * `must_not_be`, then checks its kind, and only then opens it. What each step met stays in arrays
 * indexed by role, so later steps and the caller can ask about earlier ones. Once the JSON is
 * written, `place_json` or `drop_json` ends its temporary file and renews the termination guard.
 */
#include "run/run_files.h"

namespace kestrum {
namespace {

// kTakesAnyKind is zero, so it is compared as a whole and not tested as a bit. For such rows
// `facts` may be unfilled, because `open` examines them only in the check. Kinds other than a
// missing or a plain file fail every row that restricts them.
bool kind_taken(const RunFileRow& file, const PathFacts& facts) {
  if (file.kinds == kTakesAnyKind) return true;
  switch (facts.kind) {
    case PathFacts::Kind::kMissing:
      return (file.kinds & kTakesMissing) != 0;
    case PathFacts::Kind::kFile:
      return (file.kinds & kTakesFile) != 0;
    default:
      return false;
  }
}

}  // namespace

RunOpening::RunOpening(FileSystem& files, const CommandLineFiles& line, ParameterSet& settings)
    : files_(files), line_(line), settings_(settings) {
  // A copy: the names from the hide files are added to it and the command line's own set stays as
  // it was.
  if (line.hidden_names != nullptr) hidden_names_ = *line.hidden_names;
}

// An existing `path` is compared by identity, so two spellings of one file match and a missing
// `other` never does. Only when `path` does not exist can `by_place` matter: then both must be
// missing and lead to the same new file.
bool RunOpening::same_path(const std::string& path, const std::string& other, bool by_place) {
  std::optional<FileId> target = files_.identify(path);
  if (target) return files_.identify(other) == target;
  if (!by_place) return false;
  const PathFacts here = files_.examine(path);
  if (here.kind != PathFacts::Kind::kMissing || !here.new_file) return false;
  const PathFacts there = files_.examine(other);
  return there.kind == PathFacts::Kind::kMissing && there.new_file == here.new_file;
}

bool RunOpening::same_file(const std::string& path, RunFileRole other, bool by_place) {
  switch (other) {
    case RunFileRole::kHideFile:
      if (line_.hide_files == nullptr) return false;
      for (const std::string& hide : *line_.hide_files) {
        if (same_path(path, hide, by_place)) return true;
      }
      return false;
    case RunFileRole::kTemplateFile:
      return !line_.template_file.empty() && same_path(path, line_.template_file, by_place);
    case RunFileRole::kJsonFile:
      if (line_.json_file.empty()) return false;
      // The JSON file stands under two names until it is placed. The temporary one already exists,
      // so identity is enough and `by_place` is not needed.
      return same_path(path, line_.json_file, by_place) ||
             (json_file() != nullptr && same_path(path, json_file_->temporary_path(), false));
    default:
      break;
  }
  // With every step tried, a file that could not be opened holds nothing to lose.
  if (every_step_ && !step(other).opened && step(other).reached) return false;
  // A file whose step is still to come is compared too: the text bulletin is checked against the
  // activity log, which opens last.
  return same_path(path, this->path(other), by_place);
}

// Runs once: a second call returns nothing, even if the first was refused, so the caller must act
// on the first answer. The walk stops at the first refusal, and names from earlier hide files stay
// in `hidden_names_`.
std::optional<FileFailure> RunOpening::read_hide_files() {
  if (hide_files_read_) return std::nullopt;
  hide_files_read_ = true;
  const RunFileRow& file = run_file(RunFileRole::kHideFile);
  Step& step = steps_[index(file.role)];
  if (line_.hide_files == nullptr) return std::nullopt;
  for (const std::string& path : *line_.hide_files) {
    step.reached = true;
    paths_[index(file.role)] = path;
    auto refused = [&](std::string complaint) {
      return FileFailure{&file, file.status, {}, std::move(complaint), {}, path};
    };
    // A FIFO would keep the run waiting at the open, a device or a folder is no list.
    step.before = files_.examine(path);
    // A missing file passes here although the row does not take one, so that the failed open below
    // supplies the system's reason.
    if (step.before.kind != PathFacts::Kind::kMissing && !kind_taken(file, step.before)) {
      step.refused_kind = true;
      return refused(hide_file_complaint(path, kHideFileNotAFile));
    }
    std::unique_ptr<ByteSource> source = files_.open_for_reading(path);
    if (!source) return refused(hide_file_unreadable(path, files_.open_failure()));
    step.opened = true;
    bool marked = false;
    if (std::optional<std::string> complaint =
            read_hide_names(*source, path, file.read_limit, hidden_names_, marked)) {
      return refused(std::move(*complaint));
    }
    if (marked) marked_hide_files_.push_back(path);
  }
  return std::nullopt;
}

// Does nothing without a record, as in the check, or before the error log is open, since the
// record is appended there. Must be called again whenever the temporary JSON file comes or goes;
// an empty name means there is none to remove.
void RunOpening::guard() {
  if (termination_record_.empty() || !step(RunFileRole::kErrorLog).opened) return;
  files_.guard_termination(kErrorLogFile, termination_record_,
                           json_file() != nullptr ? json_file_->temporary_path() : std::string());
}

bool RunOpening::open(const RunFileRow& file) {
  const std::size_t at = index(file.role);
  Step& step = steps_[at];
  step.reached = true;
  const std::string& path = paths_[at];
  if (every_step_ || file.kinds != kTakesAnyKind) step.before = files_.examine(path);
  // This has to come before the open, because kWrite empties an existing file. The order of
  // `must_not_be` decides which file is named when several match.
  for (std::size_t i = 0; i < file.must_not_count; ++i) {
    if (same_file(path, file.must_not_be[i], file.by_place)) {
      step.named = file.must_not_be[i];
      return false;
    }
  }
  if (!kind_taken(file, step.before)) {
    step.refused_kind = true;
    return false;
  }
  switch (file.mode) {
    case OpenMode::kAppend:
      sinks_[at] = files_.open_for_appending(path);
      step.opened = sinks_[at] != nullptr;
      break;
    case OpenMode::kWrite:
      sinks_[at] = files_.open_for_writing(path);
      step.opened = sinks_[at] != nullptr;
      break;
    case OpenMode::kRead:
      sources_[at] = files_.open_for_reading(path);
      step.opened = sources_[at] != nullptr;
      break;
    case OpenMode::kReplace:
      // The object is kept when its open fails, so that `open_all` can still ask it for the
      // temporary path and the reason.
      json_file_.emplace(files_, path);
      step.opened = json_file_->open();
      guard();
      break;
    case OpenMode::kReadWhole:
      break;  // the hide files' own walk reads them
  }
  if (step.opened && file.role == RunFileRole::kErrorLog) guard();
  // A busy board leaves `opened` true, so `open_all` tests the lock separately.
  if (step.opened && file.locks_board) step.lock = files_.lock_board(path, kBoardWait);
  return step.opened;
}

std::optional<FileFailure> RunOpening::open_all(bool every_step) {
  every_step_ = every_step;
  std::optional<FileFailure> first = read_hide_files();
  if (first && !every_step) return first;
  auto failed = [&first](const RunFileRow& file, ExitStatus status, std::string_view message,
                         std::string detail, std::string reason, std::string path) {
    // Only the first failure is kept for the return value; what later files met in the check is
    // found in their steps.
    if (!first) {
      first = FileFailure{&file,          status, message, std::move(detail), std::move(reason),
                          std::move(path)};
    }
  };
  paths_[index(RunFileRole::kErrorLog)] = kErrorLogFile;
  paths_[index(RunFileRole::kParameterFile)] = parameter_file_path(line_.parameter_argument);
  paths_[index(RunFileRole::kJsonFile)] = line_.json_file;
  for (const RunFileRow& file : kRunFiles) {
    // The hide files and the template are read before the opening.
    if (file.mode == OpenMode::kReadWhole) continue;
    if (file.role == RunFileRole::kJsonFile && line_.json_file.empty()) continue;
    const std::string& path = paths_[index(file.role)];
    if (!open(file)) {
      const bool with_path = file.role != RunFileRole::kErrorLog;
      const Step& step = this->step(file.role);
      std::string reason = step.named          ? std::string(kSameFileReason)
                           : step.refused_kind ? std::string(kNotAFileReason)
                                               : system_reason(files_.open_failure());
      // The temporary file is named when it is the one that could not be made.
      std::string failed_path = path;
      // `json_file_` is empty when the row was refused before its open, so both refusals must be
      // ruled out before it is used.
      if (file.mode == OpenMode::kReplace && !step.named && !step.refused_kind) {
        failed_path = json_file_->temporary_path();
        reason = json_file_->reason();
      }
      failed(file, file.status, file.message, with_path ? failed_path : std::string(),
             std::move(reason), failed_path);
      // Without its settings there is nothing further to try.
      if (!every_step || file.role == RunFileRole::kParameterFile) return first;
      continue;
    }
    if (step(file.role).lock == BoardLock::kBusy && !every_step) {
      // The check only says that a run holds the board: a run started now would wait for it.
      failed(file, kBoardBusy, kBoardBusyMessage, path, std::string(kBoardBusyReason), path);
      return first;
    }
    if (file.role == RunFileRole::kParameterFile) {
      parameter_reader_.emplace(*sources_[index(file.role)]);
      missing_ = read_parameter_file(*parameter_reader_, settings_, &reads_);
      if (missing_ != 0) {
        failed(file, kParameterLineMissing, kParameterLineMessage,
               "line " + std::to_string(missing_),
               std::string(kLineMissingReason) + std::to_string(missing_), path);
        if (!every_step) return first;
      }
      // Every later file is named by now, and each is asked about the others before it opens.
      for (const RunFileRow& named : kRunFiles) {
        // Rows with setting -1 keep the paths given before the loop. For the others a stored "\n"
        // on the log's line gives ACTIVITY.1, and "x\n" gives "x".
        if (named.setting < 0) continue;
        paths_[index(named.role)] =
            resolve_path(setting_text(settings_, named.setting), named.default_name);
      }
    }
  }
  return first;
}

// The reader goes first because it was built on the parameter file's source. The sinks stay open.
void RunOpening::close_sources() {
  parameter_reader_.reset();
  for (auto& source : sources_) source.reset();
}

bool RunOpening::place_json() {
  if (json_file() == nullptr) return false;
  const bool placed = json_file_->place();
  // Renewed whether or not the placing worked, so that a signal acts on the temporary file as it
  // stands now.
  guard();
  return placed;
}

void RunOpening::drop_json() {
  if (json_file() == nullptr) return;
  json_file_->drop();
  guard();
}

}  // namespace kestrum
