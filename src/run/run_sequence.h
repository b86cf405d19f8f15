// The whole run: banner, date, the five files in their fixed order, bulletins, exit status.
#pragma once

#include <string_view>

#include "io/console.h"
#include "io/file_system.h"
#include "scan/today_date.h"

namespace kestrum {

inline constexpr const char* kErrorLogFile = "KESTRUM.ERR";

// Exit statuses; each failure names the file that caused it.
enum ExitStatus : int {
  kComplete = 0,
  kLogFailed = 1,
  kParameterFileNotFound = 2,
  kParameterLineMissing = 3,
  kErrorLogFailed = 4,
  kTextBulletinFailed = 5,
  kAnsiBulletinFailed = 6,
  kBadCommandLine = 7,  // an unknown option or a bad date; no file touched
};

// What a run says when it stops at opening its files: each message but the error log's is
// followed by its detail, the path tried or "line N". The parameter-file check quotes them.
inline constexpr std::string_view kErrorLogMessage = "Cannot open KESTRUM.ERR";
inline constexpr std::string_view kParameterFileMessage = "Cannot find parameter file : ";
inline constexpr std::string_view kParameterLineMessage = "Error in parameter file : ";
inline constexpr std::string_view kTextBulletinMessage = "Cannot open TEXT bulletin file : ";
inline constexpr std::string_view kAnsiBulletinMessage = "Cannot open ANSI bulletin file : ";
inline constexpr std::string_view kLogMessage = "Cannot find logfile : ";

// Runs once with the command line and today's date; returns the exit status. Nothing here
// exits the process or reads the clock. The options may choose another day to list; the
// error log's records keep `date`.
int run_kestrum(int argc, const char* const* argv, const CalendarDate& date, FileSystem& files,
                Console& console);

}  // namespace kestrum
