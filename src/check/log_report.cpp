// The parameter-file check's report on the activity log, read with a run's own reader and
// scan.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "check/check_text.h"
#include "check/parameter_check_state.h"
#include "io/fixed_text.h"
#include "run/command_line.h"
#include "scan/log_survey.h"

namespace kestrum {
namespace {

// Why a call of the listed day is left out, as the log report says it; one row a reason.
constexpr std::string_view kLeftOutTexts[kLeftOutReasons] = {
    "with a logon time out of range",  // LeftOut::kLogonTime
    "as local logons",                 // LeftOut::kLocalLogon
    "by the tag filter",               // LeftOut::kTagFilter
    "by name (--hide)",                // LeftOut::kHiddenName
};

// Looked up by the value of an OtherDateForm in show_log, so the rows must keep the order of that
// enum.
constexpr std::string_view kOtherDateFormTexts[kOtherDateForms] = {
    "a four-digit year",  // OtherDateForm::kFourDigitYear
    "the day first",      // OtherDateForm::kDayFirst
    "another separator",  // OtherDateForm::kOtherSeparator
};

// MM-DD-YY, as the log writes it.
std::string date_text(const LogDate& date) {
  // The literal gives both the size and the separators: the digits go over the letters at 0, 3 and
  // 6, and the dashes and the ending NUL stay where they are.
  char text[] = "MM-DD-YY";
  // The remainder keeps each part to its two places: a year of 1995 would be written as 95, and no
  // third digit can run into the dash or the NUL.
  write_two_digits(text, date.month % 100);
  write_two_digits(text + 3, date.day % 100);
  write_two_digits(text + 6, date.year % 100);
  return text;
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

// Whether two tags are one but for the letter case of A to Z.
bool same_but_case(std::string_view a, std::string_view b) {
  // Equal tags give false as well: the filter already matches them, so they are no finding.
  if (a.size() != b.size() || a == b) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    // Folded by hand so that no locale has a say: bytes outside a to z, accented letters among
    // them, are compared as they stand.
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// Compares each tag written in the filter with the tags the survey met on the side where a wrong
// letter case would put their calls. filter_tags_ has to be filled before this runs, as an empty
// list yields no finding.
void ParameterCheck::tag_case_findings(const LogSurvey& calls, const std::string& listed_day) {
  const CallFilter::Mode mode = run_settings_.filter.mode;
  if (mode == CallFilter::Mode::kListNone) return;
  const bool include = mode == CallFilter::Mode::kInclude;
  // Under I a tag in another case leaves its calls out; under E it lets them in.
  const TagCounts& met = include ? calls.tags_left_out : calls.tags_listed;
  for (const std::string& written : filter_tags_) {
    for (std::size_t i = 0; i < met.count; ++i) {
      const TagCounts::Tag& tag = met.tags[i];
      // A cut tag is passed over, since agreeing with a part of it would not show that the whole
      // differs in case alone.
      if (tag.cut || !same_but_case(written, tag.found())) continue;
      std::string finding = setting_name(kTagFilter) + (include ? " includes " : " excludes ") +
                            escaped(written) + ", but " + count_of(tag.calls, "call", "calls") +
                            " of " + listed_day + (tag.calls == 1 ? " is" : " are") + " tagged " +
                            escaped(tag.found()) +
                            ": a tag matches only in the same letter case, so a run ";
      // The ending follows from the mode and from what is left: if the filter includes [Vip] and
      // the day's three calls are all tagged [VIP], calls.listed is 0 and the text says that no
      // call is listed; with other calls listed, it says "leaves them out".
      if (!include) {
        finding += tag.calls == 1 ? "lists it" : "lists them";
      } else if (calls.listed == 0) {
        finding += "lists no call of that day";
      } else {
        finding += tag.calls == 1 ? "leaves it out" : "leaves them out";
      }
      find(finding + "; write " + escaped(tag.found()));
    }
  }
}

// hidden_name_found runs parallel to the names by index, which holds because show_log makes the
// survey with the same filter that is read here. A null pointer means there are no names to look
// for.
void ParameterCheck::hidden_name_findings(const LogSurvey& calls) {
  const HiddenNames* names = run_settings_.filter.hidden_names;
  if (names == nullptr) return;
  for (std::size_t i = 0; i < names->size(); ++i) {
    if (calls.hidden_name_found[i]) continue;
    find("the name to hide " + shown(names->name(i)) +
         " is the name of no call anywhere in the log: a run hides nobody by it");
  }
}

// Surveys the log once, then prints its bytes, its calls and the listed day from that one result.
// It needs the opened source from opening_ and the settings as rebuilt after the parameter file
// was read.
void ParameterCheck::show_log() {
  const RunOpening::Step& step = opening_.step(RunFileRole::kActivityLog);
  ByteSource* source = opening_.source(RunFileRole::kActivityLog);
  // Only a stored file is read: a device or a FIFO may never end, or lose what is read.
  if (!step.opened || source == nullptr || step.before.kind != PathFacts::Kind::kFile) return;
  const TodayDate& day = run_settings_.listed_day;
  const CallFilter& filter = run_settings_.filter;
  auto log = std::make_unique<SurveyedLog>(*source, options_.instruction_set);
  survey_log(*log, day, filter);
  // Both names refer into the object that log owns, so it must live until the last finding below
  // is written.
  const SurveyedSource& bytes = log->bytes;
  const LogSurvey& calls = log->calls;

  say("");
  say("The activity log " + path_text(opening_.path(RunFileRole::kActivityLog)) +
      ", as a run reads it:");
  // A last line without an end still counts: "a", CR LF, "b" has one LF and gives 2 lines, while
  // an empty file gives 0.
  const std::uint64_t lines = bytes.line_feeds + (bytes.bytes > 0 && !bytes.ends_in_line_end);
  // Each CR LF pair is counted among the CRs and among the LFs, so it comes off both: 10 CRs, 12
  // LFs and 9 pairs leave 1 lone CR and 3 lone LFs. The numbers are unsigned, so the pairs must
  // not exceed either count.
  const std::uint64_t lone_cr = bytes.carriage_returns - bytes.cr_lf_pairs;
  const std::uint64_t lone_lf = bytes.line_feeds - bytes.cr_lf_pairs;
  std::string ends;
  // The order of the tests matters: once a file without line ends is ruled out, no lone CR and no
  // lone LF must mean that there are pairs, and without this first test an empty file would be
  // reported as CR LF.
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
  // The offset counts from 0, so a Ctrl-Z that is the very last byte cuts nothing off and is not
  // mentioned. At offset 40 of 100 bytes it is shown as byte 41, with 59 bytes after it.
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
    // The result says how many entries were filled in from the front; the rest of both arrays is
    // uninitialised as far as this method knows and must not be read.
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
  // The sum decides whether reasons are given at all, and reasons with no calls are skipped:
  // counts of 0, 2, 0 and 1 read "3 left out: 2 as local logons, 1 by name (--hide)".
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
  tag_case_findings(calls, listed_day);
  hidden_name_findings(calls);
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
    // Quotes the kept examples alone, while the wording above goes by the full count; dots follow
    // when the two differ.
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

}  // namespace kestrum
