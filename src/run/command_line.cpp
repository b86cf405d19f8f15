#include "run/command_line.h"

#include <optional>
#include <string>
#include <utility>

#include "run/hide_file.h"

namespace kestrum {
namespace {

constexpr std::string_view kSeeHelp = "; see 'kestrum --help'";

std::string refusal(std::string_view what) {
  std::string line = "kestrum: ";
  line += what;
  line += kSeeHelp;
  return line;
}

std::string bad_date(std::string_view text) {
  std::string what = "invalid date '";
  what += text;
  what += "' for --date: give YYYY-MM-DD, from 1980-01-01 to 2099-12-31";
  return refusal(what);
}

// Options that take a value, as "--NAME VALUE" or "--NAME=VALUE". `take` stores the value and
// gives the complaint when it is refused.
struct ValueOption {
  std::string_view name;
  std::string_view needs;  // what the value is, for the complaint when it is missing
  std::optional<std::string> (*take)(RunOptions& options, std::string_view value);
};

std::optional<std::string> take_hidden_name(RunOptions& options, std::string_view name) {
  const HiddenNames::Refusal refusal = options.hidden_names.add(name);
  if (refusal == HiddenNames::Refusal::kNone) return std::nullopt;
  // A name with a control byte is not echoed to the terminal.
  std::string origin = "--hide";
  if (refusal == HiddenNames::Refusal::kTooLong) origin += " '" + std::string(name) + "'";
  return hidden_name_complaint(refusal, origin);
}

std::optional<std::string> take_hide_file(RunOptions& options, std::string_view path) {
  options.hide_files.emplace_back(path);
  return std::nullopt;
}

constexpr ValueOption kValueOptions[] = {
    {"--hide", "a name", take_hidden_name},
    {"--hide-file", "a file", take_hide_file},
};

// The row of `option` ("--NAME" or "--NAME=..."), or null.
const ValueOption* value_option(std::string_view option) {
  for (const ValueOption& row : kValueOptions) {
    if (option.substr(0, row.name.size()) != row.name) continue;
    if (option.size() == row.name.size() || option[row.name.size()] == '=') return &row;
  }
  return nullptr;
}

}  // namespace

RunOptions parse_command_line(int argc, const char* const* argv) {
  RunOptions line;
  int next = 1;
  auto refuse = [&line](std::string complaint) {
    line.action = RunOptions::Action::kRefuse;
    line.complaint = std::move(complaint);
    return line;
  };
  auto take_date = [&line](std::string_view text) {
    std::optional<CalendarDate> date = parse_iso_date(text);
    if (!date) return false;
    line.day = RunOptions::Day::kGiven;
    line.given_day = *date;
    return true;
  };
  for (; next < argc; ++next) {
    const std::string_view option = argv[next];
    // A lone "-" is a name, as everywhere else.
    if (option.size() < 2 || option[0] != '-') break;
    if (option == "--") {
      ++next;
      break;
    }
    if (option == "--help" || option == "-h") {
      line.action = RunOptions::Action::kHelp;
      return line;
    }
    if (option == "--version" || option == "-V") {
      line.action = RunOptions::Action::kVersion;
      return line;
    }
    if (option == "--check") {
      line.action = RunOptions::Action::kCheck;
    } else if (option == "--yesterday") {
      line.day = RunOptions::Day::kYesterday;
    } else if (option == "--date") {
      if (next + 1 >= argc) return refuse(refusal("option '--date' needs a date, YYYY-MM-DD"));
      ++next;
      if (!take_date(argv[next])) return refuse(bad_date(argv[next]));
    } else if (option.substr(0, 7) == "--date=") {
      if (option.size() == 7) return refuse(refusal("option '--date=' needs a date, YYYY-MM-DD"));
      if (!take_date(option.substr(7))) return refuse(bad_date(option.substr(7)));
    } else if (const ValueOption* row = value_option(option)) {
      std::string_view value;
      if (option.size() > row->name.size()) {
        value = option.substr(row->name.size() + 1);
      } else if (next + 1 < argc) {
        value = argv[++next];
      }
      if (value.empty()) {
        std::string what = "option '";
        what += row->name;
        what += "' needs ";
        what += row->needs;
        return refuse(refusal(what));
      }
      if (std::optional<std::string> complaint = row->take(line, value)) {
        return refuse(std::move(*complaint));
      }
    } else {
      std::string what = "unknown option '";
      what += option;
      what += "'";
      return refuse(refusal(what));
    }
  }
  if (next < argc) line.parameter_file = argv[next];
  return line;
}

CalendarDate listed_day(const RunOptions& command_line, const CalendarDate& clock) {
  switch (command_line.day) {
    case RunOptions::Day::kYesterday:
      return day_before(clock);
    case RunOptions::Day::kGiven:
      return command_line.given_day;
    case RunOptions::Day::kToday:
      break;
  }
  return clock;
}

}  // namespace kestrum
