// Signed decimal in a minimum width, byte for byte as printf writes "%W.Pd".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestrum {

// A printf integer conversion: at least `width` characters, blank-filled on the left, and at
// least `digits` digits, zero-filled on the left; the minus sign counts towards the width only.
// As in printf, a zero with `digits` 0 has no digit at all.
struct DecimalFormat {
  std::uint8_t width;
  std::uint8_t digits;
};

inline constexpr DecimalFormat kTwoDigits{2, 2};  // "%2.2d"
inline constexpr DecimalFormat kWidth3{3, 1};     // "%3d"
inline constexpr DecimalFormat kWidth4{4, 1};     // "%4d"

// A formatted number; a value wider than its format is kept whole.
class Decimal {
 public:
  // Room for every 32-bit value (sign and ten digits) in widths and digit counts up to 15.
  static constexpr std::size_t kRoom = 16;

  Decimal(std::int32_t value, DecimalFormat format);

  std::string_view view() const { return std::string_view(bytes_ + kRoom - size_, size_); }

 private:
  char bytes_[kRoom];  // filled from the right
  std::size_t size_ = 0;
};

}  // namespace kestrum
