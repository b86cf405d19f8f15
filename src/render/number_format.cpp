/*
 * Builds the text from the right end of the fixed buffer, so zeros, sign and blanks are each
 * prepended in turn and nothing is moved.
 */
#include "render/number_format.h"

#include <algorithm>

namespace kestrum {

Decimal::Decimal(std::int32_t value, DecimalFormat format) {
  const std::size_t width = std::min<std::size_t>(format.width, kRoom - 1);
  const std::size_t digits = std::min<std::size_t>(format.digits, kRoom - 1);
  // Unsigned negation, so the most negative value has a magnitude too.
  std::uint32_t magnitude = static_cast<std::uint32_t>(value);
  if (value < 0) magnitude = 0u - magnitude;

  std::size_t used = 0;
  auto prepend = [&](char c) { bytes_[kRoom - ++used] = c; };
  // Zero never enters this loop, so its digits come only from the zero fill below.
  while (magnitude != 0) {
    prepend(static_cast<char>('0' + magnitude % 10u));
    magnitude /= 10u;
  }
  while (used < digits) prepend('0');
  if (value < 0) prepend('-');
  while (used < width) prepend(' ');
  size_ = used;
}

}  // namespace kestrum
