#include "run/parameter_check.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "run/command_line.h"
#include "run/foreseen_files.h"
#include "run/parameter_file.h"
#include "run/run_files.h"
#include "scan/log_survey.h"

namespace kestrum {
namespace {

std::string setting_name(int index) {
  return "setting " + std::to_string(index + 1) + " (" + std::string(kSettings[index].name) + ")";
}

// Bytes with every one that is not printable ASCII, and trailing blanks, written out in angle
// brackets.
std::string escaped(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::size_t trailing = bytes.size();
  while (trailing > 0 && bytes[trailing - 1] == ' ') --trailing;
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == ' ' && i >= trailing) {
      out += "<blank>";
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else if (c == 0) {
      out += "<NUL>";
    } else if (c == '\t') {
      out += "<TAB>";
    } else if (c == '\r') {
      out += "<CR>";
    } else if (c == 0x1b) {
      out += "<ESC>";
    } else if (c == 0x7f) {
      out += "<DEL>";
    } else {
      out += '<';
      out += kHex[c >> 4];
      out += kHex[c & 0x0f];
      out += '>';
    }
  }
  return out;
}

// Bytes in quotes, escaped.
std::string shown(std::string_view bytes) {
  // Appended in steps: a literal plus a temporary string draws a false -Wrestrict from g++ 12.
  std::string out = "\"";
  out += escaped(bytes);
  out += '"';
  return out;
}

// True when `text` holds bytes above 127 and every one of them belongs to a well-formed
// UTF-8 sequence: text written in UTF-8 rather than in the bulletins' CP437.
bool looks_like_utf8(std::string_view text) {
  bool any = false;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                         : lead >= 0xe0 && lead <= 0xef ? 3
                         : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                        : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
    }
    any = true;
    i += length;
  }
  return any;
}

// A path as it stands, or in quotes when it holds a byte that would not show.
std::string path_text(const std::string& path) {
  const std::string quoted = shown(path);
  return quoted.size() == path.size() + 2 ? path : quoted;
}

class Check {
 public:
  Check(const RunOptions& options, const CalendarDate& clock, FileSystem& files, Console& console)
      : options_(options),
        clock_(clock),
        disk_(files),
        foreseen_(files),
        console_(console),
        settings_(std::make_unique<ParameterSet>()),
        opening_(foreseen_, options.parameter_file, *settings_),
        hidden_names_(options.hidden_names) {}
  int run();

 private:
  void say(std::string_view line) {
    console_.write(line);
    console_.write("\n");
  }
  void find(std::string finding) { findings_.push_back(std::move(finding)); }
  int finish();

  void error_log_findings();
  void parameter_file_findings();
  void show_settings(int read_count);
  void show_lines_left(TextReader& file);
  // The callers a run leaves out by name, when there are any.
  void show_hidden_names();
  // What a run will find in the log, read as a run reads it.
  void show_log();
  // A finding when each bulletin's name says it is the other kind.
  void swapped_bulletins();
  std::string title_meaning(int index, std::string_view title);
  std::string filter_meaning();
  void trailing_blanks(int index, std::string_view path);
  std::string log_meaning(bool by_default);
  std::string bulletin_meaning(RunFileRole role, bool by_default);
  // Whether `path` is, by the time a run opens it, the error log.
  bool is_error_log(const std::string& path);

  const RunOptions& options_;
  const CalendarDate& clock_;
  FileSystem& disk_;
  ForeseenFiles foreseen_;
  Console& console_;
  std::unique_ptr<ParameterSet> settings_;
  RunOpening opening_;
  const HiddenNames& hidden_names_;
  std::vector<std::string> findings_;
  int status_ = kComplete;
  std::string message_;
  // Where the seven reads ended: the physical line of the last, and whether it was cut.
  int last_line_ = 0;
  bool last_cut_ = false;
};

bool Check::is_error_log(const std::string& path) {
  std::optional<FileId> id = foreseen_.identify(path);
  return id && foreseen_.identify(kErrorLogFile) == id;
}

