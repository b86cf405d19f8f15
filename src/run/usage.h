// What `kestrum --help` and `kestrum --version` print.
#pragma once

#include <string>
#include <string_view>

#ifndef KESTRUM_VERSION
#error "KESTRUM_VERSION, the project's version, comes from the build"
#endif

namespace kestrum {

// The three pieces are joined by the compiler, so KESTRUM_VERSION has to be a quoted string
// literal: defined as "1.2", quotes included, it gives "kestrum 1.2" and a line feed, while a bare
// 1.2 does not compile. The line feed is part of the constant. Being inline, the constant can sit
// in a header that several source files include.
inline constexpr std::string_view kVersionLine = "kestrum " KESTRUM_VERSION "\n";

// What --help prints before the options' lines of the option table, and after them.
inline constexpr std::string_view kUsageHead =
    "Usage: kestrum [OPTION]... [PARAMETER-FILE]\n"
    "\n"
    "Writes today's caller activity bulletin from the board's activity log, once as\n"
    "a CP437 text bulletin and once as an ANSI-colour bulletin.\n"
    "\n"
    "Options, anywhere before -- (every later argument is a name):\n";

// This follows the last option line directly, so the option lines have to end in a line feed, or
// the first sentence here would run on behind the last option. Each piece carries its own line
// feed: without one, two neighbours join into one line, and usage_test.cpp refuses a line over 80
// bytes or a last line without its end. The lengths, default names and exit statuses are plain
// text derived from nothing, so a change to one of them in the program has to be repeated here by
// hand. The statuses for signals are 128 plus the signal's number: SIGHUP 1 gives 129, SIGINT 2
// gives 130, SIGTERM 15 gives 143.
inline constexpr std::string_view kUsageTail =
    "A parameter file whose name begins with - is given as ./-NAME or after --.\n"
    "\n"
    "PARAMETER-FILE (default KESTRUM.CFG) holds seven lines, each read up to a fixed\n"
    "length; a longer line spills into the next setting and shifts all later ones:\n"
    "  1  first title line                 at most 69 characters\n"
    "  2  second title line                at most 69 characters\n"
    "  3  N to leave local logons out      at most 3 characters\n"
    "  4  activity log path                at most 58 characters, default ACTIVITY.1\n"
    "  5  E or I, then call tags such as [Line 9]: exclude or include those calls\n"
    "                                      at most 77 characters; an empty line, or\n"
    "                                      a lower-case e or i, lists no call at all\n"
    "  6  text bulletin path               at most 58 characters, default KESTRUM.BBS\n"
    "  7  ANSI bulletin path               at most 58 characters, default KESTRUM.SCR\n"
    "Every failure is also appended, with the date, to KESTRUM.ERR in the current\n"
    "directory; the date is the day the run failed, even with --date or --yesterday.\n"
    "Standard error then gets the reason the system gave, as in\n"
    "  kestrum: ACTIVITY.1: Permission denied; 'kestrum --check' tells more\n"
    "\n"
    "Exit status:\n"
    "  0  complete run\n"
    "  1  the activity log cannot be opened or read\n"
    "  2  the parameter file cannot be found\n"
    "  3  the parameter file has fewer than seven lines\n"
    "  4  KESTRUM.ERR cannot be opened\n"
    "  5  the text bulletin cannot be opened or written\n"
    "  6  the ANSI bulletin cannot be opened or written\n"
    "  7  the command line cannot be followed (an unknown option, a bad date or name,\n"
    "     two day options, a second parameter file, a hide file that cannot be\n"
    "     read or is no regular file, a template that cannot be read or holds a\n"
    "     fault); no file is touched\n"
    "  8  --check only: a run would complete, but the check found something to say\n"
    "  9  the system clock gives no date; no file is touched\n"
    "  10 the --json file cannot be made or written; an old FILE is left as it was\n"
    "  11 another run of the board held KESTRUM.ERR for 60 seconds\n"
    "  12 what --help, --version or --check printed could not all be written to\n"
    "     standard output (a full disk, a closed pipe)\n"
    "  129, 130, 143  ended by SIGHUP, SIGINT or SIGTERM; the bulletin being written\n"
    "     is left incomplete\n"
    "\n"
    "The manual page (man kestrum) has the same in full; the guide, one page per\n"
    "subject, is in share/doc/kestrum where kestrum is installed (docs/ in its\n"
    "source tree).\n";

// The whole of --help: the head, the option table's lines, the tail.
std::string usage_text();

}  // namespace kestrum
