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

// What the fast verdict (scan/header_pairs.h) checks where its byte pairs stand: "DY" stands
// for "READY FOR CALLS", "VE" for "EVENT", and the month's two digits for the three date forms,
// which all start with them. Only where a pair stands is its phrase compared. Date forms of
// another shape take the plain verdict.
class HeaderPairs {
 public:
  static constexpr std::size_t kReadyPair = 3;  // "DY"
  static constexpr std::size_t kEventPair = 1;  // "VE"
  static constexpr std::size_t kFormSize = 8;   // MM-DD-YY

  explicit HeaderPairs(const TodayDate& today)
      : plain(today),
        forms_{stored_text(today.mdy_dash), stored_text(today.mdy_slash),
               stored_text(today.mdy_dot)} {
    for (std::size_t i = 0; i < forms_.size(); ++i) {
      by_pairs = by_pairs && forms_[i].size() == kFormSize &&
                 forms_[i].substr(0, 2) == forms_[0].substr(0, 2);
      if (by_pairs) std::memcpy(&form_words_[i], forms_[i].data(), kFormSize);
    }
  }

  // The month's two digits.
  char month_first() const { return forms_[0][0]; }
  char month_second() const { return forms_[0][1]; }

  // A line's ":" is looked for in column 2 first.
  static bool has_colon(std::string_view header) {
    return header[2] == ':' || header.find(':') != std::string_view::npos;
  }

  // Whether a rare pair among the places from `start` begins its phrase where it should.
  static bool rules_out(std::string_view header, std::size_t start, std::uint64_t rare) {
    for (; rare != 0; rare &= rare - 1) {
      const std::size_t pos = start + static_cast<std::size_t>(std::countr_zero(rare));
      if ((pos >= kReadyPair && holds_at(header, pos - kReadyPair, kReadyForCalls)) ||
          (pos >= kEventPair && holds_at(header, pos - kEventPair, kEventHeader))) {
        return true;
      }
    }
    return false;
  }

  // Whether a month pair among the places from `start` begins one of today's date forms.
  bool dates(std::string_view header, std::size_t start, std::uint64_t months) const {
    for (; months != 0; months &= months - 1) {
      const std::size_t pos = start + static_cast<std::size_t>(std::countr_zero(months));
      if (header.size() - pos >= kFormSize && is_date_at(header, pos)) return true;
    }
    return false;
  }

  HeaderJudge plain;
  bool by_pairs = true;  // the three forms are of the usual shape

 private:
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
