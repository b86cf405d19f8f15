// Callers whom the sysop keeps out of the bulletin by name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scan/call_record.h"

namespace kestrum {

// The form in which two stored caller names (20 characters, blank-padded, the NUL ending them
// early) are one caller's: ASCII letters in upper case, blank-padded to the full 20.
using FoldedName = std::array<char, sizeof(CallRecord::caller_name) - 1>;
FoldedName fold_caller_name(const char (&caller_name)[sizeof(CallRecord::caller_name)]);

// Each name is kept once, as given and in the folded form a stored caller name is compared
// with: ASCII letters in upper case, blank-padded to the name column's 20 characters. Bytes
// above 127 compare as they are: CP437 has capitals for only some of its small letters.
class HiddenNames {
 public:
  static constexpr std::size_t kNameWidth = sizeof(CallRecord::caller_name) - 1;
  // A board hides its sysop and a few test accounts; far more is a wrong file.
  static constexpr std::size_t kCapacity = 256;

  enum class Refusal : std::uint8_t { kNone, kEmpty, kTooLong, kControlByte, kFull };

  // Takes `name` less its trailing blanks; a name already held is taken again as itself.
  Refusal add(std::string_view name);

  // Whether the stored `caller_name` (20 characters, blank-padded) is one of the names.
  bool hides(const char (&caller_name)[kNameWidth + 1]) const {
    return count_ != 0 && index_of(caller_name) != count_;
  }
  // The index of the name that `caller_name` is, or size() when it is none.
  std::size_t index_of(const char (&caller_name)[kNameWidth + 1]) const;

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The name at `index`, as given less its trailing blanks.
  std::string_view name(std::size_t index) const {
    return std::string_view(given_[index].data(), lengths_[index]);
  }

 private:
  using Folded = FoldedName;
  std::array<Folded, kCapacity> folded_{};
  std::array<Folded, kCapacity> given_{};
  std::array<std::uint8_t, kCapacity> lengths_{};
  std::size_t count_ = 0;
};

}  // namespace kestrum
