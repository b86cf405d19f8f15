/*
 * Loads the file given with --template and compiles it into the caller's template, returning
 * nothing on success or else one line of complaint. The path is examined before it is opened, the
 * bytes are gathered up to a bound, and only a read without failure reaches the compiler.
 */
#include "run/template_file.h"

#include <memory>

#include "run/exit_status.h"
#include "run/run_files.h"

namespace kestrum {
namespace {

std::string complaint_of(const std::string& path, std::string_view why) {
  std::string line = "kestrum: --template ";
  line += path;
  line += why;
  return line;
}

}  // namespace

std::optional<std::string> read_template_file(FileSystem& files, const std::string& path,
                                              BulletinTemplate& compiled) {
  const PathFacts facts = files.examine(path);
  // A missing path passes here and is reported as unreadable when the open below fails.
  if (facts.kind != PathFacts::Kind::kFile && facts.kind != PathFacts::Kind::kMissing) {
    return complaint_of(path, kTemplateNotAFile);
  }
  std::unique_ptr<ByteSource> source = files.open_for_reading(path);
  if (!source) return complaint_of(path, kTemplateUnreadable);
  // One byte past the row's bound tells a template that is too long from one just long enough.
  std::string bytes(run_file(RunFileRole::kTemplateFile).read_limit + 1, '\0');
  std::size_t size = 0;
  while (size < bytes.size()) {
    const std::size_t got = source->read_bytes(bytes.data() + size, bytes.size() - size);
    if (got == 0) break;
    size += got;
  }
  // A read that gives nothing can mean the end or a failure; without this test a template cut
  // short would be compiled as if whole.
  if (source->failed()) return complaint_of(path, kTemplateUnreadable);
  const std::optional<TemplateFault> fault = compiled.compile(std::string_view(bytes.data(), size));
  if (!fault) return std::nullopt;
  std::string where =
      ": line " + std::to_string(fault->line) + ", column " + std::to_string(fault->column) + ": ";
  return complaint_of(path, where + fault->what);
}

}  // namespace kestrum
