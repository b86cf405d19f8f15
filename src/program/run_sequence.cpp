#include "program/run_sequence.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "check/parameter_check.h"
#include "io/utf8_sink.h"
#include "render/bulletin_header.h"
#include "render/bulletin_pair.h"
#include "render/bulletin_template.h"
#include "render/caller_row.h"
#include "render/day_json.h"
#include "render/day_summary.h"
#include "render/period_bulletin.h"
#include "run/command_line.h"
#include "run/day_json_file.h"
#include "run/hide_file.h"
#include "run/option_table.h"
#include "run/parameter_file.h"
#include "run/run_files.h"
#include "run/run_settings.h"
#include "run/template_file.h"
#include "run/usage.h"
#include "scan/call_fold.h"
#include "scan/header_recognition.h"
#include "scan/period_scan.h"

namespace kestrum {
namespace {

// Everything one run knows, in one place instead of globals.
struct RunRecord {
  ParameterSet parameters;
  CallRecord call;
  DayTotals totals;
};

// Rows go out to both bulletins as each call completes; dots go to the console.
class BulletinObserver : public CallObserver {
 public:
  // `json`, when there is one, gets each call too.
  // `templated`, when there is one, writes the rows in place of the standard look.
  BulletinObserver(Console& console, BulletinPair& bulletins, const RunSettings& settings,
                   DayJson* json, TemplatedBulletin* templated)
      : console_(console),
        bulletins_(bulletins),
        settings_(settings),
        json_(json),
        templated_(templated) {}
  void progress_dot() override {
    if (!settings_.quiet) console_.progress_dot();
  }
  void progress_dots(std::size_t count) override {
    if (!settings_.quiet) console_.progress_dots(count);
  }
  void call_complete(const CallRecord& call) override {
    if (templated_ != nullptr) {
      templated_->write_row(call);
    } else {
      write_caller_row(bulletins_, call, settings_.operator_name);
    }
    if (json_ != nullptr) json_->add_call(call, settings_.operator_name);
  }

 private:
  Console& console_;
  BulletinPair& bulletins_;
  const RunSettings& settings_;
  DayJson* json_;
  TemplatedBulletin* templated_;
};

// A period run writes its bulletin once the log is read: the scan tells it only of the dots.
class PeriodObserver : public PeriodCallObserver {
 public:
  PeriodObserver(Console& console, const RunSettings& settings)
      : console_(console), settings_(settings) {}
  void progress_dot() override {
    if (!settings_.quiet) console_.progress_dot();
  }
  void progress_dots(std::size_t count) override {
    if (!settings_.quiet) console_.progress_dots(count);
  }
  void call_complete(const CallRecord&) override {}

 private:
  Console& console_;
  const RunSettings& settings_;
};

int refuse(std::string_view complaint, Console& console);

class Run {
 public:
  // The bulletins list the calls of the options' day; a failure is recorded on the `clock`'s
  // day.
  Run(const RunOptions& options, const CalendarDate& clock, FileSystem& files, Console& console)
      : options_(options),
        clock_(clock),
        files_(files),
        console_(console),
        // Of the options alone until the parameter file is read.
        settings_(run_settings(options, clock, record_.parameters)) {}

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
  void close_all_files();
  // Ends the guard against termination signals that the opening set.
  void end_guard();
  int finish();
  // The bulletin of the period, in place of the day's.
  void write_period(BulletinPair& bulletins);
  // The sink a bulletin's writer stores into: the file itself, or `utf8` over it.
  ByteSink& encoded(ByteSink& file, std::optional<Utf8Sink>& utf8);

  const RunOptions& options_;
  CalendarDate clock_;
  FileSystem& files_;
  Console& console_;
  RunRecord record_;
  RunSettings settings_;

  // Declared first, so that the streams over its files go before them.
  std::unique_ptr<RunOpening> opening_;
  std::string text_path_;
  std::string ansi_path_;
  std::string log_path_;

