// What each setting means to a run, as the parameter-file check tells it, with what looks
// wrong about it.
#include <initializer_list>
#include <string>
#include <string_view>

#include "check/check_text.h"
#include "check/parameter_check_state.h"

namespace kestrum {

// Compares the files' identities and not their names, so another spelling that leads to the same
// file counts too. The test of `id` comes first because two empty optionals compare equal: without
// it, a path and an error log that both cannot be identified would pass for one file.
bool ParameterCheck::is_error_log(const std::string& path) {
  std::optional<FileId> id = foreseen_.identify(path);
  return id && foreseen_.identify(kErrorLogFile) == id;
}

// For a path whose open has already failed. It returns the system's reason, as in "Permission
// denied".
std::string ParameterCheck::read_failure(const std::string& path) {
  // The failed open is tried again: a read that fails changes nothing.
  foreseen_.open_for_reading(path);
  // Read straight after the attempt above, so that the reason belongs to this path and not to some
  // other open.
  return system_reason(foreseen_.open_failure());
}

// The counterpart of read_failure for bulletins. It opens for appending, a mode that does not
// empty a file.
std::string ParameterCheck::write_failure(const std::string& path) {
  // Only asked of an open that failed, which fails again without a file being made.
  foreseen_.open_for_appending(path);
  return system_reason(foreseen_.open_failure());
}

// Returns the advice once and an empty string from then on, because one command converts the whole
// file. With UTF-8 in both titles, the finding for setting 1 carries the command and the one for
// setting 2 ends without it. Calling this spends the advice, so call it only where the text is
// really used.
std::string ParameterCheck::conversion_advice() {
  if (conversion_shown_) return {};
  conversion_shown_ = true;
  const std::string path = opening_.path(RunFileRole::kParameterFile);
  // The converted copy beside it, named as the guide names it: the extension NEW.
  const std::size_t dot = path.rfind('.');
  // A dot counts as the start of an extension only after the last slash. KESTRUM.CFG gives
  // KESTRUM.NEW, but a.b/CFG keeps its folder's dot and gives a.b/CFG.NEW.
  const std::size_t slash = path.find_last_of("/\\");
  std::string copy = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                         ? path.substr(0, dot)
                         : path;
  // A parameter file that itself ends in .NEW gets a copy ending in .NEW2. With equal names the
  // shell would empty the file for the redirection before iconv could read it.
  copy += copy.size() < path.size() && path.substr(copy.size()) == ".NEW" ? ".NEW2" : ".NEW";
  // The && lets mv replace the parameter file only when iconv has succeeded. Each name goes
  // through shell_word, because it becomes part of a command line.
  return "; this converts the file to CP437: iconv -f UTF-8 -t CP437//TRANSLIT " +
         shell_word(path) + " >" + shell_word(copy) + " && mv " + shell_word(copy) + " " +
         shell_word(path);
}

// Returns the wording for the report and adds up to two findings on the way, one for a byte-order
// mark and one for UTF-8 text.
std::string ParameterCheck::title_meaning(int index, std::string_view title) {
  std::string_view text = title;
  // Looked for in the first title only, since the mark stands at the very start of a file. A title
  // shorter than three bytes simply compares unequal.
  const bool mark = index == 0 && text.substr(0, 3) == "\xef\xbb\xbf";
  // Removed before the UTF-8 test, because the mark is itself valid UTF-8: a plain title behind it
  // would otherwise be reported twice.
  if (mark) text.remove_prefix(3);
  const bool utf8 = looks_like_utf8(text);
  if (mark) {
    // When the UTF-8 finding is still to come, the advice is left for that one, so the command
    // stands at the end of the last finding about this title.
    find(setting_name(index) +
         " begins with a UTF-8 byte-order mark: the header shows it as three characters "
         "before the title" +
         (utf8 ? std::string() : conversion_advice()));
  }
  if (utf8) {
    find(setting_name(index) +
         " holds UTF-8 text: the bulletins are CP437, where it shows garbled and off-centre" +
         conversion_advice());
  }
  // Goes by the title with its mark, not by `text`: a title made of the mark alone is not empty,
  // and the header would show it.
  if (title.empty()) return "an empty title";
  return "centred in the header: " + shown(title);
}

// Returns what the tag line does, adds findings for what can never match, and fills filter_tags_
// unless the mode lists nothing.
std::string ParameterCheck::filter_meaning() {
  const CallFilter& filter = run_settings_.filter;
  std::string_view line = filter.tags;
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (filter.mode == CallFilter::Mode::kListNone) {
    if (line.empty()) {
      find(setting_name(kTagFilter) + " is empty: no call will ever be listed");
    } else {
      find(setting_name(kTagFilter) + " begins with " + shown(line.substr(0, 1)) +
           ", not E or I: no call will ever be listed");
    }
    return "lists no call";
  }
  // Tags are searched for in the whole line, so only bracketed text can match one.
  std::vector<std::string_view> tags;
  std::string outside;
  // Place 0 holds the mode letter, E or I, so the tags begin after it.
  std::size_t at = 1;
  while (at < line.size()) {
    const char c = line[at];
    if (c == ' ' || c == ',' || c == '\t') {
      ++at;
      continue;
    }
    std::size_t close = c == '[' ? line.find(']', at) : std::string_view::npos;
    if (close != std::string_view::npos) {
      tags.push_back(line.substr(at, close + 1 - at));
      at = close + 1;
      continue;
    }
    // Searching from at + 1 makes each pass move forward, even when the character at `at` is an
    // unclosed bracket. Loose text ends at a blank, comma, tab or opening bracket, so in "I
    // Line[Local]" the word Line is reported and [Local] is still taken as a tag.
    std::size_t end = line.find_first_of(c == '[' ? " ,\t" : " ,\t[", at + 1);
    if (end == std::string_view::npos) end = line.size();
    if (!outside.empty()) outside += ' ';
    outside += line.substr(at, end - at);
    at = end;
  }
  // Stored before the return for an empty list, so a filter line without tags leaves an empty list
  // here too.
  filter_tags_.assign(tags.begin(), tags.end());
  if (!outside.empty()) {
    find(setting_name(kTagFilter) + " holds " + shown(outside) +
         " outside brackets: a call tag matches only with its brackets, as in [Line 9]");
  }
  const bool exclude = filter.mode == CallFilter::Mode::kExclude;
  // The two modes are opposites when no tag is given: "E" alone keeps each call, "I" alone keeps
  // none.
  if (tags.empty())
    return exclude ? "excludes no tag: every call is listed" : "includes no tag: no call is listed";
  std::string meaning =
      exclude ? "lists every call but those tagged " : "lists only the calls tagged ";
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (i > 0) meaning += ", ";
    meaning += escaped(tags[i]);
  }
  return meaning;
}

