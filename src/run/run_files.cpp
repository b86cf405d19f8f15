/*
 * Opens the run's files in the order of kRunFiles and reports the first failure. Two paths are
 * known at the start; the rest come from the settings, so the parameter file must precede them in
 * the table. Before each open, the path is compared with the files it must not share. With
 * every_step set, later files are still tried after a failure, and each step records what
 * happened.
 */
#include "run/run_files.h"

namespace kestrum {

std::string system_reason(std::error_code error) {
  return error ? error.message() : std::string(kNoSystemReason);
}

RunOpening::RunOpening(FileSystem& files, const char* parameter_argument, ParameterSet& settings)
    : files_(files), parameter_argument_(parameter_argument), settings_(settings) {}

bool RunOpening::same_file(const std::string& path, RunFileRole other) {
  // With every step tried, a file that could not be opened holds nothing to lose.
  if (every_step_ && !step(other).opened && step(other).reached) return false;
  // Identity is compared, not spelling, so two names for one file match. A path with no identity,
  // such as a missing file, matches nothing, even if the other has none either.
  std::optional<FileId> target = files_.identify(path);
  return target && files_.identify(this->path(other)) == target;
}

bool RunOpening::open(const RunFileRow& file) {
  const std::size_t at = index(file.role);
  Step& step = steps_[at];
  step.reached = true;
  const std::string& path = paths_[at];
  // Taken before the open, because opening for writing can empty the file and would change what is
  // seen.
  if (every_step_) step.before = files_.examine(path);
  // A clash must be found before the switch below: if the log and a bulletin were one file,
  // opening it for writing would already have lost the log.
  for (std::size_t i = 0; i < file.must_not_count; ++i) {
    if (same_file(path, file.must_not_be[i])) {
      step.named = file.must_not_be[i];
      return false;
    }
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
  }
  return step.opened;
}

std::optional<FileFailure> RunOpening::open_all(bool every_step) {
  every_step_ = every_step;
  std::optional<FileFailure> first;
  auto failed = [&first](const RunFileRow& file, ExitStatus status, std::string_view message,
                         std::string detail, std::string reason) {
    // Later failures do not replace the first one, so the result names the earliest problem even
    // when every step is tried.
    if (!first) first = FileFailure{&file, status, message, std::move(detail), std::move(reason)};
  };
  paths_[index(RunFileRole::kErrorLog)] = kErrorLogFile;
  paths_[index(RunFileRole::kParameterFile)] = parameter_file_path(parameter_argument_);
  for (const RunFileRow& file : kRunFiles) {
    const std::string& path = paths_[index(file.role)];
    if (!open(file)) {
      const bool with_path = file.role != RunFileRole::kErrorLog;
      failed(file, file.status, file.message, with_path ? path : std::string(),
             step(file.role).named ? std::string(kSameFileReason)
                                   : system_reason(files_.open_failure()));
      // Without its settings there is nothing further to try.
      if (!every_step || file.role == RunFileRole::kParameterFile) return first;
      continue;
    }
    if (file.role == RunFileRole::kParameterFile) {
      parameter_reader_.emplace(*sources_[index(file.role)]);
      missing_ = read_parameter_file(*parameter_reader_, settings_, &reads_);
      if (missing_ != 0) {
        failed(file, kParameterLineMissing, kParameterLineMessage,
               "line " + std::to_string(missing_),
               std::string(kLineMissingReason) + std::to_string(missing_));
        // Otherwise the run goes on with what was read. Settings after the missing line keep the
        // caller's values; a path left empty resolves to its default name.
        if (!every_step) return first;
      }
      // Every later file is named by now, and each is asked about the others before it opens.
      for (const RunFileRow& named : kRunFiles) {
        // A negative setting marks a file that no setting names, so its path is left alone.
        if (named.setting < 0) continue;
        paths_[index(named.role)] =
            resolve_path(setting_text(settings_, named.setting), named.default_name);
      }
    }
  }
  return first;
}

void RunOpening::close_sources() {
  // The reader was built on the parameter file's source, so it goes before that source is
  // destroyed. The sinks stay open.
  parameter_reader_.reset();
  for (auto& source : sources_) source.reset();
}

}  // namespace kestrum
