// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include "console.h"
#include "mervolt/main/read_more.h"

namespace mervolt::app {

namespace {

// The options that Qt 6 itself reads from the command line of a widgets
// program on Linux, and whether each takes a value. They pass here and stay
// in argv for Qt.
struct QtOption {
    const char* name;
    bool takesValue;
};

constexpr QtOption kQtOptions[] = {
    // QGuiApplication
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"reverse", false},
    {"session", true},
    {"testability", false},
    // QApplication
    {"style", true},
    {"stylesheet", true},
    {"widgetcount", false},
    // QCoreApplication
    {"qmljsdebugger", true},
    // the xcb platform (X11 and XWayland)
    {"display", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"name", true},
    {"visual", true},
    {"nograb", false},
    {"dograb", false},
};

// Kept to plain ASCII, so that it reads the same in every locale; its last
// line says where to read more on this system (HelpReadMoreLine).
constexpr char kUsage[] =
    "Usage: mervolt [options]\n"
    "A calculator for PC overclockers. One window holds four calculators:\n"
    "memory access time to clock frequency, airflow in CFM and cubic metres\n"
    "per hour, processor clock and performance rating, and the processor's\n"
    "core and bus clocks and power dissipation.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Show this help and exit.\n"
    "  -v, --version  Show the version and exit.\n"
    "\n"
    "Qt's own options work as in every Qt program, among them -platform NAME,\n"
    "-style NAME and -reverse. Without options Mervolt opens its window.\n";

constexpr char kVersion[] = "mervolt " MERVOLT_VERSION "\n";

int Answer(Channel channel, const QByteArray& text, int status)
{
    Show(channel, text);
    return status;
}

int Refuse(const QString& problem)
{
    return Answer(Channel::Error,
                  "mervolt: " + problem.toLocal8Bit() + "\nTry 'mervolt --help' for more information.\n", 2);
}

// The argument in which the parser found the unknown option `name`: "-x",
// "--x" or either with "=value".
QString ArgumentNaming(const QStringList& arguments, const QString& name)
{
    for (const QString& argument : arguments) {
        const QString option = argument.startsWith(u"--") ? argument.mid(2) : argument.mid(1);
        if (argument.startsWith(u'-') && option.section(u'=', 0, 0) == name)
            return argument;
    }
    return name;
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.isEmpty())  // the parser takes the first entry as the program
        arguments << QStringLiteral("mervolt");

    QCommandLineParser parser;
    // Qt's options are words after one dash: -platform is not -p -l -a ….
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takesValue)
            option.setValueName(QStringLiteral("value"));
        parser.addOption(option);
    }

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (unknown.isEmpty()) {  // "Missing value after '-platform'."
            QString problem = parser.errorText();
            if (problem.endsWith(u'.'))
                problem.chop(1);
            if (!problem.isEmpty())
                problem[0] = problem.at(0).toLower();
            return Refuse(problem);
        }
        return Refuse(QStringLiteral("unknown option '%1'").arg(ArgumentNaming(arguments.mid(1), unknown.first())));
    }
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty())
        return Refuse(QStringLiteral("unexpected argument '%1'; Mervolt takes only options").arg(extra.first()));
    if (parser.isSet(help))
        return Answer(Channel::Output, kUsage + main::HelpReadMoreLine().toLocal8Bit() + '\n', 0);
    if (parser.isSet(version))
        return Answer(Channel::Output, kVersion, 0);
    return std::nullopt;
}

}  // namespace mervolt::app
