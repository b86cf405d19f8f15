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

// The bytes the fast verdict (scan/header_pairs.h) finds places by. A place holds a key where
// its byte and the next are one of the two rare pairs, or where it is the month's first digit
// with the day's two digits three bytes on: every form of today's date starts so, and the
// day's digits are the rare ones in a log of recent calls. Each byte stands repeated over the
// widest look, for an instruction set to load as it is.
struct HeaderKeys {
  static constexpr std::size_t kReach = 5;    // the bytes a place's keys span
  static constexpr std::size_t kRepeat = 32;  // the widest look
  using Repeated = std::array<char, kRepeat>;
  alignas(kRepeat) std::array<Repeated, 4> rare{};  // "DY", "EV"
  alignas(kRepeat) std::array<Repeated, 3> date{};  // the month's first digit, the day's
};

// What the fast verdict checks where its keys stand: "DY" stands for "READY FOR CALLS", "EV"
// for "EVENT", and the month's first digit and the day's digits for the three date forms. Only
// where a key stands are the phrases compared. Date forms of another shape take the plain verdict.
class HeaderPairs {
 public:
  static constexpr std::size_t kReadyPair = 3;  // "DY"
  static constexpr std::size_t kEventPair = 0;  // "EV"
  static constexpr std::size_t kDayAt = 3;      // MM-DD-YY
  static constexpr std::size_t kFormSize = 8;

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
    const char rare[] = {kReadyForCalls[kReadyPair], kReadyForCalls[kReadyPair + 1],
                         kEventHeader[kEventPair], kEventHeader[kEventPair + 1]};
    const char date[] = {forms_[0][0], forms_[0][kDayAt], forms_[0][kDayAt + 1]};
    for (std::size_t k = 0; k < keys.rare.size(); ++k) keys.rare[k].fill(rare[k]);
    for (std::size_t k = 0; k < keys.date.size(); ++k) keys.date[k].fill(date[k]);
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

  // Whether a place among those marked from `start` begins "READY FOR CALLS" or "EVENT" where
  // its pair stands; `dated` becomes true where one begins a form of today's date.
  bool rules_out(std::string_view header, std::size_t start, std::uint64_t marks,
                 bool& dated) const {
    for (; marks != 0; marks &= marks - 1) {
      const std::size_t pos = start + static_cast<std::size_t>(std::countr_zero(marks));
      if (begins_phrase(header, pos)) return true;
      dated = dated || (header.size() - pos >= kFormSize && is_date_at(header, pos));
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