  // With --encoding utf-8, between each bulletin's writer and its file.
  std::optional<Utf8Sink> text_utf8_;
  std::optional<Utf8Sink> ansi_utf8_;
  std::optional<TextWriter> error_log_;
  std::optional<TextWriter> text_bulletin_;
  std::optional<TextWriter> ansi_bulletin_;
  std::optional<TextReader> log_;
};

ByteSink& Run::encoded(ByteSink& file, std::optional<Utf8Sink>& utf8) {
  if (settings_.encoding == RunOptions::Encoding::kCp437) return file;
  return utf8.emplace(file);
}

void Run::report(std::string_view message, std::string_view detail) {
  console_.write(message);
  console_.write(detail);
  console_.write("\n");
  if (!error_log_) return;
  error_log_->write(settings_.record_day.dmy_dash);
  error_log_->put('\n');
  error_log_->write(message);
  error_log_->write(detail);
  error_log_->put('\n');
}

int Run::fail_run(std::string_view message, std::string_view detail, int status,
                  std::string_view path, std::string_view reason) {
  report(message, detail);
  if (opening_) opening_->drop_json();
  close_all_files();
  tell_reason(path, reason);
  return status;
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

void Run::close_all_files() {
  // Readers close when their source goes; writers flush in close().
  if (text_bulletin_) text_bulletin_->close();
  if (ansi_bulletin_) ansi_bulletin_->close();
  if (error_log_) error_log_->close();
  log_.reset();
  if (opening_) opening_->close_sources();
  console_.flush();
  end_guard();
}

void Run::end_guard() {
  files_.guard_termination("", "", "");
}

int Run::execute() {
  opening_ = std::make_unique<RunOpening>(files_, command_line_files(options_), record_.parameters);
  // The error log is text: its lines end in CR LF on every system.
  opening_->guard_termination(std::string(settings_.record_day.dmy_dash) + "\r\n" +
                              std::string(kStoppedMessage));
  // The names to hide are all known before the first file of the run is touched.
  if (std::optional<FileFailure> refusal = opening_->read_hide_files()) {
    return refuse(refusal->detail, console_);
  }
  if (!settings_.quiet) {
    console_.write("\n");
    console_.write(kBanner);
    console_.write("\n");
  }

  const std::optional<FileFailure> failure = opening_->open_all(false);
  settings_ = run_settings(options_, clock_, record_.parameters, &opening_->hidden_names());
  if (ByteSink* sink = opening_->sink(RunFileRole::kErrorLog)) error_log_.emplace(*sink);
  if (ByteSink* sink = opening_->sink(RunFileRole::kTextBulletin)) {
    text_bulletin_.emplace(encoded(*sink, text_utf8_));
  }
  if (ByteSink* sink = opening_->sink(RunFileRole::kAnsiBulletin)) {
    ansi_bulletin_.emplace(encoded(*sink, ansi_utf8_));
  }
  if (failure && failure->file->role == RunFileRole::kErrorLog && failure->status != kBoardBusy) {
    // Nowhere to record it: the console alone tells.
    console_.write(failure->message);
    console_.write("\n");
    tell_reason(kErrorLogFile, failure->reason);
    return failure->status;
  }
  if (failure) {
    return fail_run(failure->message, failure->detail, failure->status, failure->path,
                    failure->reason);
  }

  text_path_ = opening_->path(RunFileRole::kTextBulletin);
  ansi_path_ = opening_->path(RunFileRole::kAnsiBulletin);
  log_path_ = opening_->path(RunFileRole::kActivityLog);
  log_.emplace(*opening_->source(RunFileRole::kActivityLog));

  BulletinPair bulletins{*text_bulletin_, *ansi_bulletin_};
  if (settings_.period) {
    write_period(bulletins);
    if (!settings_.quiet) console_.write("\n\n");
    return finish();
  }
  const TemplateDay day{settings_.titles, settings_.listed_day};
  std::optional<TemplatedBulletin> templated;
  if (settings_.look != nullptr) {
    templated.emplace(*settings_.look, bulletins, day, record_.totals, settings_.operator_name);
    templated->write_top();
  } else {
    write_bulletin_header(bulletins, settings_.titles, settings_.listed_day);
  }
  DayJson* json = opening_->json_file() ? opening_->json_file()->json() : nullptr;
  if (json != nullptr) json->begin(settings_.titles, settings_.listed_day);
  BulletinObserver observer(console_, bulletins, settings_, json,
                            templated ? &*templated : nullptr);
  if (settings_.fold_minutes > 0) {
    // The rows are the folded calls: the totals count them as calls.
    FoldedCalls folded(settings_.fold_minutes, observer);
    scan_activity_log(*log_, settings_.listed_day, settings_.filter, record_.call, record_.totals,
                      folded, nullptr, options_.instruction_set);
    folded.finish();
    record_.totals.calls = folded.rows();
    record_.totals.mail_calls = folded.mail_rows();
  } else {
    scan_activity_log(*log_, settings_.listed_day, settings_.filter, record_.call, record_.totals,
                      observer, nullptr, options_.instruction_set);
  }
  if (templated) {
    templated->write_end();
  } else {
    write_day_summary(bulletins, record_.totals);
    write_legend_footer(bulletins);
  }
  if (json != nullptr) json->finish(record_.totals);
  if (!settings_.quiet) console_.write("\n\n");
  return finish();
}

void Run::write_period(BulletinPair& bulletins) {
  // Some 300 KiB, most of it the table of callers: allocated once, for the whole run.
  const auto tally = std::make_unique<PeriodTally>();
  PeriodObserver observer(console_, settings_);
  scan_period(*log_, *settings_.period, settings_.filter, *tally, observer, nullptr,
              options_.instruction_set, settings_.fold_minutes);
  write_period_bulletin(bulletins, settings_.titles, *settings_.period, *tally,
                        settings_.operator_name);
  if (DayJson* json = opening_->json_file() ? opening_->json_file()->json() : nullptr) {
    json->write_period(settings_.titles, *settings_.period, *tally, settings_.operator_name);
  }
}

int Run::finish() {
  // Close everything but the error log first, so that a full disk shows before the report.
  bool text_written = text_bulletin_->close();
  bool ansi_written = ansi_bulletin_->close();
  bool log_read = !log_->failed();
  const std::error_code log_failure = opening_->source(RunFileRole::kActivityLog)->failure();
  log_.reset();
  opening_->close_sources();

  int status = kComplete;
  if (!text_written) {
    report(kTextWriteMessage, text_path_);
    tell_reason(text_path_, system_reason(opening_->sink(RunFileRole::kTextBulletin)->failure()));
    status = kTextBulletinFailed;
  }
  if (!ansi_written) {
    report(kAnsiWriteMessage, ansi_path_);
    tell_reason(ansi_path_, system_reason(opening_->sink(RunFileRole::kAnsiBulletin)->failure()));
    if (status == kComplete) status = kAnsiBulletinFailed;
  }
  if (!log_read) {
    report(kLogReadMessage, log_path_);
    tell_reason(log_path_, system_reason(log_failure));
    if (status == kComplete) status = kLogFailed;
  }
  // The old file stays as it was unless the new one was written whole.
  DayJsonFile* json_file = opening_->json_file();
  if (json_file != nullptr && !opening_->place_json()) {
    report(kJsonWriteMessage, json_file->path());
    tell_reason(json_file->path(), json_file->reason());
    if (status == kComplete) status = kJsonFailed;
  }
  close_all_files();
  return status;
}

// An answer that is all output (--help, --version, --check) fails when standard output cannot
// take it, as in GNU tools: one line on standard error, and a status of its own.
int answered(int status, Console& console) {
  console.flush();
  if (!console.output_failed()) return status;
  console.tell(std::string(kOutputFailedMessage) + system_reason(console.output_failure()) + "\n");
  return kOutputFailed;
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
                FileSystem& files, Console& console, InstructionSet set) {
  RunOptions options = parse_command_line(argc, argv);
  options.instruction_set = set;
  // The look is read whole and compiled once, before any file of the run is touched.
  std::unique_ptr<BulletinTemplate> look;
  if (!options.template_file.empty() && (options.action == RunOptions::Action::kRun ||
                                         options.action == RunOptions::Action::kCheck)) {
    look = std::make_unique<BulletinTemplate>();
    if (options.period != RunOptions::Period::kNone) {
      // A template's codes are those of one day: the period's bulletin has a look of its own.
      options.action = RunOptions::Action::kRefuse;
      options.complaint = command_line_refusal(
          "--template writes the bulletins of one day: give it without --days, --week or "
          "--month");
    } else if (std::optional<std::string> complaint =
                   read_template_file(files, options.template_file, *look)) {
      options.action = RunOptions::Action::kRefuse;
      options.complaint = std::move(*complaint);
    }
    options.look = look.get();
  }
  switch (options.action) {
    case RunOptions::Action::kHelp:
      console.write(usage_text());
      return answered(kComplete, console);
    case RunOptions::Action::kVersion:
      console.write(kVersionLine);
      return answered(kComplete, console);
    case RunOptions::Action::kRefuse:
      return refuse(options.complaint, console);
    case RunOptions::Action::kCheck:
    case RunOptions::Action::kRun:
      break;
  }
  // A run, and the check that foretells it, need today's date, in a year of four digits.
  if (!date || date->year > 9999) {
    console.write(kClockMessage);
    console.write("\n");
    console.flush();
    return kClockFailed;
  }
  // The check refuses what the run refuses.
  if (std::string complaint = listed_day_complaint(options, *date); !complaint.empty()) {
    return refuse(complaint, console);
  }
  if (options.action == RunOptions::Action::kCheck) {
    return answered(check_parameter_file(options, *date, files, console), console);
  }
  auto run = std::make_unique<Run>(options, *date, files, console);
  return run->execute();
}

}  // namespace kestrum
