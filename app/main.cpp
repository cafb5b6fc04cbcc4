// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"
#include "mervolt/main/program.h"

int main(int argc, char* argv[])
{
    // --help, --version and a wrong command line are answered before
    // anything touches a display.
    if (const auto status = mervolt::app::AnswerCommandLine(argc, argv))
        return *status;
    return mervolt::main::RunProgram(argc, argv);
}
