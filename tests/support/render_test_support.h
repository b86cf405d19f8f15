// Bulletins captured in memory, and the CP437 glyphs and escape sequences spelled out byte by
// byte, so expectations are written from the layout rules and never from our own tables.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/text_writer.h"
#include "render/bulletin_pair.h"
#include "support/memory_file.h"

namespace kestrum::testing {

// CP437 box glyphs.
inline const std::string kBar = "\xb3";
inline const std::string kRule = "\xc4";
inline const std::string kDoubleRule = "\xcd";
inline const std::string kTopLeft = "\xd5";
inline const std::string kTopRight = "\xb8";
inline const std::string kBottomLeft = "\xd4";
inline const std::string kBottomRight = "\xbe";
inline const std::string kLeftTee = "\xc3";
inline const std::string kRightTee = "\xb4";
inline const std::string kDownTee = "\xc2";
inline const std::string kUpTee = "\xc1";
inline const std::string kCross = "\xc5";

// ECMA-48 sequences of the ANSI bulletin.
inline const std::string kBlue = "\x1b[34m";
inline const std::string kRed = "\x1b[31m";
inline const std::string kGreen = "\x1b[32m";
inline const std::string kYellow = "\x1b[33m";
inline const std::string kCyan = "\x1b[36m";
inline const std::string kMagenta = "\x1b[35m";
inline const std::string kWhite = "\x1b[37m";
inline const std::string kClearScreen = "\x1b[2J";
inline const std::string kReset = "\x1b[0m";
inline const std::string kBlinkMagenta = "\x1b[5;35m";
inline const std::string kBrightRed = "\x1b[0;1;31m";

// Every sequence with a readable name, for reports of the colour in force.
inline const std::vector<std::pair<std::string, std::string>> kNamedSequences = {
    {"BLUE", kBlue},
    {"RED", kRed},
    {"GREEN", kGreen},
    {"YELLOW", kYellow},
    {"CYAN", kCyan},
    {"MAGENTA", kMagenta},
    {"WHITE", kWhite},
    {"CLEAR_SCREEN", kClearScreen},
    {"RESET", kReset},
    {"BLINK_MAGENTA", kBlinkMagenta},
    {"BRIGHT_RED", kBrightRed},
};

inline const std::string kCrLf = "\r\n";

// `piece` written `count` times.
inline std::string rep(std::string_view piece, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}
inline std::string blanks(std::size_t count) {
  return std::string(count, ' ');
}

// Bulletin bytes from the notation of a drawn line: box characters as they look (in UTF-8),
// each standing for its one-byte CP437 glyph, and {NAME} for a palette sequence.
inline std::string spelled(std::string_view notation) {
  static const std::pair<std::string_view, const std::string*> kGlyphs[] = {
      {"\u2552", &kTopLeft},     {"\u2500", &kRule},    {"\u2550", &kDoubleRule},
      {"\u2555", &kTopRight},    {"\u2502", &kBar},     {"\u2558", &kBottomLeft},
      {"\u255b", &kBottomRight}, {"\u251c", &kLeftTee}, {"\u2524", &kRightTee},
      {"\u252c", &kDownTee},     {"\u2534", &kUpTee},   {"\u253c", &kCross},
  };
  std::string bytes;
  while (!notation.empty()) {
    std::size_t taken = 0;
    if (notation.front() == '{') {
      const std::size_t close = notation.find('}');
      const std::string_view name = notation.substr(1, close - 1);
      for (const auto& named : kNamedSequences) {
        if (named.first == name) {
          bytes += named.second;
          taken = close + 1;
        }
      }
    } else if (static_cast<unsigned char>(notation.front()) >= 0x80) {
      for (const auto& [shape, glyph] : kGlyphs) {
        if (notation.substr(0, shape.size()) == shape) {
          bytes += *glyph;
          taken = shape.size();
        }
      }
    } else {
      bytes += notation.front();
      taken = 1;
    }
    if (taken == 0) throw std::invalid_argument("not in the notation: " + std::string(notation));
    notation.remove_prefix(taken);
  }
  return bytes;
}

// A rule line: `left`, the runs of the twelve grid columns (5, 6, 20, 4, 3, 3, 3, 3, 3, 4, 4
// and 4 glyphs) with the eleven junctions between them, `right`.
inline std::string rule_line(const std::string& left, const std::array<std::string, 11>& junctions,
                             const std::string& right) {
  const std::size_t runs[12] = {5, 6, 20, 4, 3, 3, 3, 3, 3, 4, 4, 4};
  std::string line = left;
  for (std::size_t i = 0; i < 12; ++i) {
    line += rep(kRule, runs[i]);
    line += i < 11 ? junctions[i] : right;
  }
  return line;
}
inline std::array<std::string, 11> all_junctions(const std::string& junction) {
  std::array<std::string, 11> junctions;
  junctions.fill(junction);
  return junctions;
}

// Lines as a file holds them, each followed by CR LF.
inline std::string joined(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + kCrLf;
  return bytes;
}

// Both bulletins in memory; bytes() closes the writers and gives what the files would hold.
class CapturedBulletins {
 public:
  BulletinPair& pair() { return pair_; }

  const std::string& text() {
    finish();
    return text_sink_.bytes();
  }
  const std::string& ansi() {
    finish();
    return ansi_sink_.bytes();
  }

 private:
  void finish() {
    text_writer_.close();
    ansi_writer_.close();
  }

  MemorySink text_sink_;
  MemorySink ansi_sink_;
  TextWriter text_writer_{text_sink_};
  TextWriter ansi_writer_{ansi_sink_};
  BulletinPair pair_{text_writer_, ansi_writer_};
};

// The name of the sequence that starts at `at`, or nullptr.
inline const std::pair<std::string, std::string>* sequence_at(std::string_view bytes,
                                                              std::size_t at) {
  for (const auto& named : kNamedSequences) {
    if (bytes.substr(at, named.second.size()) == named.second) return &named;
  }
  return nullptr;
}

// The ANSI bytes with every palette sequence taken out.
inline std::string without_sequences(std::string_view ansi) {
  std::string out;
  for (std::size_t at = 0; at < ansi.size();) {
    if (const auto* named = sequence_at(ansi, at)) {
      at += named->second.size();
    } else {
      out += ansi[at++];
    }
  }
  return out;
}

// For each line of the ANSI bytes (split after CR LF): the sequence in force where it starts
// ("" before any) and whether its first byte opens a sequence.
struct LineStart {
  std::string in_force;
  bool opens_with_sequence;
  bool operator==(const LineStart&) const = default;
};
inline std::vector<LineStart> line_starts(std::string_view ansi) {
  std::vector<LineStart> starts;
  std::string in_force;
  bool at_line_start = true;
  for (std::size_t at = 0; at < ansi.size();) {
    const auto* named = sequence_at(ansi, at);
    if (at_line_start) starts.push_back({in_force, named != nullptr});
    at_line_start = false;
    if (named) {
      in_force = named->first;
      at += named->second.size();
    } else {
      at_line_start = ansi.substr(at, 2) == kCrLf;
      at += at_line_start ? 2 : 1;
    }
  }
  return starts;
}

// The lines of a file, each without its CR LF; a last piece without CR LF is kept as it is.
inline std::vector<std::string> lines_of(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find(kCrLf);
    lines.emplace_back(bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 2);
  }
  return lines;
}

}  // namespace kestrum::testing
