/*
 * Answers a run's file operations from what the disk reports, without creating, writing, renaming
 * or removing anything there. Opens and queries start from the disk's facts about the path.
 * Opening a missing file for writing records its would-be identity in `made_`, and later opens,
 * `identify` and `examine` then treat that path as an existing, empty file. The order of calls
 * therefore matters: a read of a missing path fails before the open that makes it and succeeds
 * after. Each open also leaves its error, if it has one, in `open_failure_`.
 */
#include "check/foreseen_files.h"

namespace kestrum {
namespace {

// Made files are told apart from the disk's by a device number no disk has.
constexpr std::uint64_t kMadeDevice = ~std::uint64_t{0};

class EmptySource : public ByteSource {
 public:
  std::size_t read_bytes(char*, std::size_t) override { return 0; }
  bool failed() const override { return false; }
};

class NowhereSink : public ByteSink {
 public:
  bool write_bytes(const char*, std::size_t) override { return true; }
  bool close() override { return true; }
};

}  // namespace

// Returns `made_.size()` for "not made". `facts` must come straight from the disk: those from
// `examine` already say `kFile` for a made path and would not match here.
std::size_t ForeseenFiles::made_at(const PathFacts& facts) const {
  std::size_t at = 0;
  if (facts.kind != PathFacts::Kind::kMissing || !facts.new_file) return made_.size();
  while (at < made_.size() && !(made_[at] == *facts.new_file)) ++at;
  return at;
}

bool ForeseenFiles::made(const std::string& path) {
  return made_at(disk_.examine(path)) < made_.size();
}

std::unique_ptr<ByteSource> ForeseenFiles::open_for_reading(const std::string& path) {
  open_failure_.clear();
  const PathFacts facts = disk_.examine(path);
  using Kind = PathFacts::Kind;
  switch (facts.kind) {
    case Kind::kMissing:
      // What was written to a made file went to a `NowhereSink`, so a read finds its end at once.
      if (made_at(facts) < made_.size()) return std::make_unique<EmptySource>();
      return refuse(std::errc::no_such_file_or_directory);
    case Kind::kFifo:
      // The pipe itself stays unopened, since opening one can block until a writer comes, and
      // reading would take its data.
      if (facts.readable) return std::make_unique<EmptySource>();
      return refuse(std::errc::permission_denied);
    case Kind::kFile:
    case Kind::kOther: {
      // A read changes nothing, and one that fails says why in the system's own words.
      std::unique_ptr<ByteSource> source = disk_.open_for_reading(path);
      if (source && !facts.readable) return refuse(std::errc::permission_denied);
      if (!source) {
        open_failure_ = disk_.open_failure();
        // Keeps a null result from coming back without an error.
        if (!open_failure_) open_failure_ = std::make_error_code(std::errc::permission_denied);
      }
      return source;
    }
    case Kind::kFolder:
      return refuse(std::errc::is_a_directory);
    case Kind::kSocket:
      return refuse(std::errc::no_such_device_or_address);
  }
  return nullptr;
}

std::unique_ptr<ByteSink> ForeseenFiles::open_sink(const std::string& path) {
  open_failure_.clear();
  const PathFacts facts = disk_.examine(path);
  using Kind = PathFacts::Kind;
  switch (facts.kind) {
    case Kind::kMissing:
      // Only the first open checks and records; with two files made, a third gets index 2, and
      // opening it again adds nothing. The `new_file` test must precede the `push_back` that
      // dereferences it.
      if (made_at(facts) == made_.size()) {
        if (!facts.new_file) return refuse(std::errc::no_such_file_or_directory);
        if (!facts.writable) return refuse(std::errc::permission_denied);
        made_.push_back(*facts.new_file);
      }
      return std::make_unique<NowhereSink>();
    case Kind::kFile:
      if (facts.writable) return std::make_unique<NowhereSink>();
      // An append to an existing file changes nothing until something is written, and its
      // failure is the disk's own.
      if (disk_.open_for_appending(path)) return refuse(std::errc::permission_denied);
      open_failure_ = disk_.open_failure();
      if (!open_failure_) open_failure_ = std::make_error_code(std::errc::permission_denied);
      return nullptr;
    case Kind::kOther:
    case Kind::kFifo:
      if (facts.writable) return std::make_unique<NowhereSink>();
      return refuse(std::errc::permission_denied);
    case Kind::kFolder:
      return refuse(std::errc::is_a_directory);
    case Kind::kSocket:
      return refuse(std::errc::no_such_device_or_address);
  }
  return nullptr;
}

std::unique_ptr<ByteSink> ForeseenFiles::open_for_writing(const std::string& path) {
  return open_sink(path);
}

std::unique_ptr<ByteSink> ForeseenFiles::open_for_appending(const std::string& path) {
  return open_sink(path);
}

std::unique_ptr<ByteSink> ForeseenFiles::create_new(const std::string& path) {
  const PathFacts facts = disk_.examine(path);
  // A symbolic link to nothing takes the name as well as a file does.
  if (facts.kind != PathFacts::Kind::kMissing || facts.dangling_link ||
      made_at(facts) < made_.size()) {
    open_failure_ = std::make_error_code(std::errc::file_exists);
    return nullptr;
  }
  // `open_sink` records the name, so a second `create_new` of the same path is refused as
  // existing.
  std::unique_ptr<ByteSink> sink = open_sink(path);
  open_failure_ = sink ? std::error_code() : std::make_error_code(std::errc::permission_denied);
  return sink;
}

std::optional<FileId> ForeseenFiles::identify(const std::string& path) {
  if (std::optional<FileId> id = disk_.identify(path)) return id;
  const std::size_t at = made_at(disk_.examine(path));
  if (at == made_.size()) return std::nullopt;
  // The index serves as the file number, so entries of `made_` must keep their places for an
  // identity to stay the same. Two spellings with an equal `new_file` share one identity.
  return FileId{kMadeDevice, at};
}

PathFacts ForeseenFiles::examine(const std::string& path) {
  PathFacts facts = disk_.examine(path);
  const std::size_t at = made_at(facts);
  if (at < made_.size()) {
    facts.kind = PathFacts::Kind::kFile;
    facts.readable = true;
    facts.writable = true;
    facts.id = FileId{kMadeDevice, at};
  }
  return facts;
}

bool ForeseenFiles::rename_over(const std::string&, const std::string&) {
  return false;
}

bool ForeseenFiles::remove_file(const std::string&) {
  return false;
}

}  // namespace kestrum
