// Whole runs on any parameter file and any activity log, on a disk in memory that may be full,
// failing or laid out wrongly. Whatever happens, the run must end with a status from 0 to 6
// that its console and error log tell; leave the parameter file and the log byte for byte as
// they were; grow the error log by whole records only; touch no bulletin when it fails on the
// parameter file; leave opened bulletins empty when it fails on a later open; and end with
// status 0 only with both bulletins complete. A check of the same disk beforehand changes
// nothing and gives the status of any failure at opening.
//
// Input: two bytes of date, three bytes of faults, then the parameter file and the activity
// log, split at the first 0xFF 0x00 (without it, all of it is the parameter file and the log
// is empty), then, after the first 0xFF 0x01 in the log, the command line: each pair of
// bytes an option of the option table (long or short name, its value attached or apart) with
// a value from a small set, file names among them the run's own files, the hide file, the
// JSON file and its derived temporary name, by other spellings too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "parameter_model.h"
#include "program/run_sequence.h"
#include "run/option_table.h"
#include "support/memory_file.h"
#include "support/memory_file_system.h"
#include "support/run_invariants.h"

namespace {

using kestrum::MemoryFileSystem;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "run: %s\n", what.c_str());
  std::abort();
}

void expect(const std::string& problem) {
  if (!problem.empty()) fail(problem);
}

// Any date from 1 January 1980 to 31 December 2099, day and weekday taken as they come.
kestrum::CalendarDate date_of(std::uint8_t low, std::uint8_t high) {
  unsigned value = static_cast<unsigned>(low) | static_cast<unsigned>(high) << 8;
  return kestrum::CalendarDate{static_cast<int>(1980 + value / 372 % 120),
                               static_cast<int>(value / 31 % 12 + 1),
                               static_cast<int>(value % 31 + 1), static_cast<int>(value % 7)};
}

// The disk's faults, bit by bit.
enum Fault : unsigned {
  kEarlierRecord = 1u << 0,     // KESTRUM.ERR holds an earlier record
  kOldBulletins = 1u << 1,      // both bulletins hold yesterday's bytes
  kTextDiskFull = 1u << 2,      // room for only a part of the text bulletin
  kAnsiDiskFull = 1u << 3,      // room for only a part of the ANSI bulletin
  kLogReadFails = 1u << 4,      // a bad sector in the log
  kLogMissing = 1u << 5,        // no activity log
  kLogDirectory = 1u << 6,      // the log is a directory
  kErrorLogBlocked = 1u << 7,   // KESTRUM.ERR cannot be opened
  kParameterBlocked = 1u << 8,  // KESTRUM.CFG cannot be read
  kTextBlocked = 1u << 9,       // KESTRUM.BBS cannot be written
  kAnsiBlocked = 1u << 10,      // KESTRUM.SCR is a directory
  // Bits 11 to 15 size the room on a full disk; the third fault byte holds the closes.
  kTextCloseFails = 1u << 16,      // closing KESTRUM.BBS reports an error
  kAnsiCloseFails = 1u << 17,      // closing KESTRUM.SCR reports an error
  kErrorLogCloseFails = 1u << 18,  // closing KESTRUM.ERR reports an error
};

// The values an option may get, by the name of its value.
constexpr std::string_view kFiles[] = {
    "KESTRUM.CFG", "KESTRUM.ERR", "KESTRUM.BBS",  "KESTRUM.SCR",      "ACTIVITY.1", "H.TXT",
    "./H.TXT",     "day.json",    "pub/day.json", "day.json.1.0.tmp", "none/x",     "pub",
};
constexpr std::string_view kDates[] = {"2026-12-22", "1980-01-01", "1979-12-31",
                                       "2026-02-30", "2099-12-31", "x"};
constexpr std::string_view kNames[] = {"TAVO MERK", "ROBIN", "", "A\x1b[2J",
                                       "TWENTY ONE CHARACTERS"};
constexpr std::string_view kEncodings[] = {"cp437", "utf-8", "UTF-8", ""};
constexpr std::string_view kStray[] = {"--", "-", "--nothing", "SECOND.CFG", "-x"};

