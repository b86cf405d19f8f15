// The --json file's life: written whole under a temporary name of the run's own, made fresh
// beside it, then renamed over the old file, or removed when any of it failed, so that the old
// file stays as it was.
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
  // The temporary file made, or the last name tried when none could be made; empty once the
  // file is placed or dropped.
  const std::string& temporary_path() const { return temporary_path_; }
  // Makes the temporary file in the file's folder: the file's name, the process number, a
  // count and ".tmp", created exclusively and never through a link, so that nothing planted
  // at a name the run derives is ever written. A name already taken is passed over for the
  // next; false, with the reason, when no name could be made.
  bool open();
  // Where the calls go; null when nothing is open.
  DayJson* json() { return json_ ? &*json_ : nullptr; }
  // Puts the finished JSON in place of the old file, or removes it; true when it is in place.
  // Something that is no regular file at the name by then is never replaced.
  bool place();
  // Removes the temporary file, as every failure of the run does.
  void drop();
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