std::string Check::title_meaning(int index, std::string_view title) {
  std::string_view text = title;
  if (index == 0 && text.substr(0, 3) == "\xef\xbb\xbf") {
    find(setting_name(index) +
         " begins with a UTF-8 byte-order mark: the header shows it as three characters "
         "before the title");
    text.remove_prefix(3);
  }
  if (looks_like_utf8(text)) {
    find(setting_name(index) +
         " holds UTF-8 text: the bulletins are CP437, where it shows garbled and off-centre");
  }
  if (title.empty()) return "an empty title";
  return "centred in the header: " + shown(title);
}

std::string Check::filter_meaning() {
  const CallFilter filter = call_filter(*settings_);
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
    std::size_t end = line.find_first_of(c == '[' ? " ,\t" : " ,\t[", at + 1);
    if (end == std::string_view::npos) end = line.size();
    if (!outside.empty()) outside += ' ';
    outside += line.substr(at, end - at);
    at = end;
  }
  if (!outside.empty()) {
    find(setting_name(kTagFilter) + " holds " + shown(outside) +
         " outside brackets: a call tag matches only with its brackets, as in [Line 9]");
  }
  const bool exclude = filter.mode == CallFilter::Mode::kExclude;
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

void Check::trailing_blanks(int index, std::string_view path) {
  std::size_t blanks = 0;
  while (blanks < path.size() && path[path.size() - 1 - blanks] == ' ') ++blanks;
  if (blanks == 0) return;
  find(setting_name(index) + " ends in " + std::to_string(blanks) +
#if defined(_WIN32)
       // Windows drops them when it looks the name up.
       (blanks == 1 ? " blank, which Windows leaves" : " blanks, which Windows leaves") +
       " out of the name");
#else
       (blanks == 1 ? " blank, which is" : " blanks, which are") + " part of the path");
#endif
}

std::string Check::log_meaning(bool by_default) {
  const std::string& path = opening_.path(RunFileRole::kActivityLog);
  const RunOpening::Step& step = opening_.step(RunFileRole::kActivityLog);
  const std::string where = "reads " + path_text(path) + (by_default ? " (the default): " : ": ");
  const std::string named = setting_name(kLogPath) + " names " + path_text(path);
  const std::string consequence = ": a run ends with status 1 and leaves both bulletins empty";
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
  find(named + ", which cannot be read" + consequence);
  return where + "a file that cannot be read";
}

std::string Check::bulletin_meaning(RunFileRole role, bool by_default) {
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
      if (step.opened) {
        return where +
               (facts.dangling_link ? "a new file where its symbolic link points" : "a new file");
      }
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
  find(named + ", which cannot be written" + refused);
  return where + "a file that cannot be written";
}

