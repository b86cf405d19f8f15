// The --json file's life: written whole under a temporary name, then renamed over the old file,
// or removed when any of it failed, so that the old file stays as it was.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "io/byte_stream.h"
#include "io/file_system.h"
#include "render/day_json.h"

namespace kestrum {

class DayJsonFile {
 public:
  DayJsonFile(FileSystem& files, std::string path);
  DayJsonFile(const DayJsonFile&) = delete;
  DayJsonFile& operator=(const DayJsonFile&) = delete;

  const std::string& path() const { return path_; }
  const std::string& temporary_path() const { return temporary_path_; }
  // Opens the temporary twin, unless it is the file itself; false, with the reason, when
  // nothing was opened.
  bool open();
  // Opens nothing: the file is refused for `reason`.
  void refuse(std::string_view reason) { reason_ = reason; }
  // Where the calls go; null when nothing is open.
  DayJson* json() { return json_ ? &*json_ : nullptr; }
  // Puts the finished JSON in place of the old file, or removes it; true when it is in place.
  bool place();
  // Why the file is not in place.
  const std::string& reason() const { return reason_; }

 private:
  FileSystem& files_;
  std::string path_;
  std::string temporary_path_;
  std::unique_ptr<ByteSink> sink_;
  std::optional<DayJson> json_;
  std::string reason_;
};

}  // namespace kestrum