template <std::size_t N>
std::string_view pick(const std::string_view (&values)[N], std::uint8_t byte) {
  return values[byte % N];
}

// The command line of the run, from pairs of bytes.
std::vector<std::string> command_line(std::string_view bytes) {
  std::vector<std::string> words;
  const auto table = kestrum::option_table();
  for (std::size_t i = 0; i + 1 < bytes.size() && words.size() < 16; i += 2) {
    const auto a = static_cast<std::uint8_t>(bytes[i]);
    const auto b = static_cast<std::uint8_t>(bytes[i + 1]);
    const std::size_t at = a % (table.size() + 1);
    if (at == table.size()) {
      words.emplace_back(pick(kStray, b));
      continue;
    }
    const kestrum::OptionRow& row = table[at];
    std::string name(row.short_name.empty() || (a & 0x80) == 0 ? row.name : row.short_name);
    if (row.value_name.empty()) {
      words.push_back(name);
      continue;
    }
    std::string_view value = row.value_name == "FILE"         ? pick(kFiles, b)
                             : row.value_name == "YYYY-MM-DD" ? pick(kDates, b)
                             : row.value_name == "NAME"       ? pick(kNames, b)
                                                              : pick(kEncodings, b);
    if ((b & 0x80) != 0 && name.substr(0, 2) == "--") {
      words.push_back(name + "=" + std::string(value));
    } else {
      words.push_back(name);
      words.emplace_back(value);
    }
  }
  return words;
}

// The value given to `option`, or nothing.
std::string value_of(const std::vector<std::string>& words, std::string_view option) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == option && i + 1 < words.size()) return words[i + 1];
    if (words[i].rfind(std::string(option) + "=", 0) == 0)
      return words[i].substr(option.size() + 1);
  }
  return "";
}

