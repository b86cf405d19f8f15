#include "run/command_line.h"

#include <utility>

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
