// What every run must leave behind, whatever its input: the files it only reads byte for byte
// as they were, the error log grown only by whole dated records at its end, a console that
// tells each of those records, and a complete pair of bulletins behind every status 0.
// Shared by the tests and the fuzz targets: every check gives "" or a description of what is
// wrong, so that a test can EXPECT_EQ it to "" and a fuzzer can abort on it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "render/bulletin_header.h"

namespace kestrum::run_invariants {

namespace detail {
inline bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}
inline bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
}  // namespace detail

// A record's second line begins with one of these; the detail follows. Each one's status.
struct RecordMessage {
  std::string_view text;
  int status;
  bool after_finishing;  // reported once both bulletins are finished, after the final line ends
};
inline constexpr RecordMessage kRecordMessages[] = {
    {"Cannot find logfile : ", 1, false},
    {"Cannot find parameter file : ", 2, false},
    {"Error in parameter file : ", 3, false},
    {"Cannot open TEXT bulletin file : ", 5, false},
    {"Cannot open ANSI bulletin file : ", 6, false},
    // In this order when several come together.
    {"Cannot write TEXT bulletin file : ", 5, true},
    {"Cannot write ANSI bulletin file : ", 6, true},
    {"Cannot read logfile : ", 1, true},
    // Also at the opening, for a JSON file that cannot be made or is no file to write over.
    {"Cannot write JSON file : ", 10, true},
    {"Another run holds the board : ", 11, false},
    // Any time, with 128 plus the signal's number.
    {"Run stopped by signal : ", -1, false},
};

inline const RecordMessage* message_of(std::string_view line) {
  for (const RecordMessage& message : kRecordMessages) {
    if (line.substr(0, message.text.size()) == message.text) return &message;
  }
  return nullptr;
}

// One record as the error log holds it: the date line, then the message and its detail.
inline std::string error_record(std::string_view dmy_dash, std::string_view line) {
  return std::string(dmy_dash) + "\r\n" + std::string(line) + "\r\n";
}

// `after` must be `before` followed by whole records, each dated with one of `dates`; the
// records' second lines go to `lines`.
inline std::string error_log_growth(std::string_view before, std::string_view after,
                                    const std::vector<std::string>& dates,
                                    std::vector<std::string>& lines) {
  lines.clear();
  if (after.substr(0, before.size()) != before) return "the error log's earlier content changed";
  std::string_view grown = after.substr(before.size());
  while (!grown.empty()) {
    std::size_t date_end = grown.find("\r\n");
    if (date_end == std::string_view::npos ||
        std::find(dates.begin(), dates.end(), grown.substr(0, date_end)) == dates.end()) {
      return "the error log grew by something other than a dated record";
    }
    grown.remove_prefix(date_end + 2);
    std::size_t line_end = grown.find("\r\n");
    if (line_end == std::string_view::npos) return "the error log ends inside a record";
    std::string_view line = grown.substr(0, line_end);
    if (message_of(line) == nullptr) return "a record holds no known message";
    lines.emplace_back(line);
    grown.remove_prefix(line_end + 2);
  }
  return "";
}

// Whether `bytes` is what a file held before the run.
inline std::string unchanged(std::string_view name, std::string_view before,
                             std::string_view after) {
  if (before == after) return "";
  return std::string(name) + " changed";
}

// The console's first two lines: a line end, the banner, a line end.
inline std::string banner_lines() {
  std::string lines(1, '\n');
  lines.append(kBanner).push_back('\n');
  return lines;
}

