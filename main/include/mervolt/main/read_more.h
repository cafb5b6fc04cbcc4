// SPDX-License-Identifier: GPL-3.0-or-later
// Where the user reads more about the program on this system. Apart from
// the rest of the application's header: the command line is answered before
// anything of Qt's GUI modules is included (on Windows one of their headers
// renames main).
#pragma once

#include <QString>

namespace mervolt::main {

// The last line of --help: where the user reads more on this system (the
// manual page on Linux, README.txt beside the program on Windows).
QString HelpReadMoreLine();

}  // namespace mervolt::main
