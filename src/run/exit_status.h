// How a run or a check ends: its exit statuses and the text of every failure it reports.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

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
  kBadCommandLine = 7,  // an unknown option, a bad date or name, a bad hide file; no file touched
  kCheckFindings = 8,   // --check only: a run would complete, but something looks wrong
  kClockFailed = 9,     // the system clock gave no date; no file touched
  kJsonFailed = 10,     // the --json file could not be written or is refused
  kBoardBusy = 11,  // another run of the board held it for the whole wait; no other file touched
  // What --help, --version or --check printed could not all be written to standard output.
  kOutputFailed = 12,
};

// What a run says when it stops at opening its files: each message but the error log's is
// followed by its detail, the path tried or "line N". The parameter-file check quotes them.
inline constexpr std::string_view kErrorLogMessage = "Cannot open KESTRUM.ERR";
inline constexpr std::string_view kParameterFileMessage = "Cannot find parameter file : ";
inline constexpr std::string_view kParameterLineMessage = "Error in parameter file : ";
inline constexpr std::string_view kTextBulletinMessage = "Cannot open TEXT bulletin file : ";
inline constexpr std::string_view kAnsiBulletinMessage = "Cannot open ANSI bulletin file : ";
inline constexpr std::string_view kLogMessage = "Cannot find logfile : ";
inline constexpr std::string_view kBoardBusyMessage = "Another run holds the board : ";

// What --help, --version or --check says on standard error when standard output could not take
// all it printed, followed by the system's reason.
inline constexpr std::string_view kOutputFailedMessage = "kestrum: standard output: ";

// What a run says, alone, when the system clock gives no date to list or to record.
inline constexpr std::string_view kClockMessage =
    "kestrum: the system clock gives no date; set the clock and run again";

// After each failure's message, one line on standard error: "kestrum: ", the path, ": ", the
// reason the system gave (or one of those below where it gave none) and this pointer.
inline constexpr std::string_view kReasonPointer = "; 'kestrum --check' tells more";
inline constexpr std::string_view kNoSystemReason = "the system gave no reason";
inline constexpr std::string_view kSameFileReason = "the same file as another file of the run";
inline constexpr std::string_view kLineMissingReason = "the file ends before line ";

// The system's reason for a failure, in its own words; a text of ours when it gave none.
inline std::string system_reason(std::error_code error) {
  return error ? error.message() : std::string(kNoSystemReason);
}
inline constexpr std::string_view kBoardBusyReason =
    "another run of this board held it for 60 seconds; run again when it has ended";
inline constexpr std::string_view kNotAFileReason =
    "not a regular file, which a run never writes over";

// What a run says when a file fails after it was opened, followed by the path.
inline constexpr std::string_view kTextWriteMessage = "Cannot write TEXT bulletin file : ";
inline constexpr std::string_view kAnsiWriteMessage = "Cannot write ANSI bulletin file : ";
inline constexpr std::string_view kLogReadMessage = "Cannot read logfile : ";
// The --json file: written whole under a temporary name of the run's own beside it (the file's
// name, the process number, a count and this ending), then renamed over the old one. The
// message names the temporary file when that is the one that failed.
inline constexpr std::string_view kJsonWriteMessage = "Cannot write JSON file : ";
inline constexpr std::string_view kJsonTemporarySuffix = ".tmp";
inline constexpr std::string_view kJsonRenameReason =
    "the new file could not take the place of the old one";

// Why a name to hide is refused, after where it came from ("--hide" or "--hide-file FILE line
// N"); the command line is refused with kBadCommandLine.
inline constexpr std::string_view kHiddenNameEmpty = ": needs a name";
inline constexpr std::string_view kHiddenNameTooLong =
    ": a name longer than the 20 characters of the name column";
inline constexpr std::string_view kHiddenNameControlByte = ": a name that holds a control byte";
inline constexpr std::string_view kHiddenNamesFull = ": more than 256 names to hide";
// A hide file that cannot be opened or read to its end, or one too long to be a list of names.
inline constexpr std::string_view kHideFileUnreadable = ": cannot be read";
inline constexpr std::string_view kHideFileTooLong = ": longer than 65536 bytes";
inline constexpr std::string_view kHideFileNotAFile =
    ": not a regular file (a folder, a FIFO, a device or a socket)";
// A --template file that is not one to read: after "--template FILE"; a fault in its text
// follows "--template FILE: line L, column C: ".
inline constexpr std::string_view kTemplateUnreadable = ": cannot be read";
inline constexpr std::string_view kTemplateNotAFile =
    ": not a regular file (a folder, a FIFO, a device or a socket)";

// What a run appends to the error log, after the date line, when a termination signal ends it
// (followed by the signal's name); it then ends with 128 plus the signal's number.
inline constexpr std::string_view kStoppedMessage = "Run stopped by signal : ";

}  // namespace kestrum
