/*
 * Drives the check from the hide files to the exit status. run() lets the opening go through a
 * run's opens against the foreseen files, rebuilds the run's settings from what was read, and then
 * has each part print its share. Text goes out at once through say(), while findings are collected
 * through find() so that finish() can list them last and let them decide the status. A parameter
 * file that cannot be opened, is a FIFO or ends too soon goes to finish() early. The line position
 * that show_settings leaves behind is what show_lines_left counts on from.
 */
#include "check/parameter_check.h"

#include <memory>
#include <string>
#include <string_view>

#include "check/check_text.h"
#include "check/parameter_check_state.h"

namespace kestrum {

void ParameterCheck::show_settings(int read_count) {
  const ParameterReads& reads = opening_.reads();
  const BulletinTitles& titles = run_settings_.titles;
  if (read_count > 0) say("");
  int line = 1;
  bool rest = false;  // the read takes the rest of a line cut by the read before
  for (int i = 0; i < read_count; ++i) {
    const char* field = setting_text(*settings_, i);
    const std::size_t limit = kSettings[i].limit;
    // The length comes from the read and not from a NUL, so a NUL inside the line does not hide
    // what follows it.
    std::string_view read(field, reads.taken[i]);
    const bool line_end = !read.empty() && read.back() == '\n';
    // A read ends in one of three ways: at its line end, at the limit, or where the file ends.
    // With a limit of 8, eight characters without a line end are a cut, and three without one mean
    // the file ended.
    const bool cut = !line_end && read.size() == limit;
    if (line_end) read.remove_suffix(1);
    std::string heading = setting_name(i) + ", " + (rest ? "rest of line " : "line ") +
                          std::to_string(line) + ": " + shown(read);
    if (cut) heading += ", cut at " + std::to_string(limit) + " characters";
    if (!line_end && !cut) heading += ", where the file ends";
    say(heading);
    // The whole physical line: a cut read's rest is the next read, up to its line end.
    std::string whole(read);
    // The last read has no read after it to join, so there the text stays as it was taken.
    if (cut && i + 1 < read_count) {
      std::string_view remainder(setting_text(*settings_, i + 1), reads.taken[i + 1]);
      if (!remainder.empty() && remainder.back() == '\n') remainder.remove_suffix(1);
      whole += remainder;
    }
    const std::string at_line = "line " + std::to_string(line);
    // Not asked of the rest of a cut line, which is no line of its own, nor of the last setting,
    // which has no next one to be compared with.
    if (!shift_found_ && !rest && i + 1 < kSettingCount && reads_as_next(i, whole)) {
      // The first shift tells where the line went missing; every later one follows from it.
      shift_found_ = true;
      std::string finding = "a line may be missing before " + at_line + ": " + at_line + " " +
                            shown(whole) + " reads as " + setting_name(i + 1) + ", and " +
                            setting_name(i) + " takes it";
      if (cut) finding += " only in part, " + shown(read) + ", so the later settings shift";
      find(std::move(finding));
    } else if (cut) {
      shift_found_ = true;  // the later settings are shifted already
      // One less than the limit because the line end takes a place in the read: with a limit of
      // 10, nine characters and their LF fit, while ten characters leave the LF to be read as the
      // next setting.
      find(at_line + " is too long for " + setting_name(i) + ", " + std::to_string(limit - 1) +
           " characters at most: " +
           (i + 1 < kSettingCount
                ? "its rest becomes " + setting_name(i + 1) + " and shifts the later ones"
                : std::string("its rest is never read")));
    }

    // As resolve_path decides: one character or none, the line end counted, gives the default.
    const bool by_default = visible_text(field).size() <= 1;
    // The ANSI bulletin's path is handled by the default branch, so a setting added without a case
    // of its own would be explained as that path.
    std::string meaning;
    switch (i) {
      case kFirstTitle:
        meaning = title_meaning(i, titles.first);
        break;
      case kSecondTitle:
        meaning = title_meaning(i, titles.second);
        break;
      case kLocalLogons:
        if (run_settings_.filter.hide_local_logons) {
          meaning = "local calls hidden";
        } else {
          meaning = "local calls listed";
          if (settings_->local_logons[0] == 'n') {
            find(setting_name(i) +
                 " begins with a lower-case n: local calls are listed, only an upper-case N "
                 "hides them");
          }
        }
        break;
      case kLogPath:
        trailing_blanks(i, opening_.path(RunFileRole::kActivityLog));
        meaning = log_meaning(by_default);
        break;
      case kTagFilter:
        meaning = filter_meaning();
        break;
      case kTextBulletinPath:
        trailing_blanks(i, opening_.path(RunFileRole::kTextBulletin));
        meaning = bulletin_meaning(RunFileRole::kTextBulletin, by_default);
        break;
      default:
        trailing_blanks(i, opening_.path(RunFileRole::kAnsiBulletin));
        meaning = bulletin_meaning(RunFileRole::kAnsiBulletin, by_default);
        break;
    }
    say("  " + meaning);

    // Stored before the line number moves on, so after the last pass these tell where the final
    // read stood. The number moves only past a line end, which keeps a cut line and its rest on
    // the same number.
    last_line_ = line;
    last_cut_ = cut;
    rest = cut;
    if (line_end) ++line;
  }
}

// Goes on with the reader the settings were read from, so it must come after show_settings, and it
// uses up the rest of the file. If nothing is left, it says nothing.
void ParameterCheck::show_lines_left(TextReader& file) {
  // Read on past the seventh setting, as a run never does, to count what it leaves; an
  // endless file is given up on after as many reads as any notes would take.
  constexpr int kReadsAtMost = 1000;
  char scratch[257];
  std::string first;
  int first_line = last_cut_ ? last_line_ : last_line_ + 1;
  int line = first_line;
  bool ended = true;  // the last read ended a line
  bool any = false;
  int count = 0;
  // A line may take several reads, and only the one that brings its line end moves the number: 600
  // characters and an LF come as 256, 256 and 89 bytes and count as one line.
  for (; count < kReadsAtMost; ++count) {
    const std::size_t taken = file.read_line(scratch, sizeof scratch - 1);
    if (taken == 0) break;
    if (!any) {
      std::string_view text(scratch, taken);
      if (text.back() == '\n') text.remove_suffix(1);
      // Enough to know the line by; an endless run of NULs would fill the screen.
      constexpr std::size_t kQuoted = 60;
      first = shown(text.substr(0, kQuoted)) + (text.size() > kQuoted ? "..." : "");
    }
    any = true;
    ended = scratch[taken - 1] == '\n';
    if (ended) ++line;
  }
  if (!any) return;
  // Here the end was not seen, so the finding names no last line.
  if (count == kReadsAtMost) {
    find("everything from " + std::string(last_cut_ ? "the rest of line " : "line ") +
         std::to_string(first_line) + " on is never read, starting " + first);
    return;
  }
  const int last = ended ? line - 1 : line;
  auto lines = [](int from, int to) {
    return from == to ? "line " + std::to_string(from)
                      : "lines " + std::to_string(from) + " to " + std::to_string(to);
  };
  std::string which;
  bool several = last > first_line;
  if (last_cut_) {
    which = "the rest of line " + std::to_string(first_line);
    if (several) which += " and " + lines(first_line + 1, last);
  } else {
    which = lines(first_line, last);
  }
  find(which + (several ? " are" : " is") + " never read, starting " + first);
}

// Reads the outcome of the opening, so open_all must have run. A FIFO gets here as opened, which
// is why its kind before the open is looked at separately.
void ParameterCheck::error_log_findings() {
  const RunOpening::Step& step = opening_.step(RunFileRole::kErrorLog);
  const std::string error_log = kErrorLogFile;
  if (!step.opened) {
    find(error_log + " cannot be opened for appending here (" + write_failure(error_log) +
         "): a run stops at once");
  } else if (step.before.kind == PathFacts::Kind::kFifo) {
    find(error_log + " is a FIFO: a run waits until something reads it");
  }
}

// The two remarks on locks are said and not found, so they leave the exit status alone; trouble
// with the JSON file is a finding.
void ParameterCheck::command_line_file_findings() {
  const RunOpening::Step& log_step = opening_.step(RunFileRole::kErrorLog);
  if (log_step.opened && log_step.lock == BoardLock::kBusy) {
    say("");
    say("A run of this board holds " + std::string(kErrorLogFile) +
        " now: a run started meanwhile waits for it to end, 60 seconds at most.");
  } else if (log_step.opened && log_step.lock == BoardLock::kNoLocks &&
             log_step.before.kind == PathFacts::Kind::kFile) {
    say("");
    say("The file system gives no locks on " + std::string(kErrorLogFile) +
        ": two runs of this board at once are not kept apart.");
  }
  const RunOpening::Step& json = opening_.step(RunFileRole::kJsonFile);
  // An open that was not reached, because an earlier one stopped the run, is no fault of the JSON
  // file and is passed over.
  if (json.reached && !json.opened) {
    const std::string named = "the JSON file " + path_text(opening_.path(RunFileRole::kJsonFile));
    if (json.named) {
      find(named + " is " + std::string(run_file(*json.named).what) +
           ", which a run never writes over");
    } else if (json.refused_kind) {
      find(named + " is not a regular file, which a run never writes over");
    } else {
      // With the other two causes ruled out, the folder decides the wording, and it is looked up
      // on the disk itself.
      const bool folder = disk_.examine(folder_of(opening_.path(RunFileRole::kJsonFile))).kind ==
                          PathFacts::Kind::kFolder;
      find(named + " cannot be made: " +
           (folder ? "its folder takes no new file" : "its folder does not exist"));
    }
  }
}

void ParameterCheck::parameter_file_findings() {
  const std::string& path = opening_.path(RunFileRole::kParameterFile);
  const RunOpening::Step& step = opening_.step(RunFileRole::kParameterFile);
  const std::string named = "the parameter file " + path_text(path);
  using Kind = PathFacts::Kind;
  if (!step.opened) {
    switch (step.before.kind) {
      case Kind::kMissing:
        find(named +
             (step.before.dangling_link ? " is a symbolic link to nothing" : " does not exist"));
        // Given here because run() goes to finish() when this file is not opened and does not get
        // as far as letter_case_findings.
        letter_case_hint(RunFileRole::kParameterFile);
        return;
      case Kind::kFolder:
        find(named + " is a folder");
        return;
      case Kind::kSocket:
        find(named + " is a socket, which cannot be opened");
        return;
      default:
        find(named + " cannot be read: " + read_failure(path));
        return;
    }
  }
  // The error log is opened for appending, so one that already exists keeps its text; it is empty
  // only when the run itself makes it.
  if (is_error_log(path)) {
    find(named + " is the error log, which a run opens first" +
         (foreseen_.made(kErrorLogFile) ? ", making it empty" : ""));
  }
}

// Follows the pointer without a test, so run() must have rebuilt run_settings_ with the opening's
// names first; the constructor builds it without them.
void ParameterCheck::show_hidden_names() {
  const HiddenNames& names = *run_settings_.filter.hidden_names;
  if (names.empty()) return;
  say("");
  say("Calls left out by name (--hide, --hide-file), upper and lower case alike:");
  for (std::size_t i = 0; i < names.size(); ++i) say("  " + shown(names.name(i)));
  for (const std::string& path : opening_.marked_hide_files()) {
    say("  (" + path_text(path) +
        " begins with a UTF-8 byte order mark, which a run skips as the check did)");
  }
}

int ParameterCheck::finish() {
  say("");
  if (!notes_.empty()) {
    say("Notes:");
    for (const std::string& text : notes_) say("  " + text);
    say("");
  }
  if (findings_.empty()) {
    say("Findings: none");
  } else {
    say("Findings:");
    for (const std::string& finding : findings_) say("  " + finding);
  }
  say("");
  // Only a status of complete gives way to the findings: a failure status from the opens is kept,
  // since it is what the run itself would end with.
  if (status_ == kComplete && !findings_.empty()) status_ = kCheckFindings;
  if (status_ == kComplete) {
    say("Exit status 0: a run would open all its files and write the bulletins.");
  } else if (status_ == kCheckFindings) {
    say("Exit status 8: a run would open all its files and write the bulletins, with the "
        "findings above.");
  } else {
    say("Exit status " + std::to_string(status_) + ": a run would stop with \"" +
        escaped(message_) + "\".");
  }
  console_.flush();
  return status_;
}

int ParameterCheck::run() {
  // A refused hide file stops a run before any file is touched, and the check alike.
  if (std::optional<FileFailure> refusal = opening_.read_hide_files()) {
    console_.write(refusal->detail);
    console_.write("\n");
    console_.flush();
    return refusal->status;
  }
  const std::string parameter_path = parameter_file_path(options_.parameter_file);
  say("The parameter file " + path_text(parameter_path) + ", as a run reads it:");

  // A run takes whatever something writes into a FIFO; reading it here would take it first.
  if (disk_.examine(parameter_path).kind == PathFacts::Kind::kFifo) {
    find("the parameter file " + path_text(parameter_path) +
         " is a FIFO: a run waits for something to write the settings into it, which the "
         "check cannot read without taking them");
    return finish();
  }

  const std::optional<FileFailure> failure = opening_.open_all(true);
  // Built anew because the constructor's copy was made before the parameter file had been read and
  // without the names to hide. The parts below depend on it, so it has to follow the opens and
  // come before them.
  run_settings_ = run_settings(options_, clock_, *settings_, &opening_.hidden_names());
  if (failure) {
    status_ = failure->status;
    // Kept for finish(), which quotes it as the text the run would stop with.
    message_ = std::string(failure->message) + failure->detail;
  }
  error_log_findings();
  command_line_file_findings();
  parameter_file_findings();
  if (!opening_.step(RunFileRole::kParameterFile).opened) return finish();

  // Counts from 1, with 0 for none missing: a 5 means that four settings were read, so indexes 0
  // to 3 are shown and the setting at index 4 is named as the one the file ends before.
  const int missing = opening_.missing_line();
  if (missing != 0) {
    show_settings(missing - 1);
    find("the file ends before " + setting_name(missing - 1));
    return finish();
  }
  show_settings(kSettingCount);
  swapped_bulletins();
  if (TextReader* rest = opening_.parameter_reader()) show_lines_left(*rest);
  folder_findings();
  letter_case_findings();
  owner_findings();
  show_hidden_names();
  show_run_options();
  show_log();
  show_template();
  if (run_settings_.period) show_period();
  return finish();
}

// The check keeps references to all four arguments, but it lives no longer than this call, so they
// need to last only until it returns.
int check_parameter_file(const RunOptions& options, const CalendarDate& clock, FileSystem& files,
                         Console& console) {
  ParameterCheck check(options, clock, files, console);
  return check.run();
}

}  // namespace kestrum
