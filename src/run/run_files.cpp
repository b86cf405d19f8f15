#include "run/run_files.h"

namespace kestrum {
namespace {

// A name taken by something else is passed over for the next; a folder that takes no file
// fails every name alike, and is not tried for long.
constexpr int kTemporaryNamesTried = 16;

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

std::string system_reason(std::error_code error) {
  return error ? error.message() : std::string(kNoSystemReason);
}

RunOpening::RunOpening(FileSystem& files, const CommandLineFiles& line, ParameterSet& settings)
    : files_(files), line_(line), settings_(settings) {
  if (line.hidden_names != nullptr) hidden_names_ = *line.hidden_names;
}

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
    case RunFileRole::kJsonFile:
      if (line_.json_file.empty()) return false;
      return same_path(path, line_.json_file, by_place) ||
             (!json_temporary_.empty() && same_path(path, json_temporary_, false));
    default:
      break;
  }
  // With every step tried, a file that could not be opened holds nothing to lose.
  if (every_step_ && !step(other).opened && step(other).reached) return false;
  return same_path(path, this->path(other), by_place);
}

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
    if (step.before.kind != PathFacts::Kind::kMissing && !kind_taken(file, step.before)) {
      step.refused_kind = true;
      return refused(hide_file_complaint(path, kHideFileNotAFile));
    }
    std::unique_ptr<ByteSource> source = files_.open_for_reading(path);
    if (!source) return refused(hide_file_complaint(path, kHideFileUnreadable));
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

void RunOpening::guard() {
  if (termination_record_.empty() || !step(RunFileRole::kErrorLog).opened) return;
  files_.guard_termination(kErrorLogFile, termination_record_,
                           sink(RunFileRole::kJsonFile) ? json_temporary_ : std::string());
}

bool RunOpening::make_json_temporary() {
  const std::string& path = paths_[index(RunFileRole::kJsonFile)];
  const std::string stem = path + "." + std::to_string(files_.process_number()) + ".";
  for (int count = 0; count < kTemporaryNamesTried; ++count) {
    const std::string name = stem + std::to_string(count) + std::string(kJsonTemporarySuffix);
    sinks_[index(RunFileRole::kJsonFile)] = files_.create_new(name);
    if (sinks_[index(RunFileRole::kJsonFile)]) {
      json_temporary_ = name;
      guard();
      return true;
    }
    json_failure_ = files_.open_failure();
    // The failed name is the one the message gives.
    json_temporary_ = name;
    if (json_failure_ != std::errc::file_exists) break;
  }
  return false;
}

bool RunOpening::open(const RunFileRow& file) {
  const std::size_t at = index(file.role);
  Step& step = steps_[at];
  step.reached = true;
  const std::string& path = paths_[at];
  if (every_step_ || file.kinds != kTakesAnyKind) step.before = files_.examine(path);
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
      step.opened = make_json_temporary();
      break;
    case OpenMode::kReadWhole:
      break;  // the hide files' own walk reads them
  }
  if (step.opened && file.role == RunFileRole::kErrorLog) guard();
  if (step.opened && file.locks_board) step.lock = files_.lock_board(path, kBoardWait);
  return step.opened;
}

std::optional<FileFailure> RunOpening::open_all(bool every_step) {
  every_step_ = every_step;
  std::optional<FileFailure> first = read_hide_files();
  if (first && !every_step) return first;
  auto failed = [&first](const RunFileRow& file, ExitStatus status, std::string_view message,
                         std::string detail, std::string reason, std::string path) {
    if (!first) {
      first = FileFailure{&file,          status, message, std::move(detail), std::move(reason),
                          std::move(path)};
    }
  };
  paths_[index(RunFileRole::kErrorLog)] = kErrorLogFile;
  paths_[index(RunFileRole::kParameterFile)] = parameter_file_path(line_.parameter_argument);
  paths_[index(RunFileRole::kJsonFile)] = line_.json_file;
  for (const RunFileRow& file : kRunFiles) {
    if (file.role == RunFileRole::kHideFile) continue;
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
      if (file.mode == OpenMode::kReplace && !step.named && !step.refused_kind) {
        failed_path = json_temporary_;
        reason = system_reason(json_failure_);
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
        if (named.setting < 0) continue;
        paths_[index(named.role)] =
            resolve_path(setting_text(settings_, named.setting), named.default_name);
      }
    }
  }
  return first;
}

void RunOpening::close_sources() {
  parameter_reader_.reset();
  for (auto& source : sources_) source.reset();
}

bool RunOpening::place_json(bool written, std::string& reason) {
  ByteSink* sink = sinks_[index(RunFileRole::kJsonFile)].get();
  if (sink == nullptr) return false;
  bool placed = written && sink->close();
  const std::string& path = paths_[index(RunFileRole::kJsonFile)];
  if (!placed) {
    reason = system_reason(sink->failure());
  } else if (!kind_taken(run_file(RunFileRole::kJsonFile), files_.examine(path))) {
    // Something else took the name while the run wrote: it is never replaced.
    reason = kNotAFileReason;
    placed = false;
  } else if (!(placed = files_.rename_over(json_temporary_, path))) {
    reason = kJsonRenameReason;
  }
  sinks_[index(RunFileRole::kJsonFile)].reset();
  if (!placed) files_.remove_file(json_temporary_);
  json_temporary_.clear();
  guard();
  return placed;
}

void RunOpening::drop_json() {
  std::unique_ptr<ByteSink>& sink = sinks_[index(RunFileRole::kJsonFile)];
  if (!sink) return;
  sink->close();
  sink.reset();
  files_.remove_file(json_temporary_);
  json_temporary_.clear();
  guard();
}

}  // namespace kestrum
