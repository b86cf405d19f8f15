#include "run/run_sequence.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "render/bulletin_header.h"
#include "render/bulletin_pair.h"
#include "render/caller_row.h"
#include "render/day_summary.h"
#include "run/command_line.h"
#include "run/parameter_check.h"
#include "run/parameter_file.h"
#include "run/usage.h"
#include "scan/header_recognition.h"

namespace kestrum {
namespace {

// Everything one run knows, in one place instead of globals.
struct RunRecord {
  TodayDate today;
  ParameterSet parameters;
  CallRecord call;
  DayTotals totals;
};

// Rows go out to both bulletins as each call completes; dots go to the console.
class BulletinObserver : public CallObserver {
 public:
  BulletinObserver(Console& console, BulletinPair& bulletins, const RunOptions& options)
      : console_(console), bulletins_(bulletins), options_(options) {}
  void progress_dot() override {
    if (!options_.quiet) console_.progress_dot();
  }
  void progress_dots(std::size_t count) override {
    if (!options_.quiet) console_.progress_dots(count);
  }
  void call_complete(const CallRecord& call) override {
    write_caller_row(bulletins_, call, options_);
  }

 private:
  Console& console_;
  BulletinPair& bulletins_;
  const RunOptions& options_;
};

class Run {
 public:
  // The bulletins list the calls of the options' day; a failure is recorded on the `clock`'s
  // day.
  Run(const RunOptions& options, const CalendarDate& clock, FileSystem& files, Console& console)
      : options_(options), files_(files), console_(console) {
    record_.today = compute_today(listed_day(options, clock));
    record_day_ = compute_today(clock);
  }

  int execute();

 private:
  // Reports on the console and as a dated record in the error log, closes every file, then
  // tells why `path` failed.
  int fail_run(std::string_view message, std::string_view detail, int status, std::string_view path,
               std::string_view reason);
  // Console message and error-log record; the error log stays open for further records.
  void report(std::string_view message, std::string_view detail);
  // The line on standard error that says why `path` failed.
  void tell_reason(std::string_view path, std::string_view reason);
  // Why the last open failed, or why a path was refused before it was opened.
  std::string open_reason(bool refused) const;
  void close_all_files();
  // True when `path` names the same existing file as one of `others`.
  bool names_a_run_file(const std::string& path, std::initializer_list<std::string> others);
  int finish();

  const RunOptions& options_;
  FileSystem& files_;
  Console& console_;
  RunRecord record_;
  TodayDate record_day_;

  std::string parameter_path_;
  std::string text_path_;
  std::string ansi_path_;
  std::string log_path_;

