/*
 * Plays a disk out of one map from path to `File`. An open looks its path up and either returns
 * null through `refuse`, which keeps the reason for `open_failure`, or hands out a stream on the
 * entry itself: a source that views its bytes, or a `FileSink` that changes them in place. A
 * stream must therefore be gone before its entry is erased or renamed away, and a source before
 * its file is written again. Adding or erasing other entries does no harm, since a `std::map`
 * keeps its elements where they are.
 */
#include "support/memory_file_system.h"

#include <algorithm>
#include <utility>

#include "support/memory_file.h"

namespace kestrum {
namespace {

class FileSink : public ByteSink {
 public:
  // Appends are taken back whole when they do not fit, as on the real disk.
  FileSink(MemoryFileSystem::File& file, bool whole_writes)
      : file_(file), whole_writes_(whole_writes) {}

  // With a capacity of 10 and 8 bytes held, a write of 5 has room for 2: a truncating sink stores
  // those 2 and an appending one stores none, and both return false.
  bool write_bytes(const char* data, std::size_t size) override {
    // The `min` keeps the subtraction from wrapping when a test has put in more bytes than the
    // capacity: 14 bytes under a capacity of 10 leave a room of 0.
    std::size_t room = file_.capacity == std::string::npos
                           ? size
                           : file_.capacity - std::min(file_.capacity, file_.bytes.size());
    std::size_t count = std::min(size, room);
    // Later writes that fit do not clear this, so `failure` still tells of an earlier refusal.
    if (count < size) error_ = std::make_error_code(std::errc::no_space_on_device);
    if (count < size && whole_writes_) return false;
    file_.bytes.append(data, count);
    return count == size;
  }
  // The bytes stay where they were put: only the close is told that they may be lost.
  bool close() override {
    // Replaces a no-space error from an earlier write, so after a failing close only the close's
    // reason is left.
    if (file_.close_fails) error_ = std::make_error_code(std::errc::io_error);
    return !file_.close_fails;
  }
  std::error_code failure() const override { return error_; }

