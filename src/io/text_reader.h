// DOS text-mode reads over binary I/O, the same on every operating system: CR LF becomes one
// line end, a lone CR is kept, Ctrl-Z ends the file. No other byte is ever changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "io/byte_stream.h"
#include "io/cpu_features.h"
#include "io/fixed_text.h"

namespace kestrum {

struct LineMeasure;

inline constexpr char kCtrlZ = '\x1a';
// A log is read a large block at a time, with few calls into the kernel.
inline constexpr std::size_t kReadBlockSize = 256 * 1024;

// The reader's block starts on a page of its own: the kernel copies into it fastest there.
struct alignas(4096) ReadBlock {
  char bytes[kReadBlockSize];
};

// Bounded line reads in DOS text mode, buffered in large blocks.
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

  // The same read as read_line, handing out the line's visible text (up to its first NUL) in
  // `visible`: in place in the block when the line lies in it, else from `scratch` (limit + 1
  // bytes), where read_line puts it. Returns what read_line returns.
  std::size_t read_line_view(char* scratch, std::size_t limit, std::string_view& visible);

  // The same as calling read_line into `scratch` (limit + 1 bytes) until a line's visible text
  // (up to its first NUL) holds `count` copies of `c` in a row: that line and the ones before
  // it are passed, and what the last read_line returns is returned (0 at the end of the file).
  // Searches the block in place, so `scratch` holds that line only when the block could not
  // tell. `c` must not be a NUL, CR, LF or Ctrl-Z, and `count` must be 1 to `limit`.
  std::size_t pass_line_holding_run(char* scratch, std::size_t limit, char c, std::size_t count);

  // A line that holds a run, and the line after it, both seen in the current block.
  struct RunAndNextLine {
    std::string_view next_line;  // its visible text, without its line end
    std::size_t next = 0;        // where the next line starts in the block
    std::size_t after = 0;       // where the next line ends in the block
  };

  // Looks in the current block only, reading nothing, for what pass_line_holding_run and
  // one read_line after it would give: the first line from here whose visible text holds
  // `count` copies of `c` in a row, and the line after it. False when the block cannot tell
  // (a line runs on past it, a Ctrl-Z or the end of the file is reached, or the source has
  // failed); nothing is passed either way. `c` and `count` as for pass_line_holding_run.
  bool find_run_and_next_line(std::size_t limit, char c, std::size_t count, RunAndNextLine& found);
  // Passes every line up to and including the next line of what find_run_and_next_line found.
  void pass(const RunAndNextLine& found) { next_ = found.after; }
  // Passes every line up to and including the line that holds the run; the next read gives the
  // next line.
  void pass_run_line(const RunAndNextLine& found) { next_ = found.next; }

  // True when the source failed with something other than its end.
  bool failed() const { return source_failed_; }

 private:
  // Makes at least one unread byte available, keeping the unread ones; false at the end.
  bool fill() { return next_ < end_ || refill(); }
  bool refill();
  // Where the text of the current block ends: at its first Ctrl-Z, else at its end.
  std::size_t text_end();
  // How read_line would take the line that starts at `at` in the current block, before the
  // text's end; false when the block cannot tell. Measured with the chosen instruction set.
  bool line_at(std::size_t at, std::size_t limit, LineMeasure& line);
  // Whether the run of `count` bytes at `start` counts: it lies in one piece of its line,
  // which starts at `line_start` and is cut every `limit` bytes, and no NUL in that piece
  // comes before it. `piece` is where the piece starts.
  bool piece_holds_run(std::size_t line_start, std::size_t start, std::size_t limit,
                       std::size_t count, std::size_t& piece) const;
  // Within [next_, text_end()), the start of the first line that holds the run, or the
  // start of the first line that the block cannot tell about; `found` says which.
  std::size_t find_run_line(std::size_t limit, char c, std::size_t count, bool& found);
  // The start of the first piece in [next_, end) whose visible text holds the run, else `end`.
  // `line_start` becomes the start of that piece's line, or of the last line before `end`.
  std::size_t first_run_piece(std::size_t end, std::size_t limit, char c, std::size_t count,
                              std::size_t& line_start);
  // The same search from `from` with the instruction set `kSet`, with every LF before `known`
  // already looked at and `line_start` standing after the last of them (or at next_).
  template <InstructionSet kSet>
  std::size_t first_run_piece_from(std::size_t from, std::size_t known, std::size_t end,
                                   std::size_t limit, char c, std::size_t count,
                                   std::size_t& line_start);
  // The rest of find_run_and_next_line once the piece that holds the run is found.
  bool run_line_and_next_line(std::size_t piece, std::size_t end, std::size_t limit,
                              RunAndNextLine& found);
  // read_line_view for the line at next_: in place once measured, else through `scratch`.
  std::size_t view_in_place(const LineMeasure& line, std::string_view& visible);
  std::size_t view_through(char* scratch, std::size_t limit, std::string_view& visible);
  // read_line_view with AVX2.
  std::size_t read_line_view_avx2(char* scratch, std::size_t limit, std::string_view& visible);
  // Fills `found` with the line at `next`, measured as `line`.
  bool next_line_found(std::size_t next, const LineMeasure& line, RunAndNextLine& found) const;
  // The usual call of find_run_and_next_line in one go, with each set's search, compare and
  // line measure.
  template <class RunPiece, class Same, class Measure>
  bool find_run_and_next_line_with(std::size_t limit, RunAndNextLine& found, RunPiece run_piece,
                                   Same same, Measure measure);
  bool find_run_and_next_line_sse2(std::size_t limit, char c, std::size_t count,
                                   RunAndNextLine& found);
  bool find_run_and_next_line_portable(std::size_t limit, char c, std::size_t count,
                                       RunAndNextLine& found);
  // find_run_and_next_line and first_run_piece with AVX2, for a `count` of at most 64.
  bool find_run_and_next_line_avx2(std::size_t limit, char c, std::size_t count,
                                   RunAndNextLine& found);
  std::size_t first_run_piece_avx2(std::size_t end, std::size_t limit, char c, std::size_t count,
                                   std::size_t& line_start);
  std::size_t run_piece_avx2(std::size_t end, std::size_t limit, char c, std::size_t count,
                             std::size_t& line_start);
  // first_run_piece with SSE2, for a `count` of at most 64.
  std::size_t run_piece_sse2(std::size_t end, std::size_t limit, char c, std::size_t count,
                             std::size_t& line_start);
  // What run_piece_sse2 and run_piece_avx2 share: the search over the marks of 64 bytes that
  // `marks_of` gives.
  template <class MarksOf>
  std::size_t run_piece_by_marks(std::size_t end, std::size_t limit, std::size_t count,
                                 std::size_t& line_start, char c, MarksOf marks_of);

  static constexpr std::size_t kRunLineMax = 128;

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
  // The last line that find_run_and_next_line found holding a run, when it ended with an LF.
  char run_line_[kRunLineMax] = {};
  std::size_t run_line_size_ = 0;
  std::size_t run_line_limit_ = 0;
};

}  // namespace kestrum
