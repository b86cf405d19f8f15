// The first tests of a call header line: no "READY FOR CALLS" or "EVENT", a ":", today's date.
#pragma once

#include <cstdint>
#include <string_view>

#include "run/today_date.h"
#include "scan/phrase_set.h"
#include "scan/scan_strategy.h"

namespace kestrum {

enum class HeaderVerdict : std::uint8_t {
  kNoCall,    // dropped without a progress dot
  kOtherDay,  // a progress dot, then dropped
  kToday,     // a progress dot, and on to the time, local-logon and tag tests
};

// A text kept in a fixed array: up to its first NUL, never past the array.
template <std::size_t N>
std::string_view stored_text(const char (&field)[N]) {
  std::size_t size = 0;
  while (size < N && field[size] != '\0') ++size;
  return std::string_view(field, size);
}

template <ScanStrategy kStrategy>
class HeaderTests;

// One substring search per test, in the order the tests are made.
template <>
class HeaderTests<ScanStrategy::kPlain> {
 public:
  explicit HeaderTests(const TodayDate& today) : today_(today) {}

  HeaderVerdict verdict(std::string_view header) const {
    if (holds(header, "READY FOR CALLS") || holds(header, "EVENT") || !holds(header, ":")) {
      return HeaderVerdict::kNoCall;
    }
    const bool dated = holds(header, stored_text(today_.mdy_dash)) ||
                       holds(header, stored_text(today_.mdy_slash)) ||
                       holds(header, stored_text(today_.mdy_dot));
    return dated ? HeaderVerdict::kToday : HeaderVerdict::kOtherDay;
  }

 private:
  static bool holds(std::string_view line, std::string_view phrase) {
    return line.find(phrase) != std::string_view::npos;
  }
  const TodayDate& today_;
};

// All six phrases in one pass, each anchored on a byte that is rare in call header lines.
template <>
class HeaderTests<ScanStrategy::kFast> {
 public:
  explicit HeaderTests(const TodayDate& today) {
    phrases_.add("READY FOR CALLS", 4);
    phrases_.add("EVENT", 1);
    phrases_.add(":", 0);
    phrases_.add(stored_text(today.mdy_dash), 2);
    phrases_.add(stored_text(today.mdy_slash), 2);
    phrases_.add(stored_text(today.mdy_dot), 2);
  }

  HeaderVerdict verdict(std::string_view header) const {
    const std::uint32_t found = phrases_.holds(header);
    if ((found & kNotACall) != 0 || (found & kColon) == 0) return HeaderVerdict::kNoCall;
    return (found & kDates) != 0 ? HeaderVerdict::kToday : HeaderVerdict::kOtherDay;
  }

 private:
  static constexpr std::uint32_t kNotACall = 0b000011;
  static constexpr std::uint32_t kColon = 0b000100;
  static constexpr std::uint32_t kDates = 0b111000;
  PhraseSet phrases_;
};

}  // namespace kestrum
