// SPDX-License-Identifier: GPL-3.0-or-later
// The program as the user starts it, each run in a child process
// (program_run.cpp) with the screen and the locale it is given: where the
// window opens on screens of every size and scale, and the texts it shows
// under a German locale.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QSysInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

#include "mervolt/main/layout.h"
#include "program_child.h"

namespace mervolt::main::testing {
namespace {

// Runs program_run through a scenario with extra environment variables and
// returns the first line it printed.
std::string RunScenario(const QString& scenario, const QProcessEnvironment& extra)
{
    const ChildEnd end = RunProgramChild(scenario, extra);
    EXPECT_EQ(end.status, 0);
    return end.output.left(end.output.indexOf('\n')).toStdString();
}

// ---- Where the window opens.

TEST(WindowPlace, StaysAtItsPlaceWhereItFitsElseMovesTheLeastThatMakesItFit)
{
    struct Case {
        const char* what;
        QSize frame;
        QRect available;
        QPoint place;
    };
    const Case cases[] = {
        {"fits", {301, 433}, {0, 0, 1280, 1024}, {491, 198}},
        {"fits exactly", {301, 433}, {0, 0, 792, 631}, {491, 198}},
        {"a pixel too low", {301, 433}, {0, 0, 792, 630}, {491, 197}},
        {"too low", {301, 433}, {0, 0, 1024, 600}, {491, 167}},
        {"too narrow and too low", {301, 433}, {0, 0, 640, 480}, {339, 47}},
        {"a panel at the top", {301, 433}, {0, 200, 1024, 568}, {491, 200}},
        {"a screen to the right", {301, 433}, {1280, 0, 800, 600}, {1280, 167}},
        {"cannot fit: its corner at the area's", {301, 433}, {0, 0, 200, 150}, {0, 0}},
        {"cannot fit in one direction", {301, 433}, {10, 20, 1024, 300}, {491, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WindowPlaceIn(c.frame, c.available), c.place);
    }
}

// A screen configuration for Qt's offscreen platform, written to a file.
QString ScreenConfig(const QTemporaryDir& folder, const char* name, QRect geometry)
{
    const QJsonObject screen{{"name", name},
                             {"x", geometry.x()},
                             {"y", geometry.y()},
                             {"width", geometry.width()},
                             {"height", geometry.height()},
                             {"logicalDpi", 96},
                             {"logicalBaseDpi", 96},
                             {"dpr", 1.0}};
    const QJsonObject config{{"screens", QJsonArray{screen}}};
    // Relative to the working folder, which the program inherits: Qt splits
    // the platform's arguments at every ':', also a Windows drive's.
    const QString path = QDir::current().relativeFilePath(folder.filePath(QString::fromUtf8(name) + ".json"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(config).toJson());
    return path;
}

TEST(WindowPlace, TheWholeWindowIsOnScreensOfEverySizeAndScale)
{
    struct Case {
        const char* screen;
        QRect geometry;
        const char* scale;  // QT_SCALE_FACTOR, or nothing
        QSize frame;
        QPoint place;
    };
    // The window's outer size on the offscreen platform: 297 × 429 and a
    // frame of 2 screen pixels all round, which at twice the scale are one
    // of the window's pixels.
    const Case cases[] = {
        {"sxga", {0, 0, 1280, 1024}, nullptr, {301, 433}, {491, 198}},
        {"netbook", {0, 0, 1024, 600}, nullptr, {301, 433}, {491, 167}},
        {"svga", {0, 0, 800, 600}, nullptr, {301, 433}, {491, 167}},
        {"vga", {0, 0, 640, 480}, nullptr, {301, 433}, {339, 47}},
        {"sxga-at-200", {0, 0, 1280, 1024}, "2", {299, 431}, {341, 81}},  // 640 × 512 in the window's pixels
        {"right-of-origin", {1280, 0, 800, 600}, nullptr, {301, 433}, {1280, 167}},
    };
    QTemporaryDir folder(QStringLiteral("screens-XXXXXX"));  // in the working folder
    ASSERT_TRUE(folder.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("offscreen:configfile=") + ScreenConfig(folder, c.screen, c.geometry));
        if (c.scale)
            environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromUtf8(c.scale));
        const std::string line = RunScenario(QStringLiteral("place"), environment);
        QRect frame;
        QRect available;
        int x = 0, y = 0, w = 0, h = 0, ax = 0, ay = 0, aw = 0, ah = 0;
        ASSERT_EQ(
            std::sscanf(line.c_str(), "frame=%d,%d,%d,%d available=%d,%d,%d,%d", &x, &y, &w, &h, &ax, &ay, &aw, &ah), 8)
            << line;
        frame.setRect(x, y, w, h);
        available.setRect(ax, ay, aw, ah);
        EXPECT_EQ(frame.size(), c.frame);
        EXPECT_EQ(frame.topLeft(), c.place);
        EXPECT_TRUE(available.contains(frame)) << line;
    }
}

// ---- Texts under the user's locale.

TEST(Started, UnderAGermanLocaleTheFsbOffersUseTheCommaAndQtsOwnTextsAreGerman)
{
    if (QSysInfo::productType() == u"windows")
        GTEST_SKIP() << "Windows takes the language and the regional settings from the user's settings, not from a "
                        "process's environment: windows_tests checks them under German settings";
    struct Case {
        const char* locale;
        const char* fsb;  // the FSB box's text and items
        bool englishMenu;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "fsb=133.33 items=100.00;133.33;166.67;200.00", true},
        {"de_DE.UTF-8", "fsb=133,33 items=100,00;133,33;166,67;200,00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("LC_ALL"), QString::fromUtf8(c.locale));
        environment.insert(QStringLiteral("LANGUAGE"), QString());
        const std::string line = RunScenario(QStringLiteral("texts"), environment);
        EXPECT_EQ(line.substr(0, line.find(" undo=")), c.fsb);
        // The menu's first entry and its shortcut, "&Undo\tCtrl+Z" in Qt's
        // own English; the German text comes from Qt's translations
        // (qt6-translations-l10n).
        const std::string undo = line.substr(line.find(" undo=") + 6);
        EXPECT_EQ(undo.starts_with("&Undo\t"), c.englishMenu) << undo;
        EXPECT_NE(undo.find('\t'), std::string::npos) << undo;
    }
}

}  // namespace
}  // namespace mervolt::main::testing
