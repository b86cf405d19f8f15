// The parameter-file check's state, shared by the files that write its parts: the settings
// and their meanings, the log report and the verdict.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "check/foreseen_files.h"
#include "io/console.h"
#include "io/file_system.h"
#include "io/text_reader.h"
#include "run/parameter_file.h"
#include "run/run_files.h"
#include "run/run_options.h"
#include "run/run_settings.h"
#include "scan/hidden_names.h"
#include "scan/log_survey.h"

namespace kestrum {

class ParameterCheck {
 public:
  ParameterCheck(const RunOptions& options, const CalendarDate& clock, FileSystem& files,
                 Console& console)
      : options_(options),
        clock_(clock),
        disk_(files),
        foreseen_(files),
        console_(console),
        settings_(std::make_unique<ParameterSet>()),
        opening_(foreseen_, command_line_files(options), *settings_),
        run_settings_(run_settings(options, clock, *settings_)) {}
  int run();

 private:
  void say(std::string_view line) {
    console_.write(line);
    console_.write("\n");
  }
  void find(std::string finding) { findings_.push_back(std::move(finding)); }
  // What the check cannot tell, and how to find out: said, but no finding.
  void note(std::string text) { notes_.push_back(std::move(text)); }
  int finish();

  void error_log_findings();
  // What stops a run at the hide files or the JSON file, and who holds the board.
  void command_line_file_findings();
  void parameter_file_findings();
  void show_settings(int read_count);
  void show_lines_left(TextReader& file);
  // The callers a run leaves out by name, when there are any.
  void show_hidden_names();
  // What the other options change in a run, when any is given.
  void show_run_options();
  // The --template file's sections and the row it makes of the first listed call.
  void show_template();
  // What a run will find in the log, read as a run reads it.
  void show_log();
  // With a period option: the period, its days' calls, and what its bulletin cannot show.
  void show_period();
  // A finding when each bulletin's name says it is the other kind.
  void swapped_bulletins();
  std::string title_meaning(int index, std::string_view title);
  std::string filter_meaning();
  void trailing_blanks(int index, std::string_view path);
  std::string log_meaning(bool by_default);
  std::string bulletin_meaning(RunFileRole role, bool by_default);
  // Whether `path` is, by the time a run opens it, the error log.
  bool is_error_log(const std::string& path);
  // Why a run's open of `path` fails, in the system's words, as the run's reason line says it.
  std::string read_failure(const std::string& path);
  std::string write_failure(const std::string& path);
  // The command that turns the parameter file into CP437, after "; " the first time only.
  std::string conversion_advice();
  // Whether the whole physical line `text`, read for setting `index`, has the look of the next
  // setting's, as when a line before it is missing.
  static bool reads_as_next(int index, std::string_view text);

  // What a run would meet that no single setting shows: relative paths taken from another
  // folder than the parameter file's,
  void folder_findings();
  // a file missing under its name, there under another letter case,
  void letter_case_findings();
  void letter_case_hint(RunFileRole role);
  // and, when the check runs as the superuser, what the owner of the parameter file may do.
  void owner_findings();
  // One file of `file`'s row at `path`, judged for `owner` (`who` in the text, `user` for sudo).
  void judge_for_owner(const RunFileRow& file, const std::string& path, const Account& owner,
                       const std::string& who, const std::string& user);
  // The command that checks as `user` ("USER" when it is not known).
  std::string check_as(const std::string& user) const;
  // From the log's survey: tags the filter names in another letter case than the log's, and
  // names to hide that no call has.
  void tag_case_findings(const LogSurvey& calls, const std::string& listed_day);
  void hidden_name_findings(const LogSurvey& calls);

  const RunOptions& options_;
  const CalendarDate& clock_;
  FileSystem& disk_;
  ForeseenFiles foreseen_;
  Console& console_;
  std::unique_ptr<ParameterSet> settings_;
  RunOpening opening_;
  // What the run goes by, from the one function the run takes its settings from; folded
  // over the parameter file once it is read.
  RunSettings run_settings_;
  std::vector<std::string> findings_;
  std::vector<std::string> notes_;
  // The bracketed tags of the tag filter, as written.
  std::vector<std::string> filter_tags_;
  bool conversion_shown_ = false;
  // Whether a setting read so far shifted the later ones: a long line, or a missing one.
  bool shift_found_ = false;
  int status_ = kComplete;
  std::string message_;
  // Where the seven reads ended: the physical line of the last, and whether it was cut.
  int last_line_ = 0;
  bool last_cut_ = false;
};

}  // namespace kestrum
