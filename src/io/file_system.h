// Where the run's files come from: the real disk, or memory in tests and fuzzers.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "io/account_access.h"
#include "io/byte_stream.h"

namespace kestrum {

// Identity of an existing file: two paths name the same file when their identities match.
// On Windows `device` is the volume serial number and `inode` the file index.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

// Where a missing path's file would be made: its folder and its name there, as this system
// compares names (on Windows without case, and without trailing blanks and dots). Two missing
// paths with one place name one file once it is made.
struct NewFilePlace {
  FileId folder;
  std::string name;
  friend bool operator==(const NewFilePlace&, const NewFilePlace&) = default;
};

// What a path names, found without opening anything for writing, so that nothing changes.
// Symbolic links are followed as an open follows them.
struct PathFacts {
  // kOther is a device; opening a FIFO waits for its other end, a socket cannot be opened.
  enum class Kind { kMissing, kFile, kFolder, kOther, kFifo, kSocket };
  Kind kind = Kind::kMissing;
  bool readable = false;  // open_for_reading would give the file
  // open_for_writing and open_for_appending would succeed: a file that may be written, or a
  // missing one whose folder exists and takes new files.
  bool writable = false;
  std::optional<FileId> id;  // for existing files and folders
  // For a missing path whose folder exists: where creating it makes the file, at the end of
  // any symbolic links.
  std::optional<NewFilePlace> new_file;
  bool dangling_link = false;  // a symbolic link to a path that does not exist
};

// The folder that a new file at `path` would be created in, as this system spells paths:
// "." for a bare name.
std::string folder_of(const std::string& path);

// What a run finds when it asks for its board to itself: the lock on the error log that keeps
// two runs of one board from writing the same files at once.
enum class BoardLock : std::uint8_t {
  kTaken,    // this run holds the board (asked without taking it: no run holds it now)
  kBusy,     // another run holds it, and held it for the whole wait
  kNoLocks,  // the file system there gives no locks (some network shares): nothing is kept apart
};

// True where the system looks a name up without its trailing blanks and dots, as Windows does.
bool system_drops_trailing_blanks();

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Each gives nothing when the file cannot be opened; a directory is never opened.
  virtual std::unique_ptr<ByteSource> open_for_reading(const std::string& path) = 0;
  // Creates the file, or empties it when it exists.
  virtual std::unique_ptr<ByteSink> open_for_writing(const std::string& path) = 0;
  // Creates the file when it is missing; existing content is never changed.
  virtual std::unique_ptr<ByteSink> open_for_appending(const std::string& path) = 0;
  // The identity of the file that `path` names, nothing when it names none.
  virtual std::optional<FileId> identify(const std::string& path) = 0;
  // What `path` names and what could be done with it, as far as the system tells in advance.
  virtual PathFacts examine(const std::string& path) = 0;
  // Puts the file at `from` in the place of `to` in one step, replacing the file there, so a
  // reader of `to` finds the old file or the new one and never a part. False when it could not
  // be done; both paths are then as they were.
  virtual bool rename_over(const std::string& from, const std::string& to) = 0;
  // Removes the file at `path` (never a folder); false when it could not.
  virtual bool remove_file(const std::string& path) = 0;
  // Makes a new file at `path`, never through a symbolic link nor over anything already there:
  // nothing when the name is taken, whatever takes it.
  virtual std::unique_ptr<ByteSink> create_new(const std::string& path) = 0;
  // Takes an exclusive lock on the existing file at `path` (the error log) for as long as this
  // object lives, waiting up to `wait` while another run holds it. Readers of the file are
  // never blocked by it.
  virtual BoardLock lock_board(const std::string& /*path*/, std::chrono::milliseconds /*wait*/) {
    return BoardLock::kTaken;
  }
  // Whether a run holds the lock on `path` now, asked without waiting and without keeping it.
  virtual BoardLock board_lock_state(const std::string& /*path*/) { return BoardLock::kTaken; }
  // From now on a termination signal (TERM, INT, HUP) removes the file at `temporary` (unless
  // it is empty), appends `record`, the signal's name and a line end to `error_log`, and ends
  // the process with 128 plus the signal's number. An empty `error_log` puts the signals back
  // as they were. A file system that is not the real disk has no signals to take.
  virtual void guard_termination(const std::string& /*error_log*/, std::string_view /*record*/,
                                 const std::string& /*temporary*/) {}
  // A number no other running process has, for names unique to a run.
  virtual std::uint64_t process_number() { return 1; }
  // Why the last open that gave nothing failed, as the system said; empty when it said nothing.
  virtual std::error_code open_failure() const { return {}; }

  // What only the check asks. The folder the process runs in, whole; empty when unknown.
  virtual std::string current_folder() { return {}; }
  // The name in the missing `path`'s folder that differs from its own only in letter case.
  virtual std::optional<std::string> name_in_other_case(const std::string&) { return std::nullopt; }
  // When this process is the superuser, whose own access tells nothing of a scheduled run's:
  // the owner of `path`. Nothing otherwise.
  virtual std::optional<Account> owner_for_superuser(const std::string&) { return std::nullopt; }
  // What `account` may do with `path`, by owners and mode bits.
  virtual AccessVerdict access_of(const Account&, const std::string&, Access) { return {}; }
};

}  // namespace kestrum
