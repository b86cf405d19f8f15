// A file system that answers as the disk will once a run has made its files, and changes
// nothing: what `--check` walks the run's opens against.
#pragma once

#include <vector>

#include "io/file_system.h"

namespace kestrum {

class ForeseenFiles : public FileSystem {
 public:
  explicit ForeseenFiles(FileSystem& disk) : disk_(disk) {}

  // Existing files are read as they are, files a run makes are read empty, and a FIFO is
  // never opened (a run's open waits for its other end; the check's would take its bytes).
  // Writes go nowhere: an open for writing only notes the file it would make.
  std::unique_ptr<ByteSource> open_for_reading(const std::string& path) override;
  std::unique_ptr<ByteSink> open_for_writing(const std::string& path) override;
  std::unique_ptr<ByteSink> open_for_appending(const std::string& path) override;
  std::optional<FileId> identify(const std::string& path) override;
  PathFacts examine(const std::string& path) override;
  // A new file is only noted, as an open for writing is, where nothing is yet.
  std::unique_ptr<ByteSink> create_new(const std::string& path) override;
  // The check never waits for the board: it says whether a run holds it now.
  BoardLock lock_board(const std::string& path, std::chrono::milliseconds) override {
    return disk_.board_lock_state(path);
  }
  BoardLock board_lock_state(const std::string& path) override {
    return disk_.board_lock_state(path);
  }
  std::uint64_t process_number() override { return disk_.process_number(); }
  // Why the last open that gave nothing failed: the disk's own reason where its open could be
  // tried without a change (a read, an append to an existing file), else the one it would
  // give; a new file is "taken" or "not allowed", as the disk would say.
  std::error_code open_failure() const override { return open_failure_; }
  // Nothing is renamed or removed here: both only say they were not done.
  bool rename_over(const std::string& from, const std::string& to) override;
  bool remove_file(const std::string& path) override;

  // Whether a run would have made `path`'s file by now.
  bool made(const std::string& path);

 private:
  std::unique_ptr<ByteSink> open_sink(const std::string& path);
  // The index of the file made at `path`, or the count of made files when none was.
  std::size_t made_at(const PathFacts& facts) const;

  // Nothing, with `reason` as the failure.
  std::nullptr_t refuse(std::errc reason) {
    open_failure_ = std::make_error_code(reason);
    return nullptr;
  }

  FileSystem& disk_;
  std::vector<NewFilePlace> made_;
  std::error_code open_failure_;
};

}  // namespace kestrum
