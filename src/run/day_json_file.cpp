#include "run/day_json_file.h"

#include <utility>

#include "run/exit_status.h"
#include "run/run_files.h"

namespace kestrum {

DayJsonFile::DayJsonFile(FileSystem& files, std::string path)
    : files_(files),
      path_(std::move(path)),
      temporary_path_(path_ + std::string(kJsonTemporarySuffix)) {}

bool DayJsonFile::open() {
  // Renamed over at the end, the file must not be its own temporary name.
  const std::optional<FileId> placed = files_.identify(path_);
  if (placed && files_.identify(temporary_path_) == placed) {
    reason_ = kSameFileReason;
    return false;
  }
  sink_ = files_.open_for_writing(temporary_path_);
  if (!sink_) {
    reason_ = system_reason(files_.open_failure());
    return false;
  }
  json_.emplace(*sink_);
  return true;
}

bool DayJsonFile::place() {
  if (!json_) return false;
  bool placed = json_->close();
  if (!placed) {
    reason_ = system_reason(sink_->failure());
  } else if (!(placed = files_.rename_over(temporary_path_, path_))) {
    reason_ = kJsonRenameReason;
  }
  json_.reset();
  sink_.reset();
  if (!placed) files_.remove_file(temporary_path_);
  return placed;
}

}  // namespace kestrum