void ParameterCheck::trailing_blanks(int index, std::string_view path) {
  std::size_t blanks = 0;
  while (blanks < path.size() && path[path.size() - 1 - blanks] == ' ') ++blanks;
  // Only spaces at the very end count; a path ending in a tab gives no finding.
  if (blanks == 0) return;
  // Windows drops them when it looks the name up.
  const std::string meaning =
      system_drops_trailing_blanks()
          ? std::string(blanks == 1 ? " blank, which Windows leaves"
                                    : " blanks, which Windows leaves") +
                " out of the name"
          : std::string(blanks == 1 ? " blank, which is" : " blanks, which are") +
                " part of the path";
  find(setting_name(index) + " ends in " + std::to_string(blanks) + meaning);
}

// Turns what the foreseen opening of the log recorded into one line of the report, with a finding
// wherever the run would fail or read something unexpected. A branch that knows the whole story
// returns at once; a `break` means the open failed and leads to the shared ending.
std::string ParameterCheck::log_meaning(bool by_default) {
  const std::string& path = opening_.path(RunFileRole::kActivityLog);
  const RunOpening::Step& step = opening_.step(RunFileRole::kActivityLog);
  const std::string where = "reads " + path_text(path) + (by_default ? " (the default): " : ": ");
  const std::string named = setting_name(kLogPath) + " names " + path_text(path);
  const std::string consequence = ": a run ends with status 1 and leaves both bulletins empty";
  // Comes before the facts about the path: if it names another of the run's own files, that file
  // is emptied first, so what it held beforehand no longer matters.
  if (step.named) {
    const std::string which(run_file(*step.named).what);
    find(setting_name(kLogPath) + " names " + which + ", which a run creates empty first" +
         consequence);
    return where + which;
  }
  using Kind = PathFacts::Kind;
  const PathFacts& facts = step.before;
  switch (facts.kind) {
    case Kind::kMissing:
      if (facts.dangling_link) {
        find(named + ", a symbolic link to nothing" + consequence);
        return where + "a symbolic link to nothing";
      }
      find(named + ", which does not exist" + consequence);
      return where + "no such file";
    case Kind::kFolder:
      find(named + ", which is a folder" + consequence);
      return where + "a folder, not a file";
    case Kind::kSocket:
      find(named + ", which is a socket and cannot be opened" + consequence);
      return where + "a socket, which cannot be opened";
    case Kind::kFifo:
      if (!step.opened) break;
      find(named + ", a FIFO: a run waits until something writes into it, and reads that");
      return where + "a FIFO, read as something writes into it";
    case Kind::kOther:
      if (!step.opened) break;
      return where + "a device, read until it ends";
    case Kind::kFile:
      if (!step.opened) break;
      if (is_error_log(path)) {
        if (foreseen_.made(path)) {
          // The run has made the error log by then, and reads it as an empty log.
          find(setting_name(kLogPath) + " names the error log, " + kErrorLogFile +
               ": a run lists no call");
        } else {
          find(setting_name(kLogPath) + " names the error log, " + kErrorLogFile +
               ": a run reads its records as the log");
        }
        return where + "the error log";
      }
      return where + "a readable file";
  }
  // Reached only by the kinds that can be opened but were not, which is what read_failure
  // requires.
  const std::string reason = " (" + read_failure(path) + ")";
  find(named + ", which cannot be read" + reason + consequence);
  return where + "a file that cannot be read" + reason;
}

