// SPDX-License-Identifier: GPL-3.0-or-later
// The program run to its end in a child process (program_run.cpp), for the
// tests that need a whole process: its end, its screen, its locale.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

namespace mervolt::main::testing {

struct ChildEnd {
    bool ended = false;  // false: killed after a minute
    int status = -1;     // its exit status, once ended normally
    QByteArray output;   // what it printed on standard output
};

// Runs program_run through a scenario on the offscreen platform, with these
// variables added to the environment. A child that does not end, or does
// not end normally, fails the test.
ChildEnd RunProgramChild(const QString& scenario, const QProcessEnvironment& extra = {});

}  // namespace mervolt::main::testing
