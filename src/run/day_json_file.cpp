#include "run/day_json_file.h"

#include <system_error>
#include <utility>

#include "run/exit_status.h"

namespace kestrum {
namespace {

// A name taken by something else is passed over for the next; a folder that takes no file
// fails every name alike, and is not tried for long.
constexpr int kTemporaryNamesTried = 16;

}  // namespace

DayJsonFile::DayJsonFile(FileSystem& files, std::string path)
    : files_(files), path_(std::move(path)) {}

bool DayJsonFile::open() {
  const std::string stem = path_ + "." + std::to_string(files_.process_number()) + ".";
  for (int count = 0; count < kTemporaryNamesTried; ++count) {
    temporary_path_ = stem + std::to_string(count) + std::string(kJsonTemporarySuffix);
    sink_ = files_.create_new(temporary_path_);
    if (sink_) {
      json_.emplace(*sink_);
      return true;
    }
    const std::error_code failure = files_.open_failure();
    reason_ = system_reason(failure);
    if (failure != std::errc::file_exists) break;
  }
  return false;
}

bool DayJsonFile::place() {
  if (!json_) return false;
  bool placed = json_->close();
  const PathFacts::Kind kind = files_.examine(path_).kind;
  if (!placed) {
    reason_ = system_reason(sink_->failure());
  } else if (kind != PathFacts::Kind::kMissing && kind != PathFacts::Kind::kFile) {
    // Something else took the name while the run wrote.
    reason_ = kNotAFileReason;
    placed = false;
  } else if (!(placed = files_.rename_over(temporary_path_, path_))) {
    reason_ = kJsonRenameReason;
  }
  json_.reset();
  sink_.reset();
  if (!placed) files_.remove_file(temporary_path_);
  temporary_path_.clear();
  return placed;
}

void DayJsonFile::drop() {
  if (!json_) return;
  json_.reset();
  sink_->close();
  sink_.reset();
  files_.remove_file(temporary_path_);
  temporary_path_.clear();
}

}  // namespace kestrum