  std::unique_ptr<ByteSink> error_log_sink_;
  std::optional<TextWriter> error_log_;
  std::unique_ptr<ByteSource> parameter_source_;
  std::optional<TextReader> parameter_file_;
  std::unique_ptr<ByteSink> text_sink_;
  std::optional<TextWriter> text_bulletin_;
  std::unique_ptr<ByteSink> ansi_sink_;
  std::optional<TextWriter> ansi_bulletin_;
  std::unique_ptr<ByteSource> log_source_;
  std::optional<TextReader> log_;
};

void Run::report(std::string_view message, std::string_view detail) {
  console_.write(message);
  console_.write(detail);
  console_.write("\n");
  if (!error_log_) return;
  error_log_->write(record_day_.dmy_dash);
  error_log_->put('\n');
  error_log_->write(message);
  error_log_->write(detail);
  error_log_->put('\n');
}

int Run::fail_run(std::string_view message, std::string_view detail, int status,
                  std::string_view path, std::string_view reason) {
  report(message, detail);
  close_all_files();
  tell_reason(path, reason);
  return status;
}

std::string reason_of(std::error_code error) {
  return error ? error.message() : std::string(kNoSystemReason);
}

void Run::tell_reason(std::string_view path, std::string_view reason) {
  std::string line = "kestrum: ";
  line += path;
  line += ": ";
  line += reason;
  line += kReasonPointer;
  line += '\n';
  console_.tell(line);
}

std::string Run::open_reason(bool refused) const {
  return refused ? std::string(kSameFileReason) : reason_of(files_.open_failure());
}

void Run::close_all_files() {
  // Readers close when their source goes; writers flush in close().
  if (text_bulletin_) text_bulletin_->close();
  if (ansi_bulletin_) ansi_bulletin_->close();
  if (error_log_) error_log_->close();
  log_.reset();
  log_source_.reset();
  parameter_file_.reset();
  parameter_source_.reset();
  console_.flush();
}

bool Run::names_a_run_file(const std::string& path, std::initializer_list<std::string> others) {
  std::optional<FileId> target = files_.identify(path);
  if (!target) return false;
  for (const std::string& other : others) {
    if (files_.identify(other) == target) return true;
  }
  return false;
}

int Run::execute() {
  if (!options_.quiet) {
    console_.write("\n");
    console_.write(kBanner);
    console_.write("\n");
  }

  error_log_sink_ = files_.open_for_appending(kErrorLogFile);
  if (!error_log_sink_) {
    console_.write(kErrorLogMessage);
    console_.write("\n");
    tell_reason(kErrorLogFile, open_reason(false));
    return kErrorLogFailed;
  }
  error_log_.emplace(*error_log_sink_);

  parameter_path_ = parameter_file_path(options_.parameter_file);
  parameter_source_ = files_.open_for_reading(parameter_path_);
  if (!parameter_source_) {
    return fail_run(kParameterFileMessage, parameter_path_, kParameterFileNotFound, parameter_path_,
                    open_reason(false));
  }
  parameter_file_.emplace(*parameter_source_);
  if (int missing = read_parameter_file(*parameter_file_, record_.parameters); missing != 0) {
    std::string line = "line " + std::to_string(missing);
    return fail_run(kParameterLineMessage, line, kParameterLineMissing, parameter_path_,
                    std::string(kLineMissingReason) + std::to_string(missing));
  }

  const ParameterSet& settings = record_.parameters;
  text_path_ = resolve_path(settings.text_bulletin_path, kDefaultTextBulletin);
  ansi_path_ = resolve_path(settings.ansi_bulletin_path, kDefaultAnsiBulletin);
  log_path_ = resolve_path(settings.log_path, kDefaultLogFile);

  // A bulletin is emptied when it is opened: never let a setting point it at a file the run
  // reads or keeps.
  bool refused = names_a_run_file(text_path_, {log_path_, parameter_path_, kErrorLogFile});
  if (refused || !(text_sink_ = files_.open_for_writing(text_path_))) {
    return fail_run(kTextBulletinMessage, text_path_, kTextBulletinFailed, text_path_,
                    open_reason(refused));
  }
  text_bulletin_.emplace(*text_sink_);

  refused = names_a_run_file(ansi_path_, {log_path_, parameter_path_, kErrorLogFile, text_path_});
  if (refused || !(ansi_sink_ = files_.open_for_writing(ansi_path_))) {
    return fail_run(kAnsiBulletinMessage, ansi_path_, kAnsiBulletinFailed, ansi_path_,
                    open_reason(refused));
  }
  ansi_bulletin_.emplace(*ansi_sink_);

  // A missing log is not found by creating a bulletin in its place.
  refused = names_a_run_file(log_path_, {text_path_, ansi_path_});
  if (refused || !(log_source_ = files_.open_for_reading(log_path_))) {
    return fail_run(kLogMessage, log_path_, kLogFailed, log_path_, open_reason(refused));
  }
  log_.emplace(*log_source_);

  BulletinPair bulletins{*text_bulletin_, *ansi_bulletin_};
  write_bulletin_header(bulletins, bulletin_titles(settings), record_.today);
  BulletinObserver observer(console_, bulletins, options_);
  scan_activity_log(*log_, record_.today, call_filter(settings), record_.call, record_.totals,
                    observer);
  write_day_summary(bulletins, record_.totals);
  write_legend_footer(bulletins);
  if (!options_.quiet) console_.write("\n\n");
  return finish();
}

int Run::finish() {
  // Close everything but the error log first, so that a full disk shows before the report.
  bool text_written = text_bulletin_->close();
  bool ansi_written = ansi_bulletin_->close();
  bool log_read = !log_->failed();
  const std::error_code log_failure = log_source_->failure();
  log_.reset();
  log_source_.reset();
  parameter_file_.reset();
  parameter_source_.reset();

  int status = kComplete;
  if (!text_written) {
    report(kTextWriteMessage, text_path_);
    tell_reason(text_path_, reason_of(text_sink_->failure()));
    status = kTextBulletinFailed;
  }
  if (!ansi_written) {
    report(kAnsiWriteMessage, ansi_path_);
    tell_reason(ansi_path_, reason_of(ansi_sink_->failure()));
    if (status == kComplete) status = kAnsiBulletinFailed;
  }
  if (!log_read) {
    report(kLogReadMessage, log_path_);
    tell_reason(log_path_, reason_of(log_failure));
    if (status == kComplete) status = kLogFailed;
  }
  close_all_files();
  return status;
}

// A command line that cannot be followed: its one line, and no file touched.
int refuse(std::string_view complaint, Console& console) {
  console.write(complaint);
  console.write("\n");
  console.flush();
  return kBadCommandLine;
}

}  // namespace

int run_kestrum(int argc, const char* const* argv, const std::optional<CalendarDate>& date,
                FileSystem& files, Console& console) {
  const RunOptions options = parse_command_line(argc, argv);
  switch (options.action) {
    case RunOptions::Action::kHelp:
      console.write(kUsage);
      console.flush();
      return kComplete;
    case RunOptions::Action::kVersion:
      console.write(kVersionLine);
      console.flush();
      return kComplete;
    case RunOptions::Action::kRefuse:
      return refuse(options.complaint, console);
    case RunOptions::Action::kCheck:
      return check_parameter_file(options.parameter_file, files, console);
    case RunOptions::Action::kRun:
      break;
  }
  if (!date) {
    console.write(kClockMessage);
    console.write("\n");
    console.flush();
    return kClockFailed;
  }
  if (std::string complaint = listed_day_complaint(options, *date); !complaint.empty()) {
    return refuse(complaint, console);
  }
  auto run = std::make_unique<Run>(options, *date, files, console);
  return run->execute();
}

}  // namespace kestrum
