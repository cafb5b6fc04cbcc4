// SPDX-License-Identifier: GPL-3.0-or-later
// The program as the user starts it, each run in a child process
// (program_run.cpp) with the screen and the locale it is given: where the
// window opens on screens of every size and scale, the scale it opens at
// where it cannot fit at the scale in force, the About box on those screens,
// and the texts it shows under a German locale.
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
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "mervolt/main/application.h"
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
QString ScreenConfig(const QTemporaryDir& folder, const char* name, QRect geometry, int dpi = 96)
{
    const QJsonObject screen{{"name", name},
                             {"x", geometry.x()},
                             {"y", geometry.y()},
                             {"width", geometry.width()},
                             {"height", geometry.height()},
                             {"logicalDpi", dpi},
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

// ---- The scale the window opens at.

TEST(WindowScale, IsTheLargestQuarterStepUpToTheScaleInForceAtWhichTheWindowFits)
{
    struct Case {
        const char* what;
        double inForce;
        QRect workArea;
        double scale;
    };
    // The window's client area and a frame as Wine draws it at 200 %.
    const QMargins frame(3, 40, 3, 3);
    const Case cases[] = {
        {"fits", 1, {0, 0, 1366, 768}, 1},
        {"200 % on 1920×1080 fits", 2, {0, 0, 1920, 1080}, 2},
        {"175 % on 1920×1080 fits", 1.75, {0, 0, 1920, 1040}, 1.75},
        {"150 % on 1366×768 fits", 1.5, {0, 0, 1366, 768}, 1.5},
        {"175 % on 1366×768 does not", 1.75, {0, 0, 1366, 768}, 1.5},
        {"200 % on 1366×768 does not", 2, {0, 0, 1366, 768}, 1.5},
        {"200 % on 1024×768 with a panel", 2, {0, 24, 1024, 744}, 1.5},
        {"just fits: 429 × 1.5 + 43 high", 2, {0, 0, 1024, 687}, 1.5},
        {"a pixel short of that", 2, {0, 0, 1024, 686}, 1.25},
        {"too narrow for 1.5: 297 × 1.5 + 6 wide", 2, {0, 0, 451, 1000}, 1.25},
        {"between steps", 1.9, {0, 0, 1366, 768}, 1.5},
        {"just above a step", 1.55, {0, 0, 1366, 700}, 1.5},
        {"never below 1", 3, {0, 0, 640, 480}, 1},
        {"cannot fit even at 1", 2, {0, 0, 320, 240}, 1},
        {"a small scale stays", 0.8, {0, 0, 200, 150}, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FittingScale(c.inForce, kClientSize, frame, c.workArea), c.scale);
    }
}

TEST(WindowScale, TheFactorSetBeforeStartComesFromTheScreenTheScaleInForceAndTheUsersChoices)
{
    QTemporaryDir folder(QStringLiteral("screens-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    struct Case {
        const char* screen;
        QRect geometry;
        int dpi;
        std::map<std::string, QString> environment;
        std::optional<double> factor;  // QT_SCALE_FACTOR to set
    };
    // The offscreen platform frames a window with 2 pixels all round, and
    // has no panels: 1.75 fits in 768 pixels there (429 × 1.75 + 4 = 755).
    const QString platform = QStringLiteral("offscreen:configfile=");
    const Case cases[] = {
        {"xga-at-2", {0, 0, 1024, 768}, 96, {{"QT_SCALE_FACTOR", "2"}}, 1.75},
        {"wxga-at-2", {0, 0, 1366, 768}, 96, {{"QT_SCALE_FACTOR", "2"}}, 1.75},
        {"xga-short-at-2", {0, 0, 1024, 700}, 96, {{"QT_SCALE_FACTOR", "2"}}, 1.5},
        {"xga-short-at-3", {0, 0, 1024, 700}, 96, {{"QT_SCALE_FACTOR", "3"}}, 1.5},
        {"fhd-at-2", {0, 0, 1920, 1080}, 96, {{"QT_SCALE_FACTOR", "2"}}, std::nullopt},
        {"wxga-at-200-percent", {0, 0, 1366, 768}, 192, {}, 0.875},
        {"wxga-short-at-175-percent", {0, 0, 1366, 700}, 168, {}, 1.5 / 1.75},
        {"wxga-at-150-percent", {0, 0, 1366, 768}, 144, {}, std::nullopt},
        {"xga-at-1", {0, 0, 1024, 768}, 96, {}, std::nullopt},
        {"per-screen-factors", {0, 0, 1024, 768}, 192, {{"QT_SCREEN_SCALE_FACTORS", "1"}}, std::nullopt},
        {"rounding-policy", {0, 0, 1024, 768}, 192, {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "Round"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        std::map<std::string, QString> environment = c.environment;
        environment["QT_QPA_PLATFORM"] = platform + ScreenConfig(folder, c.screen, c.geometry, c.dpi);
        const auto factor = ScaleFactorToFit(
            [&](const char* name) {
                const auto found = environment.find(name);
                return found == environment.end() ? QString() : found->second;
            },
            {QStringLiteral("mervolt")});
        ASSERT_EQ(factor.has_value(), c.factor.has_value());
        if (factor) {
            EXPECT_DOUBLE_EQ(*factor, *c.factor);
        }
    }
    // The -platform argument before the variable, as Qt takes them.
    const auto factor = ScaleFactorToFit(
        [&](const char* name) { return std::string_view(name) == "QT_SCALE_FACTOR" ? QStringLiteral("2") : QString(); },
        {QStringLiteral("mervolt"), QStringLiteral("-platform"),
         platform + ScreenConfig(folder, "xga-argument", {0, 0, 1024, 768})});
    EXPECT_EQ(factor, std::optional<double>(1.75));
}

// Runs the program on an offscreen screen and reads what a scenario printed.
struct ScreenRun {
    const char* screen;
    QRect geometry;
    const char* scale;  // QT_SCALE_FACTOR, or nothing
};

std::string RunOnScreen(const QTemporaryDir& folder, const ScreenRun& run, const char* scenario, int dpi = 96)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + ScreenConfig(folder, run.screen, run.geometry, dpi));
    if (run.scale)
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromUtf8(run.scale));
    return RunScenario(QString::fromUtf8(scenario), environment);
}

TEST(WindowScale, AWindowTooLargeAtTheScaleInForceOpensWholeAtTheLargestScaleThatFits)
{
    struct Case {
        ScreenRun run;
        int dpi;
        double scale;  // the scale the window is shown at
    };
    const Case cases[] = {
        {{"xga-at-2", {0, 0, 1024, 768}, "2"}, 96, 1.75},
        {{"wxga-at-2", {0, 0, 1366, 768}, "2"}, 96, 1.75},
        {{"xga-short-at-2", {0, 0, 1024, 700}, "2"}, 96, 1.5},
        {{"wxga-at-200-percent", {0, 0, 1366, 768}, nullptr}, 192, 1.75},
        {{"wxga-short-at-175-percent", {0, 0, 1366, 700}, nullptr}, 168, 1.5},
        {{"fhd-at-2", {0, 0, 1920, 1080}, "2"}, 96, 2},
        {{"vga-at-2", {0, 0, 640, 480}, "2"}, 96, 1},
    };
    QTemporaryDir folder(QStringLiteral("screens-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run.screen);
        const std::string line = RunOnScreen(folder, c.run, "place", c.dpi);
        int x = 0, y = 0, w = 0, h = 0, ax = 0, ay = 0, aw = 0, ah = 0;
        double scale = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "frame=%d,%d,%d,%d available=%d,%d,%d,%d scale=%lf", &x, &y, &w, &h, &ax,
                              &ay, &aw, &ah, &scale),
                  9)
            << line;
        EXPECT_EQ(scale, c.scale);
        EXPECT_TRUE(QRect(ax, ay, aw, ah).contains(QRect(x, y, w, h))) << line;
    }
    // The window scaled down is the window at that scale: the same outer
    // rectangle at the same place as when 1.75 is the scale chosen.
    const std::string forced = RunOnScreen(folder, {"xga-forced", {0, 0, 1024, 768}, "2"}, "place");
    const std::string chosen = RunOnScreen(folder, {"xga-chosen", {0, 0, 1024, 768}, "1.75"}, "place");
    EXPECT_EQ(forced, chosen);
}

TEST(AboutBoxOnScreen, IsWhollyOnTheScreenWithItsOkReachableAndScrollsWhereItsTextCannotFit)
{
    struct Case {
        ScreenRun run;
        std::optional<bool> scrolls;  // none: either, as the fonts make the text
    };
    // At twice the scale on 1024×768 and 1366×768 the window opens at 1.75,
    // and the screen is 439 pixels high there: the box's text, wrapped at
    // 585 pixels, is taller; at 780 it is about that high (Qt 6.8's fonts
    // under Wine make the box 432 pixels high).
    const Case cases[] = {
        {{"sxga", {0, 0, 1280, 1024}, nullptr}, false}, {{"fhd-at-2", {0, 0, 1920, 1080}, "2"}, false},
        {{"xga-at-2", {0, 0, 1024, 768}, "2"}, true},   {{"wxga-at-2", {0, 0, 1366, 768}, "2"}, std::nullopt},
        {{"tiny", {0, 0, 400, 300}, nullptr}, true},
    };
    QTemporaryDir folder(QStringLiteral("screens-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run.screen);
        const std::string line = RunOnScreen(folder, c.run, "about");
        int bx = 0, by = 0, bw = 0, bh = 0, ax = 0, ay = 0, aw = 0, ah = 0, ox = 0, oy = 0, ow = 0, oh = 0;
        int scroll = 0, end = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "box=%d,%d,%d,%d available=%d,%d,%d,%d ok=%d,%d,%d,%d scroll=%d end=%d",
                              &bx, &by, &bw, &bh, &ax, &ay, &aw, &ah, &ox, &oy, &ow, &oh, &scroll, &end),
                  14)
            << line;
        const QRect box(bx, by, bw, bh);
        EXPECT_TRUE(QRect(ax, ay, aw, ah).contains(box)) << line;
        EXPECT_TRUE(box.contains(QRect(ox, oy, ow, oh))) << line;
        if (c.scrolls) {
            EXPECT_EQ(scroll > 0, *c.scrolls) << line;
        }
        EXPECT_EQ(end, 1) << "the text's end cannot be scrolled to: " << line;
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
