// Where the run's files come from: the real disk, or memory in tests and fuzzers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "io/text_file.h"

namespace kestrum {

// Identity of an existing file: two paths name the same file when their identities match.
// On Windows `device` is the volume serial number and `inode` the file index.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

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
};

}  // namespace kestrum
