#include "run/command_line.h"

#include <string_view>
#include <utility>

#include "run/hide_file.h"

namespace kestrum {
namespace {

constexpr std::string_view kSeeHelp = "; see 'kestrum --help'";

// The longest name --operator takes: a caller's name is stored in 20 characters.
constexpr std::size_t kOperatorNameMax = 20;

std::string refusal(std::string_view what) {
  std::string line = "kestrum: ";
  line += what;
  line += kSeeHelp;
  return line;
}

std::string quoted(std::string_view before, std::string_view text, std::string_view after) {
  std::string what(before);
  what += '\'';
  what += text;
  what += '\'';
  what += after;
  return refusal(what);
}

// Each option's effect on the options read so far: nothing when it is taken, else the one
// line that refuses the command line.
using Apply = std::optional<std::string> (*)(RunOptions& line, std::string_view option,
                                             std::string_view value);

struct OptionRule {
  std::string_view name;        // the long form, "--date"
  std::string_view short_name;  // "-q", or empty
  std::string_view value;       // what its value must be, empty for an option without one
  Apply apply;
};

std::optional<std::string> take_day(RunOptions& line, std::string_view option,
                                    RunOptions::Day day) {
  if (line.day != RunOptions::Day::kToday) {
    return quoted("", option, " after another day option: give --date or --yesterday once");
  }
  line.day = day;
  return std::nullopt;
}

std::optional<std::string> take_date(RunOptions& line, std::string_view option,
                                     std::string_view text) {
  std::optional<CalendarDate> date = parse_iso_date(text);
  if (!date) {
    return quoted("invalid date ", text,
                  " for --date: give YYYY-MM-DD, from 1980-01-01 to 2099-12-31");
  }
  line.given_day = *date;
  return take_day(line, option, RunOptions::Day::kGiven);
}

std::optional<std::string> take_operator(RunOptions& line, std::string_view,
                                         std::string_view name) {
  bool printable = !name.empty() && name.size() <= kOperatorNameMax;
  for (char c : name) printable = printable && c >= ' ' && c <= '~';
  if (!printable) {
    return quoted("invalid name ", name,
                  " for --operator: give 1 to 20 printable ASCII characters");
  }
  line.operator_name = name;
  return std::nullopt;
}

std::optional<std::string> set_action(RunOptions& line, RunOptions::Action action) {
  line.action = action;
  return std::nullopt;
}

std::optional<std::string> take_hidden_name(RunOptions& line, std::string_view,
                                            std::string_view name) {
  const HiddenNames::Refusal refusal = line.hidden_names.add(name);
  if (refusal == HiddenNames::Refusal::kNone) return std::nullopt;
  // A name with a control byte is not echoed to the terminal.
  std::string origin = "--hide";
  if (refusal == HiddenNames::Refusal::kTooLong) origin += " '" + std::string(name) + "'";
  return hidden_name_complaint(refusal, origin);
}

std::optional<std::string> take_hide_file(RunOptions& line, std::string_view,
                                          std::string_view path) {
  line.hide_files.emplace_back(path);
  return std::nullopt;
}

std::optional<std::string> take_json_file(RunOptions& line, std::string_view option,
                                          std::string_view path) {
  if (!line.json_file.empty()) return quoted("option ", option, " given twice: give one file");
  line.json_file = path;
  return std::nullopt;
}

std::optional<std::string> take_template_file(RunOptions& line, std::string_view option,
                                              std::string_view path) {
  if (!line.template_file.empty()) {
    return quoted("option ", option, " given twice: give one file");
  }
  line.template_file = path;
  return std::nullopt;
}

std::optional<std::string> take_encoding(RunOptions& line, std::string_view,
                                         std::string_view name) {
  if (name == "cp437") {
    line.encoding = RunOptions::Encoding::kCp437;
  } else if (name == "utf-8") {
    line.encoding = RunOptions::Encoding::kUtf8;
  } else {
    return quoted("invalid encoding ", name, " for --encoding: give cp437 or utf-8");
  }
  return std::nullopt;
}

// Every option, in the order --help lists them.
constexpr OptionRule kOptionRules[] = {
    {"--date", "", "a date, YYYY-MM-DD", take_date},
    {"--yesterday", "", "",
     [](RunOptions& line, std::string_view option, std::string_view) {
       return take_day(line, option, RunOptions::Day::kYesterday);
     }},
    {"--operator", "", "a name", take_operator},
    {"--hide", "", "a name", take_hidden_name},
    {"--hide-file", "", "a file", take_hide_file},
    {"--json", "", "a file", take_json_file},
    {"--template", "", "a file", take_template_file},
    {"--encoding", "", "cp437 or utf-8", take_encoding},
    {"--quiet", "-q", "",
     [](RunOptions& line, std::string_view, std::string_view) -> std::optional<std::string> {
       line.quiet = true;
       return std::nullopt;
     }},
    {"--check", "", "",
     [](RunOptions& line, std::string_view, std::string_view) {
       return set_action(line, RunOptions::Action::kCheck);
     }},
    {"--help", "-h", "",
     [](RunOptions& line, std::string_view, std::string_view) {
       return set_action(line, RunOptions::Action::kHelp);
     }},
    {"--version", "-V", "",
     [](RunOptions& line, std::string_view, std::string_view) {
       return set_action(line, RunOptions::Action::kVersion);
     }},
};

// The rule `word` names, with `value` set when the word carries it after an '='.
const OptionRule* rule_for(std::string_view word, std::optional<std::string_view>& value) {
  for (const OptionRule& rule : kOptionRules) {
    if (word == rule.name || (!rule.short_name.empty() && word == rule.short_name)) return &rule;
    if (word.size() > rule.name.size() && word.substr(0, rule.name.size()) == rule.name &&
        word[rule.name.size()] == '=') {
      value = word.substr(rule.name.size() + 1);
      return &rule;
    }
  }
  return nullptr;
}

}  // namespace

RunOptions parse_command_line(int argc, const char* const* argv) {
  RunOptions line;
  auto refuse = [&line](std::string complaint) {
    line.action = RunOptions::Action::kRefuse;
    line.complaint = std::move(complaint);
    return line;
  };
  bool options_ended = false;
  for (int next = 1; next < argc; ++next) {
    const std::string_view word = argv[next];
    // A lone "-" is a name, as everywhere else; "--" makes every later word a name.
    if (options_ended || word.size() < 2 || word[0] != '-') {
      if (line.parameter_file == nullptr) line.parameter_file = argv[next];
      continue;
    }
    if (word == "--") {
      options_ended = true;
      continue;
    }
    std::optional<std::string_view> value;
    const OptionRule* rule = rule_for(word, value);
    if (rule == nullptr) return refuse(quoted("unknown option ", word, ""));
    const bool takes_value = !rule->value.empty();
    if (!takes_value && value) return refuse(quoted("option ", rule->name, " takes no value"));
    if (takes_value && !value && next + 1 < argc) value = argv[++next];
    if (takes_value && (!value || value->empty())) {
      return refuse(quoted("option ", word, " needs " + std::string(rule->value)));
    }
    const std::string_view option = word.substr(0, word.find('='));
    if (std::optional<std::string> complaint = rule->apply(line, option, value.value_or(""))) {
      return refuse(std::move(*complaint));
    }
    // --help and --version answer at once, whatever follows.
    if (line.action == RunOptions::Action::kHelp || line.action == RunOptions::Action::kVersion) {
      return line;
    }
  }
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

std::string listed_day_complaint(const RunOptions& options, const CalendarDate& clock) {
  if (options.day != RunOptions::Day::kYesterday) return "";
  const CalendarDate yesterday = day_before(clock);
  if (yesterday.year >= kFirstYear) return "";
  return refusal("--yesterday would list a day before 1980-01-01, the first a bulletin can show");
}

}  // namespace kestrum
