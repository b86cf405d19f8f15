#include "run/parameter_check.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "run/parameter_file.h"
#include "run/run_sequence.h"

namespace kestrum {
namespace {

constexpr const char* kSettingNames[7] = {"first title",  "second title", "local logons",
                                          "activity log", "tag filter",   "text bulletin",
                                          "ANSI bulletin"};

std::string setting_name(int index) {
  return "setting " + std::to_string(index + 1) + " (" + kSettingNames[index] + ")";
}

// Bytes in quotes, with every byte that would not show as itself, and trailing blanks,
// written out in angle brackets.
std::string shown(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::size_t trailing = bytes.size();
  while (trailing > 0 && bytes[trailing - 1] == ' ') --trailing;
  std::string out = "\"";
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

// The name of a file without its folder.
std::string base_name(const std::string& path) {
#if defined(_WIN32)
  std::size_t cut = path.find_last_of("/\\:");
#else
  std::size_t cut = path.rfind('/');
#endif
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// What a run's opens would find, step by step, without any of them being made.
class RunPreview {
 public:
  explicit RunPreview(FileSystem& files) : files_(files) {}

  PathFacts facts(const std::string& path) { return files_.examine(path); }

  // Whether a run finds `path` to be the same existing file as one of `others`, as it asks
  // before opening a file that it would empty or read; by then it has created the files
  // `made`.
  bool names_one_of(const std::string& path, std::initializer_list<std::string> others,
                    std::initializer_list<std::string> made) {
    for (const std::string& other : others) {
      if (same_file_then(path, other, made)) return true;
    }
    return false;
  }

 private:
  // Two new files in one place: the same name in the same folder.
  bool same_new_place(const std::string& a, const std::string& b) {
    if (a == b) return true;
    if (base_name(a) != base_name(b)) return false;
    PathFacts fa = files_.examine(folder_of(a));
    PathFacts fb = files_.examine(folder_of(b));
    return fa.id && fb.id && *fa.id == *fb.id;
  }

  bool made_by_then(const std::string& path, std::initializer_list<std::string> made) {
    for (const std::string& file : made) {
      if (same_new_place(path, file)) return true;
    }
    return false;
  }

  bool same_file_then(const std::string& a, const std::string& b,
                      std::initializer_list<std::string> made) {
    PathFacts fa = files_.examine(a);
    PathFacts fb = files_.examine(b);
    using Kind = PathFacts::Kind;
    if (fa.kind == Kind::kFile && fb.kind == Kind::kFile) return fa.id && fb.id && *fa.id == *fb.id;
    // Folders and devices are never taken for a run's file; a file that exists is not one
    // that the run has still to create.
    if (fa.kind != Kind::kMissing || fb.kind != Kind::kMissing) return false;
    return made_by_then(a, made) && made_by_then(b, made) && same_new_place(a, b);
  }

  FileSystem& files_;
};

class Check {
 public:
  Check(FileSystem& files, Console& console, const HiddenNames& hidden_names)
      : files_(files), preview_(files), console_(console), hidden_names_(hidden_names) {}
  int run(const char* parameter_argument);

 private:
  void say(std::string_view line) {
    console_.write(line);
    console_.write("\n");
  }
  void find(std::string finding) { findings_.push_back(std::move(finding)); }
  // The first failure a run meets is the one it ends with.
  void fail(int status, std::string message) {
    if (status_ != kComplete) return;
    status_ = status;
    message_ = std::move(message);
  }
  int finish();

  void show_settings(const ParameterSet& settings, const ParameterReads& reads, int read_count);
  void show_lines_left(TextReader& file);
  // The callers a run leaves out by name, when there are any.
  void show_hidden_names();
  std::string title_meaning(int index, std::string_view title);
  std::string filter_meaning(const ParameterSet& settings);
  void trailing_blanks(int index, std::string_view path);
  std::string log_meaning(const std::string& path, bool by_default);
  std::string bulletin_meaning(int index, const std::string& path, bool by_default);

  FileSystem& files_;
  RunPreview preview_;
  Console& console_;
  const HiddenNames& hidden_names_;
  std::vector<std::string> findings_;
  int status_ = kComplete;
  std::string message_;

  std::string parameter_path_;
  std::string text_path_;
  std::string ansi_path_;
  std::string log_path_;
  // What the run's opens would meet, found while the settings are shown.
  bool text_refused_ = false;
  bool ansi_refused_ = false;
  bool log_refused_ = false;
  // Where the seven reads ended: the physical line of the last, and whether it was cut.
  int last_line_ = 0;
  bool last_cut_ = false;
};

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

std::string Check::filter_meaning(const ParameterSet& settings) {
  const CallFilter filter = call_filter(settings);
  std::string_view line = filter.tags;
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (filter.mode == CallFilter::Mode::kListNone) {
    if (line.empty()) {
      find(setting_name(4) + " is empty: no call will ever be listed");
    } else {
      find(setting_name(4) + " begins with " + shown(line.substr(0, 1)) +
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
    find(setting_name(4) + " holds " + shown(outside) +
         " outside brackets: a call tag matches only with its brackets, as in [Line 9]");
  }
  const bool exclude = filter.mode == CallFilter::Mode::kExclude;
  if (tags.empty())
    return exclude ? "excludes no tag: every call is listed" : "includes no tag: no call is listed";
  std::string meaning =
      exclude ? "lists every call but those tagged " : "lists only the calls tagged ";
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (i > 0) meaning += ", ";
    meaning += tags[i];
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

std::string Check::log_meaning(const std::string& path, bool by_default) {
  const std::string where = "reads " + path_text(path) + (by_default ? " (the default): " : ": ");
  const std::string error_log = kErrorLogFile;
  // A bulletin that is the log as it stands is refused before the log is opened; only a
  // bulletin that the run creates can be the log by then.
  const bool names_text =
      preview_.names_one_of(path, {text_path_}, {error_log, text_path_, ansi_path_});
  const bool names_ansi =
      !names_text && preview_.names_one_of(path, {ansi_path_}, {error_log, text_path_, ansi_path_});
  log_refused_ = true;
  PathFacts facts = preview_.facts(path);
  const std::string consequence = ": a run ends with status 1 and leaves both bulletins empty";
  if (facts.kind == PathFacts::Kind::kMissing) {
    if (names_text || names_ansi) {
      const char* which = names_text ? "the text bulletin" : "the ANSI bulletin";
      find(setting_name(3) + " names " + which + ", which a run creates empty first" + consequence);
      return where + which;
    }
    if (preview_.names_one_of(path, {error_log}, {error_log})) {
      // The run has created the error log by then, and reads it as an empty log.
      find(setting_name(3) + " names the error log, " + error_log + ": a run lists no call");
      log_refused_ = false;
      return where + "the error log";
    }
    find(setting_name(3) + " names " + path_text(path) + ", which does not exist" + consequence);
    return where + "no such file";
  }
  if (facts.kind == PathFacts::Kind::kFolder) {
    find(setting_name(3) + " names " + path_text(path) + ", which is a folder" + consequence);
    return where + "a folder, not a file";
  }
  if (!facts.readable) {
    find(setting_name(3) + " names " + path_text(path) + ", which cannot be read" + consequence);
    return where + "a file that cannot be read";
  }
  log_refused_ = names_text || names_ansi;
  if (preview_.names_one_of(path, {error_log}, {error_log})) {
    find(setting_name(3) + " names the error log, " + error_log +
         ": a run reads its records as the log");
    return where + "the error log";
  }
  return where + "a readable file";
}

std::string Check::bulletin_meaning(int index, const std::string& path, bool by_default) {
  const std::string where = "writes " + path_text(path) + (by_default ? " (the default): " : ": ");
  const PathFacts facts = preview_.facts(path);
  const std::string refused =
      ": a run refuses it with status " + std::to_string(index == 5 ? 5 : 6);
  struct Named {
    const std::string* path;
    const char* what;
  };
  // The text bulletin first: when a log setting names it too, it is what the sysop meant.
  const Named run_files[] = {{&text_path_, "the text bulletin"},
                             {&log_path_, "the activity log"},
                             {&parameter_path_, "the parameter file"},
                             {nullptr, "the error log"}};
  const std::string error_log = kErrorLogFile;
  bool& refusal = index == 5 ? text_refused_ : ansi_refused_;
  refusal = true;
  for (const Named& named : run_files) {
    if (index == 5 && named.path == &text_path_) continue;
    const std::string& other = named.path != nullptr ? *named.path : error_log;
    const bool same = index == 5 ? preview_.names_one_of(path, {other}, {error_log})
                                 : preview_.names_one_of(path, {other}, {error_log, text_path_});
    if (same) {
      find(setting_name(index) + " names " + named.what + refused);
      return where + named.what;
    }
  }
  if (facts.kind == PathFacts::Kind::kFolder) {
    find(setting_name(index) + " names " + path_text(path) + ", which is a folder" + refused);
    return where + "a folder, not a file";
  }
  if (facts.kind == PathFacts::Kind::kMissing) {
    if (facts.writable) {
      refusal = false;
      return where + "a new file";
    }
    const std::string folder = folder_of(path);
    PathFacts folder_facts = preview_.facts(folder);
    if (folder_facts.kind != PathFacts::Kind::kFolder) {
      find(setting_name(index) + " names " + path_text(path) + ", whose folder " +
           path_text(folder) + " does not exist" + refused);
      return where + "its folder does not exist";
    }
    find(setting_name(index) + " names " + path_text(path) + ", whose folder " + path_text(folder) +
         " takes no new files" + refused);
    return where + "its folder takes no new files";
  }
  if (!facts.writable) {
    find(setting_name(index) + " names " + path_text(path) + ", which cannot be written" + refused);
    return where + "a file that cannot be written";
  }
  refusal = false;
  if (facts.kind == PathFacts::Kind::kOther) return where + "a device, written to";
  return where + "an existing file, emptied and rewritten on every run";
}

void Check::show_settings(const ParameterSet& settings, const ParameterReads& reads,
                          int read_count) {
  const char* const fields[7] = {settings.title_line_1,      settings.title_line_2,
                                 settings.local_logons,      settings.log_path,
                                 settings.tag_filter,        settings.text_bulletin_path,
                                 settings.ansi_bulletin_path};
  const std::size_t limits[7] = {ParameterSet::kTitleLimit,       ParameterSet::kTitleLimit,
                                 ParameterSet::kLocalLogonsLimit, ParameterSet::kPathLimit,
                                 ParameterSet::kTagFilterLimit,   ParameterSet::kPathLimit,
                                 ParameterSet::kPathLimit};
  const BulletinTitles titles = bulletin_titles(settings);
  if (read_count > 0) say("");
  int line = 1;
  bool rest = false;  // the read takes the rest of a line cut by the read before
  for (int i = 0; i < read_count; ++i) {
    std::string_view read(fields[i], reads.taken[i]);
    const bool line_end = !read.empty() && read.back() == '\n';
    const bool cut = !line_end && read.size() == limits[i];
    if (line_end) read.remove_suffix(1);
    std::string heading = setting_name(i) + ", " + (rest ? "rest of line " : "line ") +
                          std::to_string(line) + ": " + shown(read);
    if (cut) heading += ", cut at " + std::to_string(limits[i]) + " characters";
    if (!line_end && !cut) heading += ", where the file ends";
    say(heading);
    if (cut) {
      find("line " + std::to_string(line) + " is too long for " + setting_name(i) + ", " +
           std::to_string(limits[i] - 1) + " characters at most: " +
           (i < 6 ? "its rest becomes " + setting_name(i + 1) + " and shifts the later ones"
                  : std::string("its rest is never read")));
    }

    // As resolve_path decides: one character or none, the line end counted, gives the default.
    const bool by_default = visible_text(fields[i]).size() <= 1;
    std::string meaning;
    switch (i) {
      case 0:
        meaning = title_meaning(i, titles.first);
        break;
      case 1:
        meaning = title_meaning(i, titles.second);
        break;
      case 2:
        if (call_filter(settings).hide_local_logons) {
          meaning = "local calls hidden";
        } else {
          meaning = "local calls listed";
          if (settings.local_logons[0] == 'n') {
            find(setting_name(i) +
                 " begins with a lower-case n: local calls are listed, only an upper-case N "
                 "hides them");
          }
        }
        break;
      case 3:
        trailing_blanks(i, log_path_);
        meaning = log_meaning(log_path_, by_default);
        break;
      case 4:
        meaning = filter_meaning(settings);
        break;
      case 5:
        trailing_blanks(i, text_path_);
        meaning = bulletin_meaning(i, text_path_, by_default);
        break;
      default:
        trailing_blanks(i, ansi_path_);
        meaning = bulletin_meaning(i, ansi_path_, by_default);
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
  // Read on past the seventh setting, as a run never does, to count what it leaves.
  char scratch[257];
  std::string first;
  int first_line = last_cut_ ? last_line_ : last_line_ + 1;
  int line = first_line;
  bool ended = true;  // the last read ended a line
  bool any = false;
  while (std::size_t taken = file.read_line(scratch, sizeof scratch - 1)) {
    if (!any) {
      std::string_view text(scratch, taken);
      if (text.back() == '\n') text.remove_suffix(1);
      first = shown(text);
    }
    any = true;
    ended = scratch[taken - 1] == '\n';
    if (ended) ++line;
  }
  if (!any) return;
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

void Check::show_hidden_names() {
  const HiddenNames& names = hidden_names_;
  if (names.empty()) return;
  say("");
  say("Calls left out by name (--hide, --hide-file), upper and lower case alike:");
  for (std::size_t i = 0; i < names.size(); ++i) say("  " + shown(names.name(i)));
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
  if (status_ == kComplete) {
    say("Exit status 0: a run would open all its files and write the bulletins.");
  } else {
    say("Exit status " + std::to_string(status_) + ": a run would stop with \"" + message_ + "\".");
  }
  console_.flush();
  return status_;
}

int Check::run(const char* parameter_argument) {
  parameter_path_ = parameter_file_path(parameter_argument);
  say("The parameter file " + parameter_path_ + ", as a run reads it:");

  const std::string error_log = kErrorLogFile;
  if (!preview_.facts(error_log).writable) {
    find(error_log + " cannot be opened for appending here: a run stops at once");
    fail(kErrorLogFailed, std::string(kErrorLogMessage));
  }

  std::unique_ptr<ByteSource> source = files_.open_for_reading(parameter_path_);
  if (!source) {
    PathFacts facts = preview_.facts(parameter_path_);
    find("the parameter file " + parameter_path_ +
         (facts.kind == PathFacts::Kind::kMissing  ? " does not exist"
          : facts.kind == PathFacts::Kind::kFolder ? " is a folder"
                                                   : " cannot be read"));
    fail(kParameterFileNotFound, std::string(kParameterFileMessage) + parameter_path_);
    return finish();
  }
  TextReader file(*source);
  auto settings = std::make_unique<ParameterSet>();
  ParameterReads reads;
  const int missing = read_parameter_file(file, *settings, &reads);
  text_path_ = resolve_path(settings->text_bulletin_path, kDefaultTextBulletin);
  ansi_path_ = resolve_path(settings->ansi_bulletin_path, kDefaultAnsiBulletin);
  log_path_ = resolve_path(settings->log_path, kDefaultLogFile);
  if (missing != 0) {
    show_settings(*settings, reads, missing - 1);
    find("the file ends before " + setting_name(missing - 1));
    fail(kParameterLineMissing,
         std::string(kParameterLineMessage) + "line " + std::to_string(missing));
    return finish();
  }
  show_settings(*settings, reads, 7);
  show_lines_left(file);
  show_hidden_names();

  // The opens of a run, in its order; the first that fails ends it.
  if (text_refused_) fail(kTextBulletinFailed, std::string(kTextBulletinMessage) + text_path_);
  if (ansi_refused_) fail(kAnsiBulletinFailed, std::string(kAnsiBulletinMessage) + ansi_path_);
  if (log_refused_) fail(kLogFailed, std::string(kLogMessage) + log_path_);
  return finish();
}

}  // namespace

int check_parameter_file(const RunOptions& options, FileSystem& files, Console& console) {
  Check check(files, console, options.hidden_names);
  return check.run(options.parameter_file);
}

}  // namespace kestrum
