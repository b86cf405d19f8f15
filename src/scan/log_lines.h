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

// The next line's visible text, valid until the next read; false at the end of the log or on a
// failed read. `line` is where the text is kept when it cannot be seen in place.
template <ScanStrategy kStrategy>
bool next(TextReader& log, char (&line)[kLogLineBuffer], std::string_view& visible) {
  if constexpr (kStrategy == ScanStrategy::kFast) {
    return log.read_line_view(line, kLogLineLimit, visible) != 0 && !log.failed();
  } else {
    if (!read_log_line(log, line)) return false;
    visible = visible_text(line);
    return true;
  }
}

// Passes every line up to and including the next one that holds a separator; false at the end
// of the log or on a failed read.
template <ScanStrategy kStrategy>
bool pass_separator(TextReader& log, char (&line)[kLogLineBuffer]) {
  if constexpr (kStrategy == ScanStrategy::kFast) {
    return log.pass_line_holding_run(line, kLogLineLimit, '-', kSeparator.size()) != 0 &&
           !log.failed();
  } else {
    while (read_log_line(log, line)) {
      if (holds(visible_text(line), kSeparator)) return true;
    }
    return false;
  }
}

}  // namespace kestrum::log_lines