 private:
  // Refers to the map's own entry, so what is written shows in `files` at once, before any close.
  MemoryFileSystem::File& file_;
  bool whole_writes_;
  std::error_code error_;
};

}  // namespace

std::unique_ptr<ByteSource> MemoryFileSystem::open_for_reading(const std::string& path) {
  auto found = files.find(path);
  if (found == files.end()) return refuse(std::errc::no_such_file_or_directory);
  if (found->second.directory) return refuse(std::errc::is_a_directory);
  if (found->second.unreadable) return refuse(std::errc::permission_denied);
  const File& file = found->second;
  return std::make_unique<MemorySource>(file.bytes, kReadBlockSize, file.read_fails_at);
}

// The one way to a sink for all three opens. The reason given depends on the order of the tests: a
// folder that is also marked unwritable is refused as a folder.
std::unique_ptr<ByteSink> MemoryFileSystem::open_sink(const std::string& path, bool truncate) {
  if (path.empty()) return refuse(std::errc::no_such_file_or_directory);
  auto found = files.find(path);
  if (found != files.end() && found->second.directory) return refuse(std::errc::is_a_directory);
  if (found != files.end() && found->second.unwritable) {
    return refuse(std::errc::permission_denied);
  }
  // Only a new file needs its folder's leave; one that exists can be rewritten inside an
  // unwritable folder. It also keeps its own capacity, whatever `new_file_capacity` says by now.
  if (found == files.end()) {
    if (!folder_writable(path)) return refuse(std::errc::permission_denied);
    files[path].capacity = new_file_capacity;
  }
  File& file = files[path];
  // The old bytes go at the open, so they are lost even when nothing is written afterwards.
  if (truncate) file.bytes.clear();
  return std::make_unique<FileSink>(file, !truncate);
}

std::unique_ptr<ByteSink> MemoryFileSystem::open_for_writing(const std::string& path) {
  return open_sink(path, true);
}

std::unique_ptr<ByteSink> MemoryFileSystem::open_for_appending(const std::string& path) {
  return open_sink(path, false);
}

std::unique_ptr<ByteSink> MemoryFileSystem::create_new(const std::string& path) {
  // Folders count as existing too, so a folder's path gives `file_exists` here and not
  // `is_a_directory`.
  if (exists(path)) return refuse(std::errc::file_exists);
  return open_sink(path, true);
}

BoardLock MemoryFileSystem::lock_board(const std::string& path, std::chrono::milliseconds wait) {
  // A board that is not there gives no lock, whatever `board_lock` holds, and its wait is not
  // noted.
  if (!exists(path)) return BoardLock::kNoLocks;
  lock_waits.push_back(wait);
  return board_lock;
}

void MemoryFileSystem::guard_termination(const std::string& error_log, std::string_view,
                                         const std::string& temporary) {
  termination_guards.push_back(error_log.empty() ? "(ended)" : temporary);
}

std::optional<FileId> MemoryFileSystem::identify(const std::string& path) {
  auto found = files.find(path);
  if (found == files.end()) return std::nullopt;
  // The place in name order serves as the file's number. Of A, B and C, C has 2; once A is removed
  // it has 1, so ids taken before and after such a change must not be compared.
  auto position = static_cast<std::uint64_t>(std::distance(files.begin(), found));
  // Names sort stably while no file is added, which is all a comparison needs.
  return FileId{1, position};
}

// As the opens above decide: every path but the empty one may be created.
PathFacts MemoryFileSystem::examine(const std::string& path) {
  PathFacts facts;
  auto found = files.find(path);
  if (found == files.end()) {
    // The place's `FileId` begins with 0 and those from `identify` with 1, so a file yet to be
    // made is not taken for one that exists.
    facts.writable = !path.empty() && folder_writable(path);
    // Every spelling is a place of its own.
    if (facts.writable) facts.new_file = NewFilePlace{FileId{0, 0}, path};
    return facts;
  }
  const File& file = found->second;
  facts.kind = file.directory ? PathFacts::Kind::kFolder : PathFacts::Kind::kFile;
  facts.readable = !file.directory && !file.unreadable;
  facts.writable = !file.directory && !file.unwritable;
  facts.id = identify(path);
  return facts;
}

// Asks only the folder directly above: for "A/B/C.TXT" it looks up "A/B" and not "A". A path
// without a slash, or a folder with no entry of its own, counts as writable.
bool MemoryFileSystem::folder_writable(const std::string& path) const {
  const std::size_t cut = path.rfind('/');
  if (cut == std::string::npos) return true;
  auto folder = files.find(path.substr(0, cut));
  return folder == files.end() || !folder->second.unwritable;
}

bool MemoryFileSystem::rename_over(const std::string& from, const std::string& to) {
  auto source = files.find(from);
  if (source == files.end() || source->second.directory) return false;
  auto target = files.find(to);
  if (target != files.end() && target->second.directory) return false;
  if (!folder_writable(from) || !folder_writable(to)) return false;
  // Leaves the entry as it is, so a stream open on it stays good.
  if (from == to) return true;
  // Taken out before the erase, which destroys the entry. The whole `File` moves, so the target
  // ends up with the source's capacity and fault marks in place of its own.
  File moved = std::move(source->second);
  files.erase(source);
  files[to] = std::move(moved);
  return true;
}

bool MemoryFileSystem::remove_file(const std::string& path) {
  auto found = files.find(path);
  // The file's own `unwritable` mark does not matter here; as on POSIX, removal is up to the
  // folder.
  if (found == files.end() || found->second.directory || !folder_writable(path)) return false;
  files.erase(found);
  return true;
}

std::optional<std::string> MemoryFileSystem::name_in_other_case(const std::string& path) {
  if (exists(path)) return std::nullopt;
  // Folds ASCII letters only; other bytes must match exactly.
  auto folded = [](std::string text) {
    for (char& c : text) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
  };
  const std::size_t cut = path.rfind('/');
  const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  for (const auto& [name, file] : files) {
    // The folder part must match as spelt: for "LOGS/a.txt", "LOGS/A.TXT" is found but
    // "logs/a.txt" is not.
    if (name.size() == path.size() && name.compare(0, folder.size(), folder) == 0 &&
        folded(name) == folded(path)) {
      return name;
    }
  }
  return std::nullopt;
}

}  // namespace kestrum
