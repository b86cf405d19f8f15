// The seven-line parameter file: every setting is exactly one bounded line read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "io/text_reader.h"
#include "render/bulletin_header.h"
#include "scan/call_filter.h"

namespace kestrum {

// Each field holds what one bounded read gave, line end included when it fitted, plus a NUL.
struct ParameterSet {
  static constexpr std::size_t kTitleLimit = 70;
  static constexpr std::size_t kLocalLogonsLimit = 4;
  static constexpr std::size_t kPathLimit = 59;
  static constexpr std::size_t kTagFilterLimit = 78;

  char title_line_1[kTitleLimit + 1] = {};
  char title_line_2[kTitleLimit + 1] = {};
  char local_logons[kLocalLogonsLimit + 1] = {};
  char log_path[kPathLimit + 1] = {};
  char tag_filter[kTagFilterLimit + 1] = {};
  char text_bulletin_path[kPathLimit + 1] = {};
  char ansi_bulletin_path[kPathLimit + 1] = {};
};

// The seven settings in the order they are read.
enum Setting : int {
  kFirstTitle,
  kSecondTitle,
  kLocalLogons,
  kLogPath,
  kTagFilter,
  kTextBulletinPath,
  kAnsiBulletinPath,
  kSettingCount
};

struct SettingRow {
  std::string_view name;
  std::size_t limit;  // characters one read takes at most, line end included
  char* (*field)(ParameterSet&);
};

inline constexpr SettingRow kSettings[kSettingCount] = {
    {"first title", ParameterSet::kTitleLimit,
     [](ParameterSet& s) -> char* { return s.title_line_1; }},
    {"second title", ParameterSet::kTitleLimit,
     [](ParameterSet& s) -> char* { return s.title_line_2; }},
    {"local logons", ParameterSet::kLocalLogonsLimit,
     [](ParameterSet& s) -> char* { return s.local_logons; }},
    {"activity log", ParameterSet::kPathLimit, [](ParameterSet& s) -> char* { return s.log_path; }},
    {"tag filter", ParameterSet::kTagFilterLimit,
     [](ParameterSet& s) -> char* { return s.tag_filter; }},
    {"text bulletin", ParameterSet::kPathLimit,
     [](ParameterSet& s) -> char* { return s.text_bulletin_path; }},
    {"ANSI bulletin", ParameterSet::kPathLimit,
     [](ParameterSet& s) -> char* { return s.ansi_bulletin_path; }},
};

// The stored text of a setting, up to its NUL.
inline const char* setting_text(const ParameterSet& settings, int setting) {
  // The table's accessors only point into the set; nothing is written through this one.
  return kSettings[setting].field(const_cast<ParameterSet&>(settings));
}

inline constexpr const char* kDefaultParameterFile = "KESTRUM.CFG";
inline constexpr const char* kDefaultLogFile = "ACTIVITY.1";
inline constexpr const char* kDefaultTextBulletin = "KESTRUM.BBS";
inline constexpr const char* kDefaultAnsiBulletin = "KESTRUM.SCR";

// The parameter file to read: the first argument when it holds a character, else the default.
// Any length is accepted.
std::string parameter_file_path(const char* first_argument);

// How many characters each of the seven reads took, line end included; a setting may hold a
// NUL before its end.
struct ParameterReads {
  std::size_t taken[7] = {};
};

// Fills the seven settings in order. Returns 0 when all seven were read, else the number
// (1 to 7) of the first line that is missing. Nothing after the seventh read is looked at.
// `reads`, when given, gets the length of each read.
int read_parameter_file(TextReader& file, ParameterSet& settings, ParameterReads* reads = nullptr);

// The path that a path setting names: the setting less its line end when it holds more than
// one character (the line end counted), else the default name.
std::string resolve_path(const char* setting, const char* default_name);

// What the settings mean, worked out once from the lines as read.

// The title of a stored parameter line: its visible text less its last byte (the line end, or
// the character the bounded read stopped at). Never reads past the stored line.
std::string_view title_text(const char (&stored)[ParameterSet::kTitleLimit + 1]);

// The two titles of the bulletin header.
BulletinTitles bulletin_titles(const ParameterSet& settings);

// Which calls are listed: only an upper-case "N" on line 3 hides local logons, only an
// upper-case "E" or "I" on line 5 selects a tag filter.
CallFilter call_filter(const ParameterSet& settings);

}  // namespace kestrum
