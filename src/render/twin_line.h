// One bulletin line assembled for both streams at once: the same bytes in both, the palette
// sequences in the ANSI copy only, then one write per stream.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "render/bulletin_pair.h"
#include "render/number_format.h"

namespace kestrum {

// The bytes of one line on the stack. The capacity is well above the widest line any record
// can make (an ANSI caller row with every number at its widest is 250 bytes); bytes beyond it
// would be dropped rather than written past the buffer.
class LineBuffer {
 public:
  static constexpr std::size_t kCapacity = 320;

  // Pieces are a few bytes long: a plain loop beats a call to memcpy for each.
  void append(std::string_view bytes) {
    const std::size_t count = std::min(bytes.size(), kCapacity - size_);
    for (std::size_t i = 0; i < count; ++i) bytes_[size_ + i] = bytes[i];
    size_ += count;
  }
  void append(char c) {
    if (size_ < kCapacity) bytes_[size_++] = c;
  }
  void append_run(char c, std::int32_t count) {
    if (count <= 0) return;
    const std::size_t fill = std::min(static_cast<std::size_t>(count), kCapacity - size_);
    std::memset(bytes_ + size_, c, fill);
    size_ += fill;
  }

  std::string_view view() const { return std::string_view(bytes_, size_); }

 private:
  char bytes_[kCapacity];
  std::size_t size_ = 0;
};

class TwinLine {
 public:
  // Bytes that both bulletins get.
  void both(std::string_view bytes) {
    text_.append(bytes);
    ansi_.append(bytes);
  }
  void both(Glyph glyph) { both_byte(glyph_byte(glyph)); }
  void both(std::int32_t value, DecimalFormat format) { both(Decimal(value, format).view()); }
  // One glyph for each of the columns from_column to to_column - 1.
  void run(Glyph glyph, std::int16_t from_column, std::int16_t to_column) {
    const char c = glyph_byte(glyph);
    const std::int32_t count = glyph_run_length(from_column, to_column);
    text_.append_run(c, count);
    ansi_.append_run(c, count);
  }
  void end_line() { both_byte('\n'); }

  // A palette sequence: the ANSI bulletin only.
  void ansi(Colour colour) { ansi_.append(palette_sequence(colour)); }
  // Bytes that only the text bulletin gets (its opening form feed).
  void text_only(std::string_view bytes) { text_.append(bytes); }

  void write(BulletinPair& bulletins) const {
    bulletins.text_bulletin.write(text_.view());
    bulletins.ansi_bulletin.write(ansi_.view());
  }

  // What each bulletin has got so far.
  std::string_view text_bytes() const { return text_.view(); }
  std::string_view ansi_bytes() const { return ansi_.view(); }

 private:
  void both_byte(char c) {
    text_.append(c);
    ansi_.append(c);
  }

  LineBuffer text_;
  LineBuffer ansi_;
};

}  // namespace kestrum