void Check::show_settings(int read_count) {
  const ParameterReads& reads = opening_.reads();
  const BulletinTitles titles = bulletin_titles(*settings_);
  if (read_count > 0) say("");
  int line = 1;
  bool rest = false;  // the read takes the rest of a line cut by the read before
  for (int i = 0; i < read_count; ++i) {
    const char* field = setting_text(*settings_, i);
    const std::size_t limit = kSettings[i].limit;
    std::string_view read(field, reads.taken[i]);
    const bool line_end = !read.empty() && read.back() == '\n';
    const bool cut = !line_end && read.size() == limit;
    if (line_end) read.remove_suffix(1);
    std::string heading = setting_name(i) + ", " + (rest ? "rest of line " : "line ") +
                          std::to_string(line) + ": " + shown(read);
    if (cut) heading += ", cut at " + std::to_string(limit) + " characters";
    if (!line_end && !cut) heading += ", where the file ends";
    say(heading);
    if (cut) {
      find("line " + std::to_string(line) + " is too long for " + setting_name(i) + ", " +
           std::to_string(limit - 1) + " characters at most: " +
           (i + 1 < kSettingCount
                ? "its rest becomes " + setting_name(i + 1) + " and shifts the later ones"
                : std::string("its rest is never read")));
    }

    // As resolve_path decides: one character or none, the line end counted, gives the default.
    const bool by_default = visible_text(field).size() <= 1;
    std::string meaning;
    switch (i) {
      case kFirstTitle:
        meaning = title_meaning(i, titles.first);
        break;
      case kSecondTitle:
        meaning = title_meaning(i, titles.second);
        break;
      case kLocalLogons:
        if (call_filter(*settings_).hide_local_logons) {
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

    last_line_ = line;
    last_cut_ = cut;
    rest = cut;
    if (line_end) ++line;
  }
}

void Check::show_lines_left(TextReader& file) {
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

void Check::error_log_findings() {
  const RunOpening::Step& step = opening_.step(RunFileRole::kErrorLog);
  const std::string error_log = kErrorLogFile;
  if (!step.opened) {
    find(error_log + " cannot be opened for appending here: a run stops at once");
  } else if (step.before.kind == PathFacts::Kind::kFifo) {
    find(error_log + " is a FIFO: a run waits until something reads it");
  }
}

void Check::parameter_file_findings() {
  const std::string& path = opening_.path(RunFileRole::kParameterFile);
  const RunOpening::Step& step = opening_.step(RunFileRole::kParameterFile);
  const std::string named = "the parameter file " + path_text(path);
  using Kind = PathFacts::Kind;
  if (!step.opened) {
    switch (step.before.kind) {
      case Kind::kMissing:
        find(named +
             (step.before.dangling_link ? " is a symbolic link to nothing" : " does not exist"));
        return;
      case Kind::kFolder:
        find(named + " is a folder");
        return;
      case Kind::kSocket:
        find(named + " is a socket, which cannot be opened");
        return;
      default:
        find(named + " cannot be read");
        return;
    }
  }
  if (is_error_log(path)) {
    find(named + " is the error log, which a run opens first" +
         (foreseen_.made(kErrorLogFile) ? ", making it empty" : ""));
  }
}

void Check::show_hidden_names() {
  const HiddenNames& names = hidden_names_;
  if (names.empty()) return;
  say("");
  say("Calls left out by name (--hide, --hide-file), upper and lower case alike:");
  for (std::size_t i = 0; i < names.size(); ++i) say("  " + shown(names.name(i)));
}

namespace {

// Why a call of the listed day is left out, as the log report says it; one row a reason.
constexpr std::string_view kLeftOutTexts[kLeftOutReasons] = {
    "with a logon time out of range",  // LeftOut::kLogonTime
    "as local logons",                 // LeftOut::kLocalLogon
    "by the tag filter",               // LeftOut::kTagFilter
    "by name (--hide)",                // LeftOut::kHiddenName
};

constexpr std::string_view kOtherDateFormTexts[kOtherDateForms] = {
    "a four-digit year",  // OtherDateForm::kFourDigitYear
    "the day first",      // OtherDateForm::kDayFirst
    "another separator",  // OtherDateForm::kOtherSeparator
};

std::string two(unsigned value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
         static_cast<char>('0' + value % 10);
}

std::string date_text(const LogDate& date) {
  return two(date.month) + "-" + two(date.day) + "-" + two(date.year);
}

std::string count_of(std::uint64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string line_list(const LineExamples& examples) {
  std::string out;
  for (std::size_t i = 0; i < examples.shown(); ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(examples.first[i].line);
  }
  if (examples.count > examples.shown()) out += ", ...";
  return out;
}

}  // namespace

namespace {

// Whether the name of `path` ends in one of `endings`, in either letter case.
bool named_like(const std::string& path, std::initializer_list<std::string_view> endings) {
  for (std::string_view ending : endings) {
    if (path.size() < ending.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < ending.size(); ++i) {
      char c = path[path.size() - ending.size() + i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      same = same && c == ending[i];
    }
    if (same) return true;
  }
  return false;
}

}  // namespace

void Check::swapped_bulletins() {
  const std::string& text = opening_.path(RunFileRole::kTextBulletin);
  const std::string& ansi = opening_.path(RunFileRole::kAnsiBulletin);
  // The names boards give them: .BBS or .TXT for plain text, .SCR or .ANS for ANSI colour.
  // Only both together tell: one name alone may be a board's own habit.
  if (!named_like(text, {".SCR", ".ANS"}) || !named_like(ansi, {".BBS", ".TXT"})) return;
  find("the bulletins look swapped: " + setting_name(kTextBulletinPath) + " names " +
       path_text(text) + ", a name for an ANSI bulletin, and " + setting_name(kAnsiBulletinPath) +
       " names " + path_text(ansi) + ", a name for a text bulletin");
}

void Check::show_log() {
  const RunOpening::Step& step = opening_.step(RunFileRole::kActivityLog);
  ByteSource* source = opening_.source(RunFileRole::kActivityLog);
  // Only a stored file is read: a device or a FIFO may never end, or lose what is read.
  if (!step.opened || source == nullptr || step.before.kind != PathFacts::Kind::kFile) return;
  const TodayDate day = compute_today(listed_day(options_, clock_));
  CallFilter filter = call_filter(*settings_);
  filter.hidden_names = &hidden_names_;
  auto log = std::make_unique<SurveyedLog>(*source);
  survey_log(*log, day, filter);
  const SurveyedSource& bytes = log->bytes;
  const LogSurvey& calls = log->calls;

  say("");
  say("The activity log " + path_text(opening_.path(RunFileRole::kActivityLog)) +
      ", as a run reads it:");
  const std::uint64_t lines = bytes.line_feeds + (bytes.bytes > 0 && !bytes.ends_in_line_end);
  const std::uint64_t lone_cr = bytes.carriage_returns - bytes.cr_lf_pairs;
  const std::uint64_t lone_lf = bytes.line_feeds - bytes.cr_lf_pairs;
  std::string ends;
  if (bytes.carriage_returns == 0 && bytes.line_feeds == 0) {
    ends = "no line end";
  } else if (lone_cr == 0 && lone_lf == 0) {
    ends = "line ends CR LF";
  } else if (lone_cr == 0 && bytes.cr_lf_pairs == 0) {
    ends = "line ends LF";
  } else if (bytes.line_feeds == 0) {
    ends = "line ends CR alone";
  } else {
    ends = "line ends mixed: " + std::to_string(bytes.cr_lf_pairs) + " CR LF, " +
           std::to_string(lone_lf) + " LF alone, " + std::to_string(lone_cr) + " CR alone";
  }
  say("  " + count_of(bytes.bytes, "byte", "bytes") + ", " + count_of(lines, "line", "lines") +
      ", " + ends);
  if (lone_cr > 0) {
    find("the log holds " + count_of(lone_cr, "CR", "CRs") +
         " without an LF after it: a run takes no line end there, and reads the lines on "
         "either side as one");
  }
  if (bytes.ctrl_z && bytes.ctrl_z_offset + 1 < bytes.bytes) {
    const std::uint64_t after = bytes.bytes - bytes.ctrl_z_offset - 1;
    say("  a Ctrl-Z on line " + std::to_string(bytes.ctrl_z_line) + " (byte " +
        std::to_string(bytes.ctrl_z_offset + 1) + ") ends it for a run");
    find("a Ctrl-Z on line " + std::to_string(bytes.ctrl_z_line) +
         " of the log ends it for a run: the " + count_of(after, "byte", "bytes") +
         " after it are never read");
  }
  if (bytes.nuls > 0) {
    say("  " + count_of(bytes.nuls, "NUL byte", "NUL bytes") + ", the first on line " +
        std::to_string(bytes.first_nul_line));
    find("the log holds " + count_of(bytes.nuls, "NUL byte", "NUL bytes") + ", the first on line " +
         std::to_string(bytes.first_nul_line) + ": a run's tests of a line stop at a NUL");
  }
  if (calls.calls == 0) {
    say("  no calls");
  } else {
    std::array<LogDate, LogSurvey::kNewestDates> dates;
    std::array<std::uint64_t, LogSurvey::kNewestDates> counts;
    const std::size_t shown_dates = calls.newest_dates(dates, counts);
    std::string line = "  " + count_of(calls.calls, "call", "calls");
    if (shown_dates > 0) line += "; the newest dates:";
    for (std::size_t i = 0; i < shown_dates; ++i) {
      line += (i == 0 ? " " : ", ") + date_text(dates[i]) + " (" + std::to_string(counts[i]) + ")";
    }
    say(line);
  }
  const std::string listed_day =
      stored_text(day.mdy_dash).empty() ? std::string() : std::string(stored_text(day.mdy_dash));
  std::uint64_t left = 0;
  for (std::uint64_t count : calls.left_out) left += count;
  std::string line = "  " + listed_day +
                     ", the day a run lists: " + count_of(calls.listed_day_calls, "call", "calls") +
                     ", " + std::to_string(calls.listed) + " listed";
  if (left > 0) {
    line += ", " + std::to_string(left) + " left out:";
    bool first = true;
    for (std::size_t i = 0; i < kLeftOutReasons; ++i) {
      if (calls.left_out[i] == 0) continue;
      line += (first ? " " : ", ") + std::to_string(calls.left_out[i]) + " " +
              std::string(kLeftOutTexts[i]);
      first = false;
    }
  }
  say(line);
  if (calls.without_sign_off.count > 0) {
    const bool one = calls.without_sign_off.count == 1;
    find(count_of(calls.without_sign_off.count, "call", "calls") + " of " + listed_day +
         (one ? " has no sign-off line and takes in the call after it, header on line "
              : " have no sign-off line and take in the call after them, headers on lines ") +
         line_list(calls.without_sign_off));
  }
  if (calls.other_date_forms.count > 0) {
    std::string finding =
        count_of(calls.other_date_forms.count, "call header line", "call header lines") +
        (calls.other_date_forms.count == 1 ? " carries" : " carry") + " the date in another form:";
    for (std::size_t i = 0; i < calls.other_date_forms.shown(); ++i) {
      const LineExample& example = calls.other_date_forms.first[i];
      finding += std::string(i == 0 ? " " : ", ") + "line " + std::to_string(example.line) + " " +
                 shown(example.found()) + " (" +
                 std::string(kOtherDateFormTexts[static_cast<std::size_t>(example.form)]) + ")";
    }
    if (calls.other_date_forms.count > calls.other_date_forms.shown()) finding += ", ...";
    finding += "; a run looks for MM-DD-YY, MM/DD/YY or MM.DD.YY";
    find(finding);
  }
}

int Check::finish() {
  say("");
  if (findings_.empty()) {
    say("Findings: none");
  } else {
    say("Findings:");
    for (const std::string& finding : findings_) say("  " + finding);
  }
  say("");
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

int Check::run() {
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
  if (failure) {
    status_ = failure->status;
    message_ = std::string(failure->message) + failure->detail;
  }
  error_log_findings();
  parameter_file_findings();
  if (!opening_.step(RunFileRole::kParameterFile).opened) return finish();

  const int missing = opening_.missing_line();
  if (missing != 0) {
    show_settings(missing - 1);
    find("the file ends before " + setting_name(missing - 1));
    return finish();
  }
  show_settings(kSettingCount);
  swapped_bulletins();
  if (TextReader* rest = opening_.parameter_reader()) show_lines_left(*rest);
  show_hidden_names();
  show_log();
  return finish();
}

}  // namespace

int check_parameter_file(const RunOptions& options, const CalendarDate& clock, FileSystem& files,
                         Console& console) {
  Check check(options, clock, files, console);
  return check.run();
}

}  // namespace kestrum
