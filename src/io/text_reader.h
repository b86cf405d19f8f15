// DOS text-mode reads over binary I/O, the same on every operating system: CR LF becomes one
// line end, a lone CR is kept, Ctrl-Z ends the file. No other byte is ever changed.
#pragma once

#include <cstddef>
#include <memory>

#include "io/byte_stream.h"
#include "io/fixed_text.h"

namespace kestrum {

inline constexpr char kCtrlZ = '\x1a';
// A log is read a large block at a time, with few calls into the kernel.
inline constexpr std::size_t kReadBlockSize = std::size_t{256} * 1024;

// The reader's block starts on a page of its own: the kernel copies into it fastest there.
struct alignas(4096) ReadBlock {
  char bytes[kReadBlockSize];
};

// Bounded line reads in DOS text mode, buffered in large blocks. Besides read_line, the fast
// scan looks at the block itself: the unread text in it, and a skip past what it has taken
// from there (see io/line_measure.h for how a line in the block is measured).
class TextReader {
 public:
  explicit TextReader(ByteSource& source);
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Behaves like C fgets with a buffer of limit + 1 on the translated text: takes characters
  // up to and including the line end, or `limit` characters, whichever comes first, and
  // NUL-terminates them in `dest` (which holds limit + 1 bytes). Returns the number taken;
  // 0 means the file is at its end.
  std::size_t read_line(char* dest, std::size_t limit);

  // Makes at least one unread byte available, keeping the unread ones; false at the end.
  bool fill() { return next_ < end_ || refill(); }

  // The unread text of the current block: from the next byte up to the first Ctrl-Z in the
  // block or the block's end. The reader never reads these bytes again once skipped, so the
  // one who skips them may change them first.
  char* unread() { return block_ + next_; }
  std::size_t unread_size() { return text_end() - next_; }
  // Takes `count` bytes of the unread text (at most unread_size()) as read.
  void skip(std::size_t count) { next_ += count; }

  // True when the source failed with something other than its end.
  bool failed() const { return source_failed_; }

 private:
  bool refill();
  // Where the text of the current block ends: at its first Ctrl-Z, else at its end.
  std::size_t text_end() { return text_end_known_ ? text_end_ : find_text_end(); }
  std::size_t find_text_end();

  ByteSource& source_;
  std::unique_ptr<ReadBlock> storage_;
  char* block_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool source_ended_ = false;
  bool ended_ = false;  // a Ctrl-Z was read: nothing after it exists
  std::size_t text_end_ = 0;
  bool text_end_known_ = false;  // text_end_ is valid for the current block
  bool source_failed_ = false;   // a source fails only in a read
};

}  // namespace kestrum
