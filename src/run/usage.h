// What `kestrum --help` and `kestrum --version` print.
#pragma once

#include <string_view>

namespace kestrum {

inline constexpr std::string_view kVersionLine = "KESTRUM 1.0\n";

inline constexpr std::string_view kUsage =
    "Usage: kestrum [PARAMETER-FILE]\n"
    "\n"
    "Writes today's caller activity bulletin from the board's activity log, once as\n"
    "a CP437 text bulletin and once as an ANSI-colour bulletin.\n"
    "\n"
    "PARAMETER-FILE (default KESTRUM.CFG) holds seven lines, each read up to a fixed\n"
    "length; a longer line spills into the next setting and shifts all later ones:\n"
    "  1  first title line                 at most 69 characters\n"
    "  2  second title line                at most 69 characters\n"
    "  3  N to leave local logons out      at most 3 characters\n"
    "  4  activity log path                at most 58 characters, default ACTIVITY.1\n"
    "  5  E or I, then call tags such as [Line 9]: exclude or include those calls\n"
    "                                      at most 77 characters\n"
    "  6  text bulletin path               at most 58 characters, default KESTRUM.BBS\n"
    "  7  ANSI bulletin path               at most 58 characters, default KESTRUM.SCR\n"
    "Every failure is also appended, with the date, to KESTRUM.ERR in the current\n"
    "directory.\n"
    "\n"
    "Exit status:\n"
    "  0  complete run\n"
    "  1  the activity log cannot be opened or read\n"
    "  2  the parameter file cannot be found\n"
    "  3  the parameter file has fewer than seven lines\n"
    "  4  KESTRUM.ERR cannot be opened\n"
    "  5  the text bulletin cannot be opened or written\n"
    "  6  the ANSI bulletin cannot be opened or written\n";

}  // namespace kestrum
