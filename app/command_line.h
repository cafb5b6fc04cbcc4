// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line, read before the application object exists, so
// that --help and --version answer on a terminal without a display.
#pragma once

#include <optional>

namespace mervolt::app {

// Reads the command line argv[0..argc).
//
// --help (-h) writes the usage text to standard output and --version (-v)
// writes "mervolt <version>"; both return 0. An unknown option, one of Qt's
// options without its value, or any other argument writes a message to
// standard error and returns 2.
//
// Returns nothing, and writes nothing, when there are no options or only
// Qt's own (-platform NAME, -style NAME, -qwindowtitle TITLE, -reverse, …,
// each also with two dashes): the program then starts as usual and Qt takes
// its options from argv, which stays as it is.
//
//   mervolt                         -> nothing (start the window)
//   mervolt -platform xcb           -> nothing (start the window on xcb)
//   mervolt --version               -> 0, "mervolt 1.4.0\n" on standard output
//   mervolt --colour                -> 2, "mervolt: unknown option '--colour'" …
std::optional<int> AnswerCommandLine(int argc, char** argv);

}  // namespace mervolt::app
