#include "run/option_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "run/usage.h"

namespace kestrum {
namespace {

std::string read_source(const std::string& relative) {
  std::ifstream file(std::string(KESTRUM_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A line of roff as groff prints it, less its fonts: the font macros' words (.B, .BR, .IR and
// the like; two-letter ones join their words), the escapes for hyphens, quotes and blanks.
std::string roff_text(const std::string& line) {
  std::string text;
  std::string_view rest = line;
  bool join = false;
  if (!rest.empty() && rest[0] == '.') {
    const std::size_t end = rest.find(' ');
    const std::string_view macro =
        rest.substr(1, end == std::string_view::npos ? rest.size() : end - 1);
    if (macro != "B" && macro != "I" && macro.size() != 2) return "";
    if (macro.size() == 2 && macro.find_first_not_of("BIR") != std::string_view::npos) return "";
    join = macro.size() == 2;
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // Its words, a quoted one with its blanks.
    std::string words;
    bool quoted = false, first = true, in_word = false;
    for (char c : rest) {
      if (c == '"') {
        quoted = !quoted;
        if (!in_word && !first && !join) words += ' ';
        in_word = true;
        continue;
      }
      if (c == ' ' && !quoted) {
        if (in_word) first = false;
        in_word = false;
        continue;
      }
      if (!in_word && !first && !join) words += ' ';
      in_word = true;
      words += c;
    }
    text = words;
  } else {
    text = line;
  }
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      plain += text[i];
      continue;
    }
    const char next = text[++i];
    if (next == '-' || next == ' ') {
      plain += next;
    } else if (next == 'e') {
      plain += '\\';
    } else if (next == 'f') {
      ++i;  // the font's letter
    } else if (next == '(' && text.compare(i + 1, 2, "dq") == 0) {
      plain += '"';
      i += 2;
    } else if (next != '&') {
      plain += '\\';
      plain += next;
    }
  }
  return plain;
}

// The manual page's section `name`: its lines up to the next section.
std::vector<std::string> manual_section(const std::string& name) {
  std::vector<std::string> section;
  bool inside = false;
  for (const std::string& line : lines_of(read_source("docs/kestrum.1"))) {
    if (line.rfind(".SH", 0) == 0) {
      inside = line == ".SH " + name;
      continue;
    }
    if (inside) section.push_back(line);
  }
  return section;
}

// The options' paragraphs of the manual page: each tag line of OPTIONS with the text of its
// paragraph, in their order.
struct ManualOption {
  std::string tag;
  std::string text;
};

std::vector<ManualOption> manual_options() {
  std::vector<ManualOption> options;
  const std::vector<std::string> section = manual_section("OPTIONS");
  for (std::size_t i = 0; i < section.size(); ++i) {
    if (section[i] == ".TP" && i + 1 < section.size()) {
      options.push_back({section[++i], ""});
    } else if (section[i] == ".PP") {
      break;
    } else if (!options.empty()) {
      const std::string words = roff_text(section[i]);
      if (words.empty()) continue;
      if (!options.back().text.empty()) options.back().text += ' ';
      options.back().text += words;
    }
  }
  return options;
}

std::string roff_option(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '-') out += '\\';
    out += c;
  }
  return out;
}

// The tag line a row's paragraph has in the manual page, written from the row.
std::string manual_tag(const OptionRow& row) {
  if (!row.value_name.empty()) {
    const std::string value = roff_option(row.value_name);
    return ".BI " + roff_option(row.name) + " \" " + value + "\\fR, \\fP\" " +
           roff_option(row.name) + "= " + value;
  }
  if (!row.short_name.empty()) {
    return ".BR " + roff_option(row.short_name) + " \", \" " + roff_option(row.name);
  }
  return ".B " + roff_option(row.name);
}

TEST(OptionTableTest, TheManualPageHasAParagraphForEveryRowInItsOrderAndNoOther) {
  const std::vector<ManualOption> manual = manual_options();
  std::vector<std::string> tags, expected;
  for (const ManualOption& option : manual) tags.push_back(option.tag);
  for (const OptionRow& row : option_table()) expected.push_back(manual_tag(row));
  EXPECT_EQ(tags, expected);
  for (const OptionRow& row : option_table()) {
    for (const ManualOption& option : manual) {
      if (option.tag != manual_tag(row)) continue;
      EXPECT_NE(option.text.find(row.manual), std::string::npos)
          << row.name << ": its paragraph does not say \"" << row.manual << "\":\n"
          << option.text;
    }
  }
}

// "[--date YYYY-MM-DD | --yesterday] [-q] [--hide NAME]...": the options whose parts meet
// `parts`, as the synopsis gives them, the options of one group in one bracket.
std::string synopsis_options(unsigned parts) {
  std::string text;
  std::set<std::string_view> groups_done;
  auto form = [](const OptionRow& row) {
    std::string one(row.short_name.empty() ? row.name : row.short_name);
    if (!row.value_name.empty()) {
      one += ' ';
      one += row.value_name;
    }
    return one;
  };
  const auto rows = option_table();
  for (const OptionRow& row : rows) {
    if (row.action || (row.parts & parts) == 0) continue;
    if (row.group.empty()) {
      text += " [" + form(row) + "]" + (row.repeats ? "..." : "");
      continue;
    }
    if (!groups_done.insert(row.group).second) continue;
    std::string members;
    for (const OptionRow& other : rows) {
      if (other.group != row.group || other.action || (other.parts & parts) == 0) continue;
      members += (members.empty() ? "" : " | ") + form(other);
    }
    text += " [" + members + "]";
  }
  return text;
}

TEST(OptionTableTest, TheManualPagesSynopsisHasEveryRowWhereItIsHonoured) {
  std::vector<std::string> commands(1);
  for (const std::string& line : manual_section("SYNOPSIS")) {
    if (line == ".br") {
      commands.emplace_back();
      continue;
    }
    const std::string words = roff_text(line);
    if (words.empty()) continue;
    if (!commands.back().empty()) commands.back() += ' ';
    commands.back() += words;
  }
  // A run, then each action of its own; the check takes every option it honours.
  std::vector<std::string> expected = {"kestrum" + synopsis_options(kByRun | kByJson) +
                                       " [--] [PARAMETER-FILE]"};
  for (const OptionRow& row : option_table()) {
    if (!row.action) continue;
    std::string command = "kestrum " + std::string(row.name);
    if (row.parts & kByCheck) command += synopsis_options(kByCheck) + " [--] [PARAMETER-FILE]";
    expected.push_back(command);
  }
  EXPECT_EQ(commands, expected);
}

// The option words of the guide's commands: of each command that starts kestrum in a code span
// or a block, and the first word of a code span that is an option alone ("`--json FILE`").
std::vector<std::string> guide_option_words(const std::string& page) {
  std::vector<std::string> pieces;
  bool in_block = false;
  for (const std::string& line : lines_of(page)) {
    if (line.rfind("```", 0) == 0) {
      in_block = !in_block;
      continue;
    }
    if (in_block) {
      pieces.push_back(line);
      continue;
    }
    for (std::size_t open = line.find('`'); open != std::string::npos;) {
      const std::size_t close = line.find('`', open + 1);
      if (close == std::string::npos) break;
      pieces.push_back(line.substr(open + 1, close - open - 1));
      open = line.find('`', close + 1);
    }
  }
  std::vector<std::string> words;
  for (const std::string& piece : pieces) {
    std::istringstream in(piece);
    std::vector<std::string> all;
    for (std::string word; in >> word;) all.push_back(word);
    if (!all.empty() && all[0].rfind("--", 0) == 0 && all[0].size() > 2 && all[0][2] >= 'a' &&
        all[0][2] <= 'z') {
      words.push_back(all[0]);
      continue;
    }
    bool command = false;
    for (const std::string& word : all) {
      if (word == "|" || word == "&&" || word == "||" || word == ";" || word == "(") {
        command = false;
        continue;
      }
      const bool program =
          word == "kestrum" || word == "kestrum.exe" ||
          (word.size() > 8 && (word.ends_with("/kestrum") || word.ends_with("=kestrum") ||
                               word.ends_with("\\kestrum.exe")));
      if (program) {
        command = true;
        continue;
      }
      if (word == "--") command = false;  // names only from here
      if (command && word.size() > 1 && word[0] == '-') words.push_back(word);
    }
  }
  for (std::string& word : words) word = word.substr(0, word.find('='));
  return words;
}

TEST(OptionTableTest, TheGuideTellsOfEveryRowAndOfNoOtherOption) {
  // Options of other programs that a page quotes alone, and the program they belong to.
  const std::set<std::string> others = {"--prefix" /* cmake --install */, "--ignore-cr" /* aha */,
                                        "--output" /* hyperfine */};
  std::vector<std::string> pages = {"README.md"};
  for (const char* page :
       {"activity-log.md", "exit-statuses.md", "installing.md", "parameter-file.md",
        "performance.md", "publishing.md", "reading-the-bulletin.md", "reliability.md",
        "scheduling.md", "templates.md"}) {
    pages.push_back(std::string("docs/") + page);
  }
  std::set<std::string> told;
  for (const std::string& page : pages) {
    const std::string text = read_source(page);
    ASSERT_FALSE(text.empty()) << page;
    for (const std::string& word : guide_option_words(text)) {
      if (others.count(word) != 0) continue;
      std::optional<std::string_view> value;
      EXPECT_NE(option_named(word, value), nullptr)
          << page << " tells of " << word << ", which is no option of the table";
      told.insert(word);
    }
  }
  for (const OptionRow& row : option_table()) {
    EXPECT_EQ(told.count(std::string(row.name)), 1u)
        << "no page of the guide tells of " << row.name;
  }
}

TEST(OptionTableTest, EveryRowIsWhole) {
  std::set<std::string_view> names;
  for (const OptionRow& row : option_table()) {
    EXPECT_TRUE(row.name.starts_with("--") && row.name.size() > 3) << row.name;
    EXPECT_TRUE(row.short_name.empty() || (row.short_name.size() == 2 && row.short_name[0] == '-'))
        << row.name;
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    if (!row.short_name.empty()) {
      EXPECT_TRUE(names.insert(row.short_name).second) << row.name;
    }
    EXPECT_EQ(row.value_name.empty(), row.value_form.empty()) << row.name;
    EXPECT_FALSE(row.help.empty()) << row.name;
    EXPECT_FALSE(row.manual.empty()) << row.name;
    EXPECT_NE(row.apply, nullptr) << row.name;
    // A setting that no part honours is parsed and then dropped.
    EXPECT_TRUE(row.action || row.parts != 0) << row.name << " is honoured by no part";
    std::optional<std::string_view> value;
    EXPECT_EQ(option_named(row.name, value), &row);
    if (!row.value_name.empty()) {
      const std::string word = std::string(row.name) + "=X";  // the value points into it
      EXPECT_EQ(option_named(word, value), &row);
      EXPECT_EQ(value, "X");
    }
  }
}

// The help is read in a terminal: every option's names begin a line, and every line fits
// 80 columns (see usage_test.cpp).
TEST(OptionTableTest, TheHelpGivesEveryRowItsNamesAndText) {
  const std::string usage = usage_text();
  for (const OptionRow& row : option_table()) {
    std::string names = "\n  ";
    if (!row.short_name.empty()) names += std::string(row.short_name) + ", ";
    names += row.name;
    const std::size_t at = usage.find(names);
    ASSERT_NE(at, std::string::npos) << row.name;
    const std::string first_line(row.help.substr(0, row.help.find('\n')));
    EXPECT_NE(usage.find(first_line, at), std::string::npos) << row.name;
  }
}

}  // namespace
}  // namespace kestrum
