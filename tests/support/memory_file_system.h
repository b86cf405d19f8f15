// A whole disk in memory, with the faults a real one can have, for tests and fuzzers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "io/file_system.h"

namespace kestrum {

class MemoryFileSystem : public FileSystem {
 public:
  struct File {
    std::string bytes;
    bool directory = false;
    bool unreadable = false;                        // permission denied for reading
    bool unwritable = false;                        // permission denied for writing or appending
    std::size_t capacity = std::string::npos;       // room for bytes, as on a full disk
    std::size_t read_fails_at = std::string::npos;  // a bad sector at this offset
    bool close_fails = false;  // the close reports an error, as a quota or a network share can
  };

  // Paths are compared as spelt; every path is one file. A folder is a directory entry: one
  // marked unwritable takes no new file and gives up none (its files' paths begin "NAME/").
  std::map<std::string, File> files;
  // Room in each file created from now on, as on a disk that is full or nearly.
  std::size_t new_file_capacity = std::string::npos;
  // What another run, or the file system, does about the board's lock.
  BoardLock board_lock = BoardLock::kTaken;
  // The waits a run asked for the lock, and the guards it set against termination signals:
  // the temporary file each would remove (an empty guard ended it).
  std::vector<std::chrono::milliseconds> lock_waits;
  std::vector<std::string> termination_guards;

  bool exists(const std::string& path) const { return files.count(path) != 0; }
  const std::string& bytes(const std::string& path) const { return files.at(path).bytes; }

  std::unique_ptr<ByteSource> open_for_reading(const std::string& path) override;
  std::unique_ptr<ByteSink> open_for_writing(const std::string& path) override;
  std::unique_ptr<ByteSink> open_for_appending(const std::string& path) override;
  std::optional<FileId> identify(const std::string& path) override;
  PathFacts examine(const std::string& path) override;
  bool rename_over(const std::string& from, const std::string& to) override;
  bool remove_file(const std::string& path) override;
  std::unique_ptr<ByteSink> create_new(const std::string& path) override;
  BoardLock lock_board(const std::string& path, std::chrono::milliseconds wait) override;
  BoardLock board_lock_state(const std::string&) override { return board_lock; }
  void guard_termination(const std::string& error_log, std::string_view record,
                         const std::string& temporary) override;
  std::error_code open_failure() const override { return open_failure_; }
  // Names compare as spelt, as on POSIX: another spelling is another file.
  std::optional<std::string> name_in_other_case(const std::string& path) override;

 private:
  std::unique_ptr<ByteSink> open_sink(const std::string& path, bool truncate);
  // Whether the folder of `path` takes new files and lets its files go.
  bool folder_writable(const std::string& path) const;
  // Nothing, with the reason a real disk gives.
  std::nullptr_t refuse(std::errc reason) {
    open_failure_ = std::make_error_code(reason);
    return nullptr;
  }

  std::error_code open_failure_;
};

}  // namespace kestrum
