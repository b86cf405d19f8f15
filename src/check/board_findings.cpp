// What the parameter-file check finds of the board as a whole, beyond each setting: where
// relative paths are taken from, names that differ only in letter case, and, for a check run
// as the superuser, what the user a scheduled run runs as may do.
#include <string>
#include <vector>

#include "check/check_text.h"
#include "check/parameter_check_state.h"
#include "io/folder_names.h"

namespace kestrum {
namespace {

using Kind = PathFacts::Kind;

// "a, b and c".
std::string listed(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
    out += items[i];
  }
  return out;
}

}  // namespace

void ParameterCheck::folder_findings() {
  const std::string& parameter_file = opening_.path(RunFileRole::kParameterFile);
  const std::string there = folder_of(parameter_file);
  if (there == ".") return;
  // The same folder by another spelling ("./KESTRUM.CFG", the whole path) is no other.
  const PathFacts here_facts = disk_.examine(".");
  const PathFacts there_facts = disk_.examine(there);
  if (here_facts.id && there_facts.id && *here_facts.id == *there_facts.id) return;
  // Only a file that the parameter file's folder holds and the current one does not tells
  // that the board is elsewhere; a board may well keep its parameter file in a folder of its
  // own.
  std::vector<std::string> found_there;
  for (const RunFileRow& file : kRunFiles) {
    if (file.role == RunFileRole::kParameterFile || !opening_.step(file.role).reached) continue;
    const std::string& path = opening_.path(file.role);
    if (path.empty() || !is_relative_path(path)) continue;
    const PathFacts from_there = disk_.examine(joined_path(there, path));
    if (from_there.kind == Kind::kMissing) continue;
    const PathFacts from_here = disk_.examine(path);
    if (from_here.kind != Kind::kMissing && from_here.id == from_there.id) continue;
    found_there.push_back(std::string(file.what) + " " + path_text(path));
  }
  if (found_there.empty()) return;
  const std::string here = disk_.current_folder();
  const std::string there_whole =
      is_relative_path(there) && !here.empty() ? joined_path(here, there) : there;
  find("relative paths are taken from the folder a run starts in" +
       (here.empty() ? std::string() : ", " + path_text(here)) +
       ", not from the parameter file's folder " + path_text(there_whole) + ", which holds " +
       listed(found_there) + ": start the run in " + path_text(there_whole) +
       ", or write whole paths in the parameter file");
}

void ParameterCheck::letter_case_hint(RunFileRole role) {
  const RunOpening::Step& step = opening_.step(role);
  if (!step.reached || step.before.kind != Kind::kMissing) return;
  const std::string& path = opening_.path(role);
  const std::optional<std::string> other = disk_.name_in_other_case(path);
  if (!other) return;
  const RunFileRow& file = run_file(role);
  const bool read = file.mode == OpenMode::kRead || file.mode == OpenMode::kReadWhole;
  const std::string named =
      file.setting >= 0 ? setting_name(file.setting) + " names " + path_text(path) + ", which"
                        : std::string(file.what) + " " + path_text(path);
  find(named + (read ? " does not exist, but " : " does not exist yet, but ") + path_text(*other) +
       " does: this system tells names apart by letter case, so a run " +
       (read ? "does not read it" : "makes a new file beside it"));
}

void ParameterCheck::letter_case_findings() {
  for (const RunFileRow& file : kRunFiles) {
    if (file.role != RunFileRole::kParameterFile) letter_case_hint(file.role);
  }
}

std::string ParameterCheck::check_as(const std::string& user) const {
  std::string command = "sudo -u " + user + " kestrum --check";
  switch (options_.day) {
    case RunOptions::Day::kToday:
      break;
    case RunOptions::Day::kYesterday:
      command += " --yesterday";
      break;
    case RunOptions::Day::kGiven: {
      char date[] = "YYYY-MM-DD";
      const CalendarDate& day = options_.given_day;
      write_two_digits(date, day.year / 100 % 100);
      write_two_digits(date + 2, day.year % 100);
      write_two_digits(date + 5, day.month);
      write_two_digits(date + 8, day.day);
      command += " --date " + std::string(date);
      break;
    }
  }
  for (const std::string& hide_file : options_.hide_files) {
    // Appended in steps: a literal plus a temporary string draws a false -Wrestrict from g++ 12.
    command += " --hide-file ";
    command += shell_word(hide_file);
  }
  if (!options_.template_file.empty()) {
    command += " --template ";
    command += shell_word(options_.template_file);
  }
  if (!options_.json_file.empty()) {
    command += " --json ";
    command += shell_word(options_.json_file);
  }
  if (options_.parameter_file != nullptr && *options_.parameter_file != '\0') {
    command += ' ';
    command += shell_word(options_.parameter_file);
  }
  return command;
}

void ParameterCheck::owner_findings() {
  const std::string& parameter_file = opening_.path(RunFileRole::kParameterFile);
  const std::optional<Account> owner = disk_.owner_for_superuser(parameter_file);
  if (!owner) return;
  if (owner->uid == 0) {
    note(
        "the check runs as root, and the parameter file belongs to root: it cannot tell "
        "which user a scheduled run runs as; check as the job's user: " +
        check_as("USER"));
    return;
  }
  const std::string who = owner->name.empty() ? "uid " + std::to_string(owner->uid) : owner->name;
  // sudo takes a uid that has no name with a "#" before it.
  const std::string user = owner->name.empty() ? "'#" + std::to_string(owner->uid) + "'" : who;
  for (const RunFileRow& file : kRunFiles) {
    const RunOpening::Step& step = opening_.step(file.role);
    // A file that fails for the superuser has its finding already.
    if (!step.opened) continue;
    // The row holds the last of the hide files; a run reads every one.
    std::vector<std::string> paths = {opening_.path(file.role)};
    if (file.role == RunFileRole::kHideFile) paths = options_.hide_files;
    for (const std::string& path : paths) judge_for_owner(file, path, *owner, who, user);
  }
}

void ParameterCheck::judge_for_owner(const RunFileRow& file, const std::string& path,
                                     const Account& owner, const std::string& who,
                                     const std::string& user) {
  const bool read = file.mode == OpenMode::kRead || file.mode == OpenMode::kReadWhole;
  // A file a run makes before it reads it is its own.
  if (read && disk_.examine(path).kind == Kind::kMissing) return;
  const Access access = read                              ? Access::kRead
                        : file.mode == OpenMode::kReplace ? Access::kReplace
                                                          : Access::kWrite;
  const AccessVerdict verdict = disk_.access_of(owner, path, access);
  const std::string what = std::string(file.what) + " " + path_text(path);
  const std::string how = path_text(verdict.where) + " has " + verdict.how;
  switch (verdict.kind) {
    case AccessVerdict::Kind::kAllowed:
      break;
    case AccessVerdict::Kind::kRefused:
      find(what + (read ? " cannot be read by " : " cannot be written by ") + who +
           ", who owns the parameter file and so runs the scheduled job: " + how + "; a run as " +
           who + " stops with status " + std::to_string(file.status));
      break;
    case AccessVerdict::Kind::kUnknown:
      note("the check runs as root, and cannot tell whether " + who +
           ", who owns the parameter file, may " + (read ? "read " : "write ") + what + " (" + how +
           "); check as that user: " + check_as(user));
      break;
  }
}

}  // namespace kestrum
