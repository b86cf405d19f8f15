/*
 * Reads a list of names to hide, one to a line, into a HiddenNames, and words the complaints for
 * names and files that are refused. read_hide_file opens the file and hands it to read_hide_names,
 * which loads it whole before it looks at a line. An empty optional means success; otherwise it
 * holds the complaint to show. The first refused name ends the reading, and names added before it
 * stay in the list.
 */
#include "run/hide_file.h"

#include <memory>

#include "io/text_reader.h"
#include "run/exit_status.h"

namespace kestrum {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Adds no punctuation between the two, so the reason must bring its own ": ".
std::string complaint_of(std::string_view origin, std::string_view why) {
  std::string line = "kestrum: ";
  line += origin;
  line += why;
  line += "; see 'kestrum --help'";
  return line;
}

std::string_view refusal_text(HiddenNames::Refusal refusal) {
  switch (refusal) {
    case HiddenNames::Refusal::kEmpty:
      return kHiddenNameEmpty;
    case HiddenNames::Refusal::kTooLong:
      return kHiddenNameTooLong;
    case HiddenNames::Refusal::kControlByte:
      return kHiddenNameControlByte;
    case HiddenNames::Refusal::kFull:
      return kHiddenNamesFull;
    case HiddenNames::Refusal::kNone:
      break;
  }
  return {};
}

}  // namespace

std::string hidden_name_complaint(HiddenNames::Refusal refusal, std::string_view origin) {
  return complaint_of(origin, refusal_text(refusal));
}

std::string hide_file_complaint(std::string_view path, std::string_view why) {
  return complaint_of("--hide-file " + std::string(path), why);
}

std::string hide_file_unreadable(std::string_view path, std::error_code error) {
  std::string why(kHideFileUnreadable);
  why += ": ";
  why += error ? error.message() : std::string(kNoSystemReason);
  return hide_file_complaint(path, why);
}

std::optional<std::string> read_hide_file(FileSystem& files, const std::string& path,
                                          HiddenNames& names) {
  std::unique_ptr<ByteSource> source = files.open_for_reading(path);
  if (!source) return hide_file_unreadable(path, files.open_failure());
  bool marked = false;
  return read_hide_names(*source, path, kHideFileLimit, names, marked);
}

std::optional<std::string> read_hide_names(ByteSource& source, const std::string& path,
                                           std::size_t limit, HiddenNames& names, bool& marked) {
  const std::string origin = "--hide-file " + path;
  // One byte past the limit tells a file that is too long from one that is just long enough.
  std::string bytes(limit + 1, '\0');
  std::size_t size = 0;
  // A source may give fewer bytes than asked for. Zero ends the loop for the end of the file and
  // for a failure alike, so failed() is asked afterwards.
  while (size < bytes.size()) {
    const std::size_t got = source.read_bytes(bytes.data() + size, bytes.size() - size);
    if (got == 0) break;
    size += got;
  }
  if (source.failed()) return hide_file_unreadable(path, source.failure());
  if (size > limit) return complaint_of(origin, kHideFileTooLong);
  std::string_view text(bytes.data(), size);
  // Text ends at the first kCtrlZ, or runs to the end when there is none. The size was checked
  // before this cut, so bytes after the mark count towards the limit.
  text = text.substr(0, text.find(kCtrlZ));
  marked = text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark;
  if (marked) text.remove_prefix(kUtf8ByteOrderMark.size());

  std::size_t line_number = 0;
  while (!text.empty()) {
    // Counted before blank lines and "#" lines are skipped, so the number in a complaint is the
    // line's place in the file.
    ++line_number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos || line[first] == '#') continue;
    const HiddenNames::Refusal refusal = names.add(line);
    if (refusal != HiddenNames::Refusal::kNone) {
      return hidden_name_complaint(refusal, origin + " line " + std::to_string(line_number));
    }
  }
  return std::nullopt;
}

}  // namespace kestrum
