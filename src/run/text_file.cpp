#include "run/text_file.h"

#include <algorithm>
#include <cstring>

namespace kestrum {

TextReader::TextReader(ByteSource& source)
    : source_(source), block_(std::make_unique<char[]>(kTextBlockSize)) {}

bool TextReader::fill() {
  if (next_ < end_) return true;
  if (ended_ || source_ended_) return false;
  next_ = 0;
  text_end_known_ = false;
  end_ = source_.exchange_block(block_, kTextBlockSize);
  source_failed_ = source_.failed();
  if (end_ == 0) {
    source_ended_ = true;
    return false;
  }
  return true;
}

std::size_t TextReader::read_line(char* dest, std::size_t limit) {
  std::size_t taken = 0;
  while (taken < limit && fill()) {
    char c = block_[next_];
    if (c == kCtrlZ) {
      ended_ = true;
      next_ = end_ = 0;
      break;
    }
    ++next_;
    if (c == '\r') {
      // A CR is a line end only together with the LF after it; look ahead, across blocks.
      if (next_ == end_) {
        if (!fill()) {
          dest[taken++] = c;
          break;
        }
      }
      if (block_[next_] == '\n') {
        ++next_;
        c = '\n';
      }
    }
    dest[taken++] = c;
    if (c == '\n') break;
  }
  dest[taken] = '\0';
  return taken;
}

std::size_t TextReader::text_end() {
  if (!text_end_known_) {
    const char* block = block_.get();
    const void* stop = std::memchr(block + next_, kCtrlZ, end_ - next_);
    text_end_ = stop ? static_cast<std::size_t>(static_cast<const char*>(stop) - block) : end_;
    text_end_known_ = true;
  }
  return text_end_;
}

std::size_t TextReader::read_line_fast(char* dest, std::size_t limit) {
  if (limit == 0 || !fill()) return read_line(dest, limit);
  const char* start = block_.get() + next_;
  const std::size_t available = text_end() - next_;
  // One character more than the limit shows whether a CR at the limit pairs with an LF.
  const std::size_t window = std::min(available, limit + 1);
  const char* lf = static_cast<const char*>(std::memchr(start, '\n', window));
  std::size_t taken = limit;
  std::size_t consumed = limit;
  if (lf != nullptr) {
    // Before the first LF every CR is a lone one and stays; a CR right before it goes.
    const auto length = static_cast<std::size_t>(lf - start);
    const std::size_t body = length > 0 && start[length - 1] == '\r' ? length - 1 : length;
    if (body < limit) {
      taken = body + 1;
      consumed = length + 1;
    }
  } else if (available <= limit) {
    return read_line(dest, limit);  // the line runs on past the block or stops at a Ctrl-Z
  }
  std::memcpy(dest, start, taken);
  if (taken != consumed) dest[taken - 1] = '\n';
  dest[taken] = '\0';
  next_ += consumed;
  return taken;
}

std::size_t TextReader::find_run_line(std::size_t limit, char c, std::size_t count, bool& found) {
  const char* block = block_.get();
  const std::size_t begin = next_;
  const std::size_t end = text_end();
  // line_start: just after the last LF in [begin, known), or begin. Up to the next LF every
  // byte is one character, so a line's pieces start every `limit` bytes from line_start.
  std::size_t line_start = begin;
  std::size_t known = begin;
  auto advance_line_start = [&](std::size_t to) {
    for (std::size_t k = to; k > known; --k) {
      if (block[k - 1] == '\n') {
        line_start = k;
        break;
      }
    }
    known = to;
  };

  std::size_t i = begin;  // no run starts in [begin, i)
  while (end - i >= count) {
    // memchr finds the next `c` that could start a run; the run is measured from there.
    const void* hit = std::memchr(block + i, c, end - i - count + 1);
    if (hit == nullptr) break;
    const auto start = static_cast<std::size_t>(static_cast<const char*>(hit) - block);
    std::size_t j = start + 1;
    while (j < start + count && block[j] == c) ++j;
    if (j < start + count) {
      i = j + 1;  // every run that starts up to j would hold the other byte at j
      continue;
    }
    // The run counts when it lies in one piece and no NUL hides it.
    advance_line_start(start);
    const std::size_t piece = line_start + (start - line_start) / limit * limit;
    if (start + count <= piece + limit &&
        std::memchr(block + piece, '\0', start - piece) == nullptr) {
      found = true;
      return piece;
    }
    i = start + 1;
  }
  // No run in the text: pass every piece whose end the block already shows. The last piece of
  // an unended line may go on, or end in a CR LF, in the next block: leave it to read_line.
  found = false;
  advance_line_start(end);
  const std::size_t whole = end > line_start ? (end - line_start - 1) / limit : 0;
  return line_start + whole * limit;
}

namespace {

bool holds_run(const char* line, char c, std::size_t count) {
  std::size_t run = 0;
  for (; *line != '\0'; ++line) {
    run = *line == c ? run + 1 : 0;
    if (run == count) return true;
  }
  return false;
}

}  // namespace

std::size_t TextReader::read_line_holding_run(char* dest, std::size_t limit, char c,
                                              std::size_t count) {
  for (;;) {
    if (!fill()) return read_line(dest, limit);
    bool found = false;
    next_ = find_run_line(limit, c, count, found);
    if (found) return read_line_fast(dest, limit);
    const std::size_t taken = read_line(dest, limit);
    if (taken == 0 || holds_run(dest, c, count)) return taken;
  }
}

TextWriter::TextWriter(ByteSink& sink)
    : sink_(sink), block_(std::make_unique<char[]>(kTextBlockSize)) {}

void TextWriter::flush_block() {
  if (used_ > 0 && !sink_.write_bytes(block_.get(), used_)) failed_ = true;
  used_ = 0;
}

void TextWriter::put(char c) {
  if (used_ + 2 > kTextBlockSize) flush_block();
  if (c == '\n') block_[used_++] = '\r';
  block_[used_++] = c;
}

void TextWriter::write(std::string_view text) {
  while (!text.empty()) {
    const char* line_end = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()));
    std::size_t plain = line_end ? static_cast<std::size_t>(line_end - text.data()) : text.size();
    while (plain > 0) {
      if (used_ == kTextBlockSize) flush_block();
      std::size_t room = kTextBlockSize - used_;
      std::size_t chunk = plain < room ? plain : room;
      std::memcpy(block_.get() + used_, text.data(), chunk);
      used_ += chunk;
      text.remove_prefix(chunk);
      plain -= chunk;
    }
    if (line_end) {
      put('\n');
      text.remove_prefix(1);
    }
  }
}

bool TextWriter::close() {
  if (closed_) return !failed_;
  flush_block();
  if (!sink_.close()) failed_ = true;
  closed_ = true;
  return !failed_;
}

}  // namespace kestrum
