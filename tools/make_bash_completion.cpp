// Writes kestrum's bash completion, made from the option table when the program is built:
//   make_bash_completion FILE
#include <cstdio>
#include <string>
#include <string_view>

#include "run/option_table.h"

namespace {

// The words of every option, long and short, for compgen -W.
std::string option_words() {
  std::string words;
  for (const kestrum::OptionRow& row : kestrum::option_table()) {
    if (!words.empty()) words += ' ';
    words += row.name;
    if (!row.short_name.empty()) {
      words += ' ';
      words += row.short_name;
    }
  }
  return words;
}

// A value given as its choices, "cp437|utf-8", is completed from them.
bool is_choice(std::string_view value) {
  return value.find('|') != std::string_view::npos;
}

// The options whose value is a file (or, with `files` false, a value of no choices), joined by
// '|'.
std::string options_taking(bool files) {
  // Two names a and b give "a|b", one bash case pattern that matches either.
  std::string names;
  for (const kestrum::OptionRow& row : kestrum::option_table()) {
    if (row.value_name.empty() || is_choice(row.value_name)) continue;
    // With `files` true this keeps the FILE rows; with false it keeps the others.
    if ((row.value_name == "FILE") != files) continue;
    if (!names.empty()) names += '|';
    names += row.name;
  }
  return names;
}

std::string completion() {
  // The '=' handling must come before the case. For --json=FI bash gives the words "--json", "="
  // and "FI", so prev is "=" and the option stands two words back; the COMP_CWORD test keeps that
  // index from going negative.
  std::string script =
      "# bash completion for kestrum, written from its option table when it was built\n"
      "_kestrum() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} i\n"
      "  # --json=FI: bash splits the word at the '='\n"
      "  if [[ $cur == = ]]; then\n"
      "    cur=\n"
      "  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then\n"
      "    prev=${COMP_WORDS[COMP_CWORD-2]}\n"
      "  fi\n"
      "  # After --, every word is a name.\n"
      "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
      "    if [[ ${COMP_WORDS[i]} == -- ]]; then\n"
      "      mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
      "      return\n"
      "    fi\n"
      "  done\n"
      "  case $prev in\n";
  const std::string files = options_taking(true);
  const std::string others = options_taking(false);
  // An empty list would leave an arm with no pattern, which bash rejects as a syntax error.
  if (!files.empty()) {
    script += "    " + files + ")\n";
    script += "      mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n      return ;;\n";
  }
  for (const kestrum::OptionRow& row : kestrum::option_table()) {
    if (!is_choice(row.value_name)) continue;
    std::string choices(row.value_name);
    // compgen -W splits its list at blanks, so "cp437|utf-8" becomes the two words "cp437 utf-8".
    for (char& c : choices) c = c == '|' ? ' ' : c;
    script += "    " + std::string(row.name) + ")\n";
    script += "      mapfile -t COMPREPLY < <(compgen -W '" + choices + "' -- \"$cur\")\n";
    script += "      return ;;\n";
  }
  // These values can't be guessed, so the arm offers nothing; without it the script would go on to
  // suggest file names.
  if (!others.empty()) {
    script += "    " + others + ")\n";
    script += "      COMPREPLY=()\n      return ;;\n";
  }
  // Reached only when no arm matched prev, since each arm returns. A word starting with '-' gets
  // the options, any other gets file names.
  script +=
      "  esac\n"
      "  if [[ $cur == -* ]]; then\n"
      "    mapfile -t COMPREPLY < <(compgen -W '" +
      option_words() +
      "' -- \"$cur\")\n"
      "    return\n"
      "  fi\n"
      "  mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
      "}\n"
      "complete -o filenames -F _kestrum kestrum\n";
  return script;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("Usage: make_bash_completion FILE\n", stderr);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const std::string script = completion();
  const bool written = std::fwrite(script.data(), 1, script.size(), out) == script.size();
  // fclose comes first in the test so that the file is closed even after a short write. It also
  // flushes buffered bytes, so a full disk may show up only here.
  if (std::fclose(out) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