// The console and the records of one run agree with its status: the banner lines; then for a
// failure while opening, its one message; for a run that got to its end, the progress dots and
// two line ends, then the messages of what failed on the way, in their fixed order.
inline std::string console_tells(std::string_view console, int status,
                                 const std::vector<std::string>& record_lines) {
  std::string banner = banner_lines();
  if (!detail::starts_with(console, banner)) return "the console does not open with the banner";
  std::string_view rest = console.substr(banner.size());
  if (status < 0 || (status > 6 && status != 10 && status != 11)) {
    return "exit status out of range";
  }
  if (status == 4) {
    if (!record_lines.empty()) return "status 4 with a record";
    return rest == "Cannot open KESTRUM.ERR\n" ? "" : "status 4 without its message";
  }
  std::string told;
  for (const std::string& line : record_lines) told += line + "\n";
  if (status == 0) {
    if (!record_lines.empty()) return "status 0 with a record";
  } else {
    if (record_lines.empty()) return "a failure without a record";
    const RecordMessage* first = message_of(record_lines.front());
    if (first->status != status) return "the status is not that of the first record";
    // A JSON file refused at the opening, before either bulletin was touched.
    if (status == 10 && record_lines.size() == 1 && rest == told) return "";
    if (!first->after_finishing) {
      if (record_lines.size() != 1) return "more than one record for a failure while opening";
      return rest == told ? "" : "the console does not tell the record";
    }
    const RecordMessage* previous = nullptr;
    for (const std::string& line : record_lines) {
      const RecordMessage* message = message_of(line);
      if (!message->after_finishing || (previous != nullptr && message <= previous)) {
        return "the records after finishing are out of order";
      }
      previous = message;
    }
  }
  // Dots, two line ends, then whatever is told.
  if (rest.size() < told.size() + 2 || rest.substr(rest.size() - told.size()) != told) {
    return "the console does not end with the records";
  }
  rest.remove_suffix(told.size());
  if (rest.substr(rest.size() - 2) != "\n\n") return "the console lacks the final line ends";
  rest.remove_suffix(2);
  if (rest.find_first_not_of('.') != std::string_view::npos) {
    return "the console holds more than progress dots";
  }
  return "";
}

// A finished text bulletin opens with a form feed and two line ends and ends with the bottom
// border's corner and a line end.
inline std::string complete_text(std::string_view text) {
  if (detail::starts_with(text, "\x0c\r\n\r\n") && detail::ends_with(text, "\xbe\r\n")) return "";
  return "the text bulletin is not complete";
}

// A finished ANSI bulletin opens with the screen clear and two line ends and ends with the
// bottom border's red corner, its line end and the colour reset.
inline std::string complete_ansi(std::string_view ansi) {
  if (detail::starts_with(ansi, "\x1b[2J\r\n\r\n") &&
      detail::ends_with(ansi, "\x1b[31m\xbe\r\n\x1b[0m")) {
    return "";
  }
  return "the ANSI bulletin is not complete";
}

inline std::string complete_bulletins(std::string_view text, std::string_view ansi) {
  std::string problem = complete_text(text);
  return problem.empty() ? complete_ansi(ansi) : problem;
}

// The ANSI bulletin with every palette sequence taken out, which must be the text bulletin
// without its form feed whenever no title or name itself holds such a sequence.
inline std::string without_palette(std::string_view ansi) {
  static constexpr std::string_view kPalette[] = {
      "\x1b[34m", "\x1b[31m", "\x1b[32m", "\x1b[33m",   "\x1b[36m",     "\x1b[35m",
      "\x1b[37m", "\x1b[2J",  "\x1b[0m",  "\x1b[5;35m", "\x1b[0;1;31m",
  };
  std::string plain;
  while (!ansi.empty()) {
    std::size_t taken = 0;
    for (std::string_view sequence : kPalette) {
      if (ansi.substr(0, sequence.size()) == sequence) {
        taken = sequence.size();
        break;
      }
    }
    if (taken == 0) {
      plain += ansi.front();
      taken = 1;
    }
    ansi.remove_prefix(taken);
  }
  return plain;
}

inline std::string bulletins_agree(std::string_view text, std::string_view ansi) {
  if (text.empty() || without_palette(ansi) != text.substr(1)) {
    return "the ANSI bulletin's characters differ from the text bulletin's";
  }
  return "";
}

// The lines of a text bulletin, each without its CR LF.
inline std::vector<std::string> lines_of(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    std::size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) end = bytes.size();
    lines.emplace_back(bytes.substr(0, end));
    bytes.remove_prefix(std::min(bytes.size(), end + 2));
  }
  return lines;
}

// A finished text bulletin is ten header lines, the caller rows, three summary lines and three
// footer lines.
inline constexpr std::size_t kHeaderLines = 10;
inline constexpr std::size_t kSummaryAndFooterLines = 6;

inline std::vector<std::string> caller_rows(std::string_view text) {
  std::vector<std::string> lines = lines_of(text);
  if (lines.size() < kHeaderLines + kSummaryAndFooterLines) return {};
  return std::vector<std::string>(lines.begin() + kHeaderLines,
                                  lines.end() - kSummaryAndFooterLines);
}

// The totals line, or the no-callers panel's middle line.
inline std::string summary_line(std::string_view text) {
  std::vector<std::string> lines = lines_of(text);
  if (lines.size() < kHeaderLines + kSummaryAndFooterLines) return "";
  return lines[lines.size() - kSummaryAndFooterLines + 1];
}

}  // namespace kestrum::run_invariants
