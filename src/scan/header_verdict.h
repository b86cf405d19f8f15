// The first tests of a call header line: no "READY FOR CALLS" or "EVENT", a ":", today's date.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "io/fixed_text.h"
#include "scan/today_date.h"

namespace kestrum {

enum class HeaderVerdict : std::uint8_t {
  kNoCall,    // dropped without a progress dot
  kOtherDay,  // a progress dot, then dropped
  kToday,     // a progress dot, and on to the time, local-logon and tag tests
};

inline constexpr std::string_view kReadyForCalls = "READY FOR CALLS";
inline constexpr std::string_view kEventHeader = "EVENT";

// One substring search per test, in the order the tests are made: the plain scan's verdict.
class HeaderJudge {
 public:
  explicit HeaderJudge(const TodayDate& today) : today_(today) {}

  HeaderVerdict verdict(std::string_view header) const {
    if (holds(header, kReadyForCalls) || holds(header, kEventHeader) || !holds(header, ":")) {
      return HeaderVerdict::kNoCall;
    }
    const bool dated = holds(header, stored_text(today_.mdy_dash)) ||
                       holds(header, stored_text(today_.mdy_slash)) ||
                       holds(header, stored_text(today_.mdy_dot));
    return dated ? HeaderVerdict::kToday : HeaderVerdict::kOtherDay;
  }

 private:
  const TodayDate& today_;
};

// The bytes the fast verdict (scan/header_pairs.h) finds places by, each repeated over the
// widest look for an instruction set to load as it is. A place holds a rare key where its
// byte, with the bits of `rare_mask` alone, is `rare_first` and the next byte `rare_second`:
// "RE" or "VE", which differ in one bit. It holds a date key where it is the month's second
// digit and the day's two digits stand two bytes on: every form of today's date holds them
// so, and they are rare in a log of recent calls, in times of day too.
struct HeaderKeys {
  static constexpr std::size_t kReach = 4;    // the bytes a place's keys span
  static constexpr std::size_t kRepeat = 32;  // the widest look
  using Repeated = std::array<char, kRepeat>;
  alignas(kRepeat) Repeated rare_first{};
  alignas(kRepeat) Repeated rare_mask{};
  alignas(kRepeat) Repeated rare_second{};
  alignas(kRepeat) std::array<Repeated, 3> date{};
};

// What the fast verdicts check where their pairs or keys stand: for the day's, "RE" stands for
// "READY FOR CALLS", "VE" for "EVENT", and the date key for the three date forms; for the
// period's, the rare pairs "DY" and "VE" do. Only there are the phrases compared. Date forms
// of another shape take the plain verdict.
class HeaderPairs {
 public:
  static constexpr std::size_t kReadyPair = 3;  // "DY"
  static constexpr std::size_t kEventPair = 1;  // "VE"
  static constexpr std::size_t kReadyKey = 0;   // "RE"
  static constexpr std::size_t kEventKey = 1;   // "VE"
  static constexpr std::size_t kDateKey = 1;    // MM-DD-YY: the month's second digit
  static constexpr std::size_t kDayAt = 3;
  static constexpr std::size_t kFormSize = 8;
  static_assert(kReadyForCalls[kReadyKey + 1] == kEventHeader[kEventKey + 1]);
  static_assert(std::has_single_bit(static_cast<unsigned>(
      static_cast<unsigned char>(kReadyForCalls[kReadyKey] ^ kEventHeader[kEventKey]))));

  explicit HeaderPairs(const TodayDate& today)
      : plain(today),
        forms_{stored_text(today.mdy_dash), stored_text(today.mdy_slash),
               stored_text(today.mdy_dot)} {
    for (std::size_t i = 0; i < forms_.size(); ++i) {
      by_pairs = by_pairs && forms_[i].size() == kFormSize &&
                 forms_[i].substr(0, 2) == forms_[0].substr(0, 2) &&
                 forms_[i].substr(kDayAt, 2) == forms_[0].substr(kDayAt, 2);
      if (by_pairs) std::memcpy(&form_words_[i], forms_[i].data(), kFormSize);
    }
    keys.rare_first.fill(kReadyForCalls[kReadyKey]);
    keys.rare_mask.fill(static_cast<char>(~(kReadyForCalls[kReadyKey] ^ kEventHeader[kEventKey])));
    keys.rare_second.fill(kReadyForCalls[kReadyKey + 1]);
    keys.date[0].fill(forms_[0][kDateKey]);
    keys.date[1].fill(forms_[0][kDayAt]);
    keys.date[2].fill(forms_[0][kDayAt + 1]);
  }

  // A line's ":" is looked for in column 2 first.
  static bool has_colon(std::string_view header) {
    return header[2] == ':' || header.find(':') != std::string_view::npos;
  }

  // Whether a rare pair among the places from `start` begins its phrase where it should.
  static bool rules_out(std::string_view header, std::size_t start, std::uint64_t rare) {
    for (; rare != 0; rare &= rare - 1) {
      const std::size_t pos = start + static_cast<std::size_t>(std::countr_zero(rare));
      if (begins_phrase(header, pos)) return true;
    }
    return false;
  }

  // Whether a place among those marked from `start` by the keys begins "READY FOR CALLS" or
  // "EVENT" where its key stands; `dated` becomes true where one begins a form of today's date.
  bool rules_out(std::string_view header, std::size_t start, std::uint64_t marks,
                 bool& dated) const {
    for (; marks != 0; marks &= marks - 1) {
      const std::size_t pos = start + static_cast<std::size_t>(std::countr_zero(marks));
      if (holds_at(header, pos - kReadyKey, kReadyForCalls) ||
          (pos >= kEventKey && holds_at(header, pos - kEventKey, kEventHeader))) {
        return true;
      }
      dated = dated || (pos >= kDateKey && header.size() - (pos - kDateKey) >= kFormSize &&
                        is_date_at(header, pos - kDateKey));
    }
    return false;
  }

  HeaderJudge plain;
  bool by_pairs = true;  // the three forms are of the usual shape
  HeaderKeys keys{};

 private:
  static bool begins_phrase(std::string_view header, std::size_t pos) {
    return (pos >= kReadyPair && holds_at(header, pos - kReadyPair, kReadyForCalls)) ||
           (pos >= kEventPair && holds_at(header, pos - kEventPair, kEventHeader));
  }

  static bool holds_at(std::string_view line, std::size_t start, std::string_view phrase) {
    return start <= line.size() && line.size() - start >= phrase.size() &&
           line[start] == phrase[0] && line.compare(start, phrase.size(), phrase) == 0;
  }

  // Eight bytes against each form as one word each: no call per comparison.
  bool is_date_at(std::string_view header, std::size_t pos) const {
    std::uint64_t word;
    std::memcpy(&word, header.data() + pos, kFormSize);
    return word == form_words_[0] || word == form_words_[1] || word == form_words_[2];
  }

  std::array<std::string_view, 3> forms_;
  std::array<std::uint64_t, 3> form_words_{};
};

}  // namespace kestrum