bool holds(const std::vector<std::string>& words, std::string_view word) {
  for (const std::string& w : words) {
    if (w == word || w.rfind(std::string(word) + "=", 0) == 0) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const kestrum::CalendarDate date = date_of(data[0], data[1]);
  const unsigned faults = static_cast<unsigned>(data[2]) | static_cast<unsigned>(data[3]) << 8 |
                          static_cast<unsigned>(data[4]) << 16;
  // The high bits of the fault bytes size the room on a full disk and place the bad sector.
  const std::size_t room = static_cast<std::size_t>(data[3] >> 3) * 97;
  std::string_view input(reinterpret_cast<const char*>(data) + 5, size - 5);
  std::size_t split = input.find(std::string_view("\xff\0", 2));
  std::string_view parameters = input.substr(0, split);
  std::string_view log = split == std::string_view::npos ? "" : input.substr(split + 2);
  std::vector<std::string> words;
  if (std::size_t line = log.find(std::string_view("\xff\x01", 2)); line != log.npos) {
    words = command_line(log.substr(line + 2));
    log = log.substr(0, line);
  }
  // What a command line of actions asks instead of a run, and what makes its files other.
  const bool action = holds(words, "--help") || holds(words, "-h") || holds(words, "--version") ||
                      holds(words, "-V") || holds(words, "--check");
  const bool plain_console = !holds(words, "--quiet") && !holds(words, "-q");
  const bool cp437 = !holds(words, "--encoding");

  MemoryFileSystem files;
  files.files["KESTRUM.CFG"].bytes = parameters;
  if (!(faults & kLogMissing)) files.files["ACTIVITY.1"].bytes = log;
  if (faults & kEarlierRecord) {
    files.files["KESTRUM.ERR"].bytes = "01-01-80\r\nCannot find logfile : ACTIVITY.1\r\n";
  }
  if (faults & kOldBulletins) {
    files.files["KESTRUM.BBS"].bytes = "yesterday\r\n";
    files.files["KESTRUM.SCR"].bytes = "yesterday\r\n";
  }
  if (faults & kTextDiskFull) files.files["KESTRUM.BBS"].capacity = room;
  if (faults & kAnsiDiskFull) files.files["KESTRUM.SCR"].capacity = room;
  if ((faults & kLogReadFails) && !(faults & kLogMissing)) {
    files.files["ACTIVITY.1"].read_fails_at = room * 8;
  }
  if ((faults & kLogDirectory) && !(faults & kLogMissing)) {
    files.files["ACTIVITY.1"].directory = true;
  }
  if (faults & kErrorLogBlocked) files.files["KESTRUM.ERR"].unwritable = true;
  if (faults & kParameterBlocked) files.files["KESTRUM.CFG"].unreadable = true;
  if (faults & kTextBlocked) files.files["KESTRUM.BBS"].unwritable = true;
  if (faults & kAnsiBlocked) files.files["KESTRUM.SCR"].directory = true;
  if (faults & kTextCloseFails) files.files["KESTRUM.BBS"].close_fails = true;
  if (faults & kAnsiCloseFails) files.files["KESTRUM.SCR"].close_fails = true;
  if (faults & kErrorLogCloseFails) files.files["KESTRUM.ERR"].close_fails = true;
  // The hide file, and a folder for the JSON file; the first temporary name is taken now
  // and then.
  files.files["H.TXT"].bytes = (faults & kEarlierRecord) ? "\xEF\xBB\xBFROBIN\r\n" : "# none\r\n";
  files.files["pub"].directory = true;
  if (faults & kLogReadFails) files.files["day.json.1.0.tmp"].bytes = "planted";
  const std::map<std::string, MemoryFileSystem::File> before = files.files;

  // The check beforehand touches nothing, and foretells every failure at opening.
  int checked;
  {
    kestrum::MemorySink check_out;
    kestrum::Console console(check_out, false);
    std::vector<const char*> argv = {"kestrum", "--check"};
    for (const std::string& word : words) argv.push_back(word.c_str());
    checked =
        kestrum::run_kestrum(static_cast<int>(argv.size()), argv.data(), date, files, console);
  }
  if (files.files.size() != before.size()) fail("the check created a file");
  for (const auto& [name, file] : before) {
    if (!files.exists(name) || files.bytes(name) != file.bytes) fail("the check changed " + name);
  }

  kestrum::MemorySink out;
  int status;
  {
    kestrum::Console console(out, false);
    std::vector<const char*> argv = {"kestrum"};
    for (const std::string& word : words) argv.push_back(word.c_str());
    status = kestrum::run_kestrum(static_cast<int>(argv.size()), argv.data(), date, files, console);
  }
  if (status < 0 || (status == 8 && !action) || status > 11) fail("exit status out of range");
  // A refused command line, or one that asks for help, the version or the check, touches no
  // file; the check refuses what the run refuses.
  if (status == 7 || action) {
    if (status == 7 && checked != 7) fail("the check took a command line that the run refused");
    if (files.files.size() != before.size()) fail("a command line of no run created a file");
    for (const auto& [name, file] : before) {
      if (!files.exists(name) || files.bytes(name) != file.bytes) fail("it changed " + name);
    }
    return 0;
  }
  // No temporary JSON file is left, whatever the end: FILE.PID.N.tmp.
  const std::string json_path = value_of(words, "--json");
  for (const auto& [name, file] : files.files) {
    if (!json_path.empty() && name.rfind(json_path + ".1.", 0) == 0 && !before.count(name) &&
        name.size() >= 4 && name.substr(name.size() - 4) == ".tmp") {
      fail("a temporary file was left: " + name);
    }
  }

  // The files the run only reads are as they were: the parameter file, and the activity log
  // that its settings name.
  const kestrum::model::Settings settings = kestrum::model::read_settings(parameters);
  std::vector<std::string> read_only = {"KESTRUM.CFG"};
  if (settings.missing == 0) {
    // A log named KESTRUM.ERR is the error log, which a failing run appends to: its growth is
    // checked below.
    const std::string log_name = kestrum::model::path(settings.taken[3], "ACTIVITY.1");
    if (log_name != "KESTRUM.ERR") read_only.push_back(log_name);
  }
  for (const std::string& name : read_only) {
    auto was = before.find(name);
    if (was == before.end()) continue;
    if (!files.exists(name)) fail(name + " is gone");
    expect(kestrum::run_invariants::unchanged(name, was->second.bytes, files.bytes(name)));
  }

  // The error log grew by whole records, and the console tells each of them.
  auto error_log_before = before.find("KESTRUM.ERR");
  std::string earlier = error_log_before == before.end() ? "" : error_log_before->second.bytes;
  std::string now = files.exists("KESTRUM.ERR") ? files.bytes("KESTRUM.ERR") : "";
  std::vector<std::string> told;
  std::string dmy = kestrum::compute_today(date).dmy_dash;
  expect(kestrum::run_invariants::error_log_growth(earlier, now, {dmy}, told));
  if (plain_console) expect(kestrum::run_invariants::console_tells(out.bytes(), status, told));

  // Every other file the run wrote or created; the JSON file is held apart.
  std::vector<std::string> written;
  bool json_written = false;
  for (const auto& [name, file] : files.files) {
    if (name == "KESTRUM.ERR") continue;
    auto had = before.find(name);
    if (file.bytes.rfind("{\n  \"version\": 1,", 0) == 0 &&
        (had == before.end() || had->second.bytes != file.bytes)) {
      json_written = true;
      continue;
    }
    auto was = before.find(name);
    if (was == before.end() || was->second.bytes != file.bytes) written.push_back(name);
  }
  const kestrum::run_invariants::RecordMessage* first =
      told.empty() ? nullptr : kestrum::run_invariants::message_of(told.front());
  // Only a failure once the files are open is beyond what the check can tell: it foresees a
  // complete run then, with findings (8) or without (0).
  // A JSON file refused at the opening leaves both bulletins as they were, and is foreseen.
  const bool late =
      first != nullptr && first->after_finishing && !(status == 10 && written.empty());
  const bool foreseen =
      late ? checked == 0 || checked == 8 : checked == status || (status == 0 && checked == 8);
  if (!foreseen) {
    fail("the check said status " + std::to_string(checked) + ", the run ended with " +
         std::to_string(status));
  }
  if (status == 0 && holds(words, "--json") && !json_written) fail("status 0 without the JSON");
  if (status == 2 || status == 3 || status == 4 || status == 11 || (status == 10 && !late)) {
    if (!written.empty()) fail("a failure before the bulletins touched a file");
  } else if (first != nullptr && !first->after_finishing) {
    for (const std::string& name : written) {
      if (!files.bytes(name).empty()) fail("a failure while opening left a bulletin with bytes");
    }
  } else {
    // The run got to its end: each bulletin that it could write is complete.
    bool text_failed = false;
    bool ansi_failed = false;
    for (const std::string& line : told) {
      text_failed = text_failed || line.rfind("Cannot write TEXT", 0) == 0;
      ansi_failed = ansi_failed || line.rfind("Cannot write ANSI", 0) == 0;
    }
    if (written.size() > 2) fail("a run wrote more files than its two bulletins");
    const std::string* text = nullptr;
    const std::string* ansi = nullptr;
    for (const std::string& name : written) {
      const std::string& bytes = files.bytes(name);
      if (bytes.rfind('\x0c', 0) == 0) text = &bytes;
      if (bytes.rfind('\x1b', 0) == 0) ansi = &bytes;
    }
    // A bulletin whose close failed may be lost: the run must tell it as a failed write.
    for (const std::string& name : written) {
      if (!files.files.at(name).close_fails) continue;
      if (&files.bytes(name) == text && !text_failed) fail("a failed close went untold (TEXT)");
      if (&files.bytes(name) == ansi && !ansi_failed) fail("a failed close went untold (ANSI)");
    }
    if (!cp437) return 0;  // the UTF-8 bulletins are held to the CP437 ones by their own tests
    if (!text_failed) {
      if (text == nullptr) fail("no text bulletin");
      expect(kestrum::run_invariants::complete_text(*text));
    }
    if (!ansi_failed) {
      if (ansi == nullptr) fail("no ANSI bulletin");
      expect(kestrum::run_invariants::complete_ansi(*ansi));
    }
    // Where no input byte is an escape, no title or name can hold a palette sequence.
    if (!text_failed && !ansi_failed && input.find('\x1b') == std::string_view::npos) {
      expect(kestrum::run_invariants::bulletins_agree(*text, *ansi));
    }
  }
  return 0;
}
