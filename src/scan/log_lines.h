// The scan's two kinds of read, as each strategy makes them.
#pragma once

#include <string_view>

#include "run/text_file.h"
#include "scan/header_recognition.h"
#include "scan/scan_strategy.h"

namespace kestrum::log_lines {

inline constexpr std::string_view kSeparator = "----------";

inline bool holds(std::string_view line, std::string_view phrase) {
  return line.find(phrase) != std::string_view::npos;
}

// The next line; false at the end of the log or on a failed read.
template <ScanStrategy kStrategy>
bool next(TextReader& log, char (&line)[kLogLineBuffer]) {
  if constexpr (kStrategy == ScanStrategy::kFast) {
    return log.read_line_fast(line, kLogLineLimit) != 0 && !log.failed();
  } else {
    return read_log_line(log, line);
  }
}

// The next line that holds a separator, every line before it passed over; false at the end
// of the log or on a failed read.
template <ScanStrategy kStrategy>
bool next_separator(TextReader& log, char (&line)[kLogLineBuffer]) {
  if constexpr (kStrategy == ScanStrategy::kFast) {
    return log.read_line_holding_run(line, kLogLineLimit, '-', kSeparator.size()) != 0 &&
           !log.failed();
  } else {
    while (read_log_line(log, line)) {
      if (holds(visible_text(line), kSeparator)) return true;
    }
    return false;
  }
}

}  // namespace kestrum::log_lines