// Serves both bulletins: the row for the role supplies the setting's number and the status of a
// refusal. Apart from the one for a FIFO, each finding here ends with that refusal.
std::string ParameterCheck::bulletin_meaning(RunFileRole role, bool by_default) {
  const RunFileRow& file = run_file(role);
  const std::string& path = opening_.path(role);
  const RunOpening::Step& step = opening_.step(role);
  const int index = file.setting;
  const std::string where = "writes " + path_text(path) + (by_default ? " (the default): " : ": ");
  const std::string named = setting_name(index) + " names " + path_text(path);
  const std::string refused = ": a run refuses it with status " + std::to_string(file.status);
  if (step.named) {
    const std::string which(run_file(*step.named).what);
    find(setting_name(index) + " names " + which + refused);
    return where + which;
  }
  using Kind = PathFacts::Kind;
  const PathFacts& facts = step.before;
  switch (facts.kind) {
    case Kind::kFolder:
      find(named + ", which is a folder" + refused);
      return where + "a folder, not a file";
    case Kind::kSocket:
      find(named + ", which is a socket and cannot be opened" + refused);
      return where + "a socket, which cannot be opened";
    case Kind::kMissing: {
      // A missing bulletin is normal as long as the file can be made, so this gives no finding.
      if (step.opened) {
        return where +
               (facts.dangling_link ? "a new file where its symbolic link points" : "a new file");
      }
      // Tested before the folder, because folder_of(path) is where the link lies, not where it
      // points.
      if (facts.dangling_link) {
        find(named +
             ", a symbolic link to nothing, into a folder that does not exist or takes "
             "no new files" +
             refused);
        return where + "a symbolic link to nothing that a run cannot make";
      }
      const std::string folder = folder_of(path);
      if (disk_.examine(folder).kind != Kind::kFolder) {
        find(named + ", whose folder " + path_text(folder) + " does not exist" + refused);
        return where + "its folder does not exist";
      }
      // What remains: the folder is there, yet the open failed.
      find(named + ", whose folder " + path_text(folder) + " takes no new files" + refused);
      return where + "its folder takes no new files";
    }
    case Kind::kFifo:
      if (!step.opened) break;
      find(named +
           ", a FIFO: a run waits until something reads it, then writes the bulletin "
           "into it");
      return where + "a FIFO, written as something reads it";
    case Kind::kOther:
      if (!step.opened) break;
      return where + "a device, written to";
    case Kind::kFile:
      if (!step.opened) break;
      return where + "an existing file, emptied and rewritten on every run";
  }
  const std::string reason = " (" + write_failure(path) + ")";
  find(named + ", which cannot be written" + reason + refused);
  return where + "a file that cannot be written" + reason;
}

