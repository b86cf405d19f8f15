/*
 * Makes one whole bulletin run in a single pass. The parameter file's settings choose the output
 * paths, the log path and the call filter. The scan then drives an observer that passes progress
 * dots to the console and writes each completed call as a row in both bulletins.
 */
#include "support/reference_run.h"

#include <memory>
#include <string>

#include "io/text_reader.h"
#include "io/text_writer.h"
#include "render/bulletin_header.h"
#include "render/bulletin_pair.h"
#include "render/caller_row.h"
#include "render/day_summary.h"
#include "run/parameter_file.h"
#include "support/plain_scan.h"

namespace kestrum::testing {
namespace {

class ReferenceObserver : public CallObserver {
 public:
  ReferenceObserver(Console& console, BulletinPair& bulletins)
      : console_(console), bulletins_(bulletins) {}
  void progress_dot() override { console_.progress_dot(); }
  void call_complete(const CallRecord& call) override {
    write_general_caller_row(bulletins_, call, kDefaultOperatorName);
  }

 private:
  // Both are borrowed, so the console and the bulletins must outlive the observer.
  Console& console_;
  BulletinPair& bulletins_;
};

}  // namespace

bool reference_run(const char* first_argument, const CalendarDate& date, FileSystem& files,
                   Console& console) {
  console.write("\n");
  console.write(kBanner);
  console.write("\n");
  const TodayDate today = compute_today(date);

  const std::unique_ptr<ByteSource> parameter_source =
      files.open_for_reading(parameter_file_path(first_argument));
  // Stopping here leaves the banner on the console but neither bulletin opened.
  if (!parameter_source) return false;
  ParameterSet settings;
  TextReader parameter_file(*parameter_source);
  if (read_parameter_file(parameter_file, settings) != 0) return false;

  const std::unique_ptr<ByteSink> text_sink =
      files.open_for_writing(resolve_path(settings.text_bulletin_path, kDefaultTextBulletin));
  const std::unique_ptr<ByteSink> ansi_sink =
      files.open_for_writing(resolve_path(settings.ansi_bulletin_path, kDefaultAnsiBulletin));
  const std::unique_ptr<ByteSource> log_source =
      files.open_for_reading(resolve_path(settings.log_path, kDefaultLogFile));
  // Checked only after all three opens, so a missing log still leaves both bulletins opened for
  // writing.
  if (!text_sink || !ansi_sink || !log_source) return false;

  TextWriter text_bulletin(*text_sink);
  TextWriter ansi_bulletin(*ansi_sink);
  TextReader log(*log_source);
  BulletinPair bulletins{text_bulletin, ansi_bulletin};
  write_bulletin_header(bulletins, bulletin_titles(settings), today);
  ReferenceObserver observer(console, bulletins);
  CallRecord call;
  DayTotals totals;
  // Rows reach the bulletins during this call, so the header has to come before it and the
  // summary, which needs the finished totals, after it.
  scan_plain(log, today, call_filter(settings), call, totals, observer);
  write_day_summary(bulletins, totals);
  write_legend_footer(bulletins);
  console.write("\n\n");
  console.flush();
  // Each result is stored first because a failed text close inside the && below would skip closing
  // the ANSI bulletin.
  const bool text_written = text_bulletin.close();
  const bool ansi_written = ansi_bulletin.close();
  return text_written && ansi_written && !log.failed();
}

}  // namespace kestrum::testing
