/*
 * Turns the words of the command line into RunOptions and settles which day is listed.
 * parse_command_line looks each option up in the option table and lets its row write the setting;
 * the first mistake ends the parse with the action kRefuse and a complaint. The day is kept as a
 * choice until listed_day and listed_day_complaint apply it to a clock date handed in by the
 * caller.
 */
#include "run/command_line.h"

#include <optional>
#include <utility>

#include "run/option_table.h"

namespace kestrum {
namespace {

// "give --date or --yesterday once": every option of `group`, for the refusal of a second.
std::string group_choice(std::string_view group) {
  // The members are counted first so that the second pass knows the last one: a, b and c give
  // "give a, b or c once".
  std::string names;
  std::size_t count = 0;
  for (const OptionRow& row : option_table()) count += row.group == group ? 1 : 0;
  std::size_t seen = 0;
  for (const OptionRow& row : option_table()) {
    if (row.group != group) continue;
    ++seen;
    if (seen > 1) names += seen == count ? " or " : ", ";
    names += row.name;
  }
  return "give " + names + " once";
}

}  // namespace

RunOptions parse_command_line(int argc, const char* const* argv) {
  RunOptions line;
  // Returns a copy of the options as they stand, with settings from earlier words still in it, so
  // the action has to be looked at first.
  auto refuse = [&line](std::string complaint) {
    line.action = RunOptions::Action::kRefuse;
    line.complaint = std::move(complaint);
    return line;
  };
  // The group of each option given so far that belongs to one; a handful at most.
  constexpr std::size_t kGroupsMax = 8;
  std::string_view groups_given[kGroupsMax];
  std::size_t group_count = 0;
  bool options_ended = false;
  for (int next = 1; next < argc; ++next) {
    const std::string_view word = argv[next];
    // A lone "-" is a name, as everywhere else; "--" makes every later word a name.
    if (options_ended || word.size() < 2 || word[0] != '-') {
      if (line.parameter_file != nullptr) {
        return refuse(quoted_refusal(
            "", word,
            " is a second parameter file: give one, and quote a name that holds a blank, as "
            "in --hide 'TAVO MERK'"));
      }
      // Keeps the pointer into argv, which must outlive the options.
      line.parameter_file = argv[next];
      continue;
    }
    if (word == "--") {
      options_ended = true;
      continue;
    }
    std::optional<std::string_view> value;
    const OptionRow* row = option_named(word, value);
    if (row == nullptr) return refuse(quoted_refusal("unknown option ", word, ""));
    const bool takes_value = !row->value_name.empty();
    if (!takes_value && value)
      return refuse(quoted_refusal("option ", row->name, " takes no value"));
    // The next word is the value whatever it starts with, and stepping over it keeps the loop from
    // reading it as an option.
    if (takes_value && !value && next + 1 < argc) value = argv[++next];
    if (takes_value && (!value || value->empty())) {
      return refuse(quoted_refusal("option ", word, " needs " + std::string(row->value_form)));
    }
    // Drops a value joined by '=', so --date=1994-03-05 becomes --date; without '=' the whole word
    // stays.
    const std::string_view option = word.substr(0, word.find('='));
    // Runs before the group check, so a bad value is reported ahead of a repeated group.
    if (std::optional<std::string> complaint = row->apply(line, option, value.value_or(""))) {
      return refuse(std::move(*complaint));
    }
    if (!row->group.empty()) {
      for (std::size_t i = 0; i < group_count; ++i) {
        // Giving the same option twice is refused here as well, since both share the group.
        if (groups_given[i] == row->group) {
          return refuse(quoted_refusal("", option,
                                       " after another " + std::string(row->group) +
                                           " option: " + group_choice(row->group)));
        }
      }
      if (group_count < kGroupsMax) groups_given[group_count++] = row->group;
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
  // The first day allowed is a 1 January, so comparing years is enough: a clock at 1980-01-01
  // gives a day in 1979 and a complaint.
  if (yesterday.year >= kFirstYear) return "";
  return command_line_refusal(
      "--yesterday would list a day before 1980-01-01, the first a bulletin can show");
}

}  // namespace kestrum