namespace {

// Whether the name of `path` ends in one of `endings`, in either letter case.
bool named_like(const std::string& path, std::initializer_list<std::string_view> endings) {
  for (std::string_view ending : endings) {
    // Besides skipping names that are too short, this keeps the unsigned subtraction below from
    // wrapping round.
    if (path.size() < ending.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < ending.size(); ++i) {
      char c = path[path.size() - ending.size() + i];
      // Only the path's letters are raised to capitals, so the endings passed in must already be
      // in capitals.
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      same = same && c == ending[i];
    }
    if (same) return true;
  }
  return false;
}

}  // namespace

namespace {

// A name such as ACTIVITY.1, KESTRUM.BBS or logs/CALLS: no blank, and a folder or an
// extension of a few letters or digits.
bool looks_like_path(std::string_view text) {
  if (text.empty() || text.find_first_of(" \t") != std::string_view::npos) return false;
  if (text.find_first_of("/\\") != std::string_view::npos) return true;
  const std::size_t dot = text.rfind('.');
  // The extension must have one to three characters, with something before the dot. ACTIVITY.1 has
  // length 10 and its dot at 8, so 10 - 8 - 1 = 1 passes; the return at the end turns down a name
  // that ends in its dot.
  if (dot == std::string_view::npos || dot == 0 || text.size() - dot - 1 > 3) return false;
  for (std::size_t i = dot + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return dot + 1 < text.size();
}

// E or I, and a bracketed tag: a tag filter, not a file name.
bool looks_like_tag_filter(std::string_view text) {
  if (text.size() < 3 || (text[0] != 'E' && text[0] != 'I')) return false;
  // Requiring a blank or bracket after the letter keeps a name such as INFO[1].TXT from passing
  // for a filter.
  if (text[1] != ' ' && text[1] != '[') return false;
  const std::size_t open = text.find('[');
  return open != std::string_view::npos && text.find(']', open) != std::string_view::npos;
}

}  // namespace

// `index` is the setting that took the line; the answer is whether the text looks like the setting
// after it, a sign that a line is missing. For local logons, ACTIVITY.1 reads as a log path, while
// NONE has neither dot nor slash and does not.
bool ParameterCheck::reads_as_next(int index, std::string_view text) {
  switch (index) {
    case kLocalLogons:
      return looks_like_path(text);
    case kLogPath:
      return looks_like_tag_filter(text);
    case kTagFilter:
      return !text.empty() && text[0] != 'E' && text[0] != 'I' && looks_like_path(text);
    default:
      // A title takes any text, and one path reads as well as another.
      return false;
  }
}

void ParameterCheck::swapped_bulletins() {
  const std::string& text = opening_.path(RunFileRole::kTextBulletin);
  const std::string& ansi = opening_.path(RunFileRole::kAnsiBulletin);
  // The names boards give them: .BBS or .TXT for plain text, .SCR or .ANS for ANSI colour.
  // Only both together tell: one name alone may be a board's own habit.
  if (!named_like(text, {".SCR", ".ANS"}) || !named_like(ansi, {".BBS", ".TXT"})) return;
  // With calls.scr as the text bulletin and CALLS.BBS as the ANSI one, both tests match and both
  // names go into a single finding.
  find("the bulletins look swapped: " + setting_name(kTextBulletinPath) + " names " +
       path_text(text) + ", a name for an ANSI bulletin, and " + setting_name(kAnsiBulletinPath) +
       " names " + path_text(ansi) + ", a name for a text bulletin");
}

}  // namespace kestrum
