// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/main/program.h"

#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QStringList>

#include "mervolt/main/application.h"
#include "mervolt/main/frmzarkfeld.h"
#include "mervolt/main/layout.h"
#include "mervolt/main/looks.h"

namespace mervolt::main {

int RunProgram(int& argc, char** argv, const std::function<void(TFRMzarkfeld& window)>& shown)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const Environment environment = [](const char* name) { return qEnvironmentVariable(name); };
    if (const auto platform = SessionPlatform(environment, arguments))
        qputenv("QT_QPA_PLATFORM", platform->toLocal8Bit());
    // A window too large for the screen at the scale in force is shown at
    // the largest scale at which it fits, as if the user had chosen that
    // one: Qt takes its scale once, with the application object.
    if (const auto factor = ScaleFactorToFit(environment, arguments))
        qputenv("QT_SCALE_FACTOR", QByteArray::number(*factor, 'g', 8));

    // Without a session bus, none is started: D-Bus would otherwise launch
    // one for the program (dbus-launch --autolaunch), writing under the home
    // folder and leaving a daemon running once the program has ended.
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");

    QApplication application(argc, argv);
    InstallQtTranslations();
    UseLayoutStyle();
    QApplication::setWindowIcon(ApplicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("org.mervolt.Mervolt"));
    SetApplicationTitle(ApplicationTitleFrom(arguments.value(0)));

    // A line edit lays out its first text in the application font before it
    // takes its own, which loads a face the window never shows; in the
    // window's face meanwhile, no extra face is loaded (the window and all its
    // controls set their fonts themselves).
    const QFont desktopFont = QApplication::font();
    QApplication::setFont(FontOf(kWindowFont));
    new TFRMzarkfeld;  // becomes FRMzarkfeld; deletes itself when its closing animation ends
    QApplication::setFont(desktopFont);
    FRMzarkfeld->show();
    if (shown)
        shown(*FRMzarkfeld);
    const int status = application.exec();
    delete FRMzarkfeld;  // still there when the window manager closed it
    return status;
}

}  // namespace mervolt::main
