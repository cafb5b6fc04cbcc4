// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_child.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace mervolt::main::testing {

ChildEnd RunProgramChild(const QString& scenario, const QProcessEnvironment& extra)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Inserted last, so a variable given by the caller replaces an inherited one of the same name,
    // and even the platform set above.
    for (const QString& name : extra.keys())
        environment.insert(name, extra.value(name));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(MERVOLT_PROGRAM_RUN), {scenario});
    ChildEnd end;
    // Also false when the child could not be started. After the kill, the second wait lets the
    // process end before its QProcess is destroyed.
    if (!program.waitForFinished(60'000)) {
        program.kill();
        program.waitForFinished();
        ADD_FAILURE() << "the program did not end";
        return end;
    }
    // A crash fails the test here, yet the result is still filled in and `ended` becomes true.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    end.ended = true;
    end.status = program.exitCode();
    end.output = program.readAllStandardOutput();
    return end;
}

}  // namespace mervolt::main::testing
