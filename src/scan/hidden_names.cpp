/*
 * Keeps a table of caller names and looks up stored names in it without regard to ASCII case. Both
 * add and index_of bring a name to the same upper-case, blank-padded form, so a lookup compares
 * the whole column byte by byte. The three arrays run in parallel: entry i holds a name only for i
 * below count_.
 */
#include "scan/hidden_names.h"

#include <algorithm>
#include <cstring>

namespace kestrum {
namespace {

constexpr char kDelete = '\x7f';

constexpr char folded(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool is_control(char c) {
  // Without the cast, bytes above 127 would be negative where char is signed and count as
  // controls.
  return static_cast<unsigned char>(c) < 0x20 || c == kDelete;
}

}  // namespace

FoldedName fold_caller_name(const char (&caller_name)[sizeof(CallRecord::caller_name)]) {
  // A name ends at its NUL; the blanks after it are the padding a stored name has.
  FoldedName form;
  form.fill(' ');
  for (std::size_t i = 0; i < form.size() && caller_name[i] != '\0'; ++i) {
    form[i] = folded(caller_name[i]);
  }
  return form;
}

HiddenNames::Refusal HiddenNames::add(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  if (name.empty()) return Refusal::kEmpty;
  if (name.size() > kNameWidth) return Refusal::kTooLong;
  if (std::any_of(name.begin(), name.end(), is_control)) return Refusal::kControlByte;
  Folded form;
  form.fill(' ');
  std::transform(name.begin(), name.end(), form.begin(), folded);
  // Searched before the capacity check, so a held name is still accepted with 256 stored; the
  // spelling given first stays.
  if (std::find(folded_.begin(), folded_.begin() + static_cast<std::ptrdiff_t>(count_), form) !=
      folded_.begin() + static_cast<std::ptrdiff_t>(count_)) {
    return Refusal::kNone;
  }
  if (count_ == kCapacity) return Refusal::kFull;
  folded_[count_] = form;
  std::copy(name.begin(), name.end(), given_[count_].begin());
  lengths_[count_] = static_cast<std::uint8_t>(name.size());
  ++count_;
  return Refusal::kNone;
}

std::size_t HiddenNames::index_of(const char (&caller_name)[kNameWidth + 1]) const {
  const Folded form = fold_caller_name(caller_name);
  for (std::size_t i = 0; i < count_; ++i) {
    if (std::memcmp(folded_[i].data(), form.data(), kNameWidth) == 0) return i;
  }
  return count_;
}

}  // namespace kestrum
