// SPDX-License-Identifier: GPL-3.0-or-later
// The window effects: the jumping caption, the Close button freezing the
// window, the closing animation step by step, a missing timer, and how the
// program ends (after the animation, or closed by the window manager).
//
// Ticks are driven by calling the timers' handlers, so that no test waits
// for real time; only the tests of the end let the timers run, in the real
// program in a child process, since the program ends there.
#include <QApplication>
#include <QTest>

#include <cstdio>

#include "mervolt/main/timers.h"
#include "program_child.h"
#include "window_fixture.h"

namespace mervolt::main::testing {
namespace {

using Effects = WindowTest;

const QString kShifted = QString(82, u' ') + "Mervolt";

// ---- The title blinker.

TEST_F(Effects, TheCaptionJumpsBetweenTheTitleAndTheTitlePushedRight)
{
    ASSERT_EQ(kShifted.size(), 89);
    struct Case {
        QString before;
        QString after;
    };
    const Case cases[] = {
        {"Mervolt", kShifted},
        {kShifted, "Mervolt"},
        {"Mervolt ", "Mervolt"},
        {"BYE BYE!", "Mervolt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        form().setWindowTitle(c.before);
        form().Timer1Timer(form().Timer1);
        EXPECT_EQ(form().windowTitle(), c.after);
    }

    // Timer1's ticks run the blinker.
    form().setWindowTitle("Mervolt");
    form().Timer1->setInterval(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form().windowTitle() == kShifted; }));
}

TEST_F(Effects, TicksKeepArrivingWhileAReportIsOpen)
{
    int whileOpen = 0;
    QObject::connect(&form(), &QWidget::windowTitleChanged, &form(), [&] {
        if (QApplication::activeModalWidget())
            ++whileOpen;
    });
    form().Timer1->setInterval(1);
    const Report report = expectReport([&] { click(form().BTNumrechnen); }, [&] { return whileOpen >= 2; });
    EXPECT_EQ(report.text, "'' ist kein gültiger Gleitkommawert.");
    EXPECT_GE(whileOpen, 2);
}

// ---- Close.

TEST_F(Effects, CloseFreezesTheWindowStopsTheBlinkerAndStartsTheAnimation)
{
    form().ticks = 7;
    form().setWindowTitle(kShifted);
    click(form().BTNhalt);
    form().Timer2->stop();  // the test drives the animation itself
    EXPECT_EQ(form().ticks, 0);
    EXPECT_FALSE(form().isEnabled());
    EXPECT_FALSE(form().Timer1->isActive());
    EXPECT_EQ(form().windowTitle(), "BYE BYE!");

    // No control reacts any more.
    type(form().EDITns, QStringLiteral("6"));
    click(form().BTNumrechnen);
    click(form().EDITcfm);
    EXPECT_EQ(form().EDITns->text(), "");
    EXPECT_EQ(form().EDITnsmhz->text(), "");
    EXPECT_EQ(form().EDITcfm->backgroundColour(), std::nullopt);
    EXPECT_EQ(form().windowTitle(), "BYE BYE!");
}

TEST_F(Effects, CloseStartsTimer2AtItsIntervalOfOneMillisecond)
{
    click(form().BTNhalt);
    const bool active = form().Timer2->isActive();
    form().Timer2->stop();
    EXPECT_TRUE(active);
    EXPECT_EQ(form().Timer2->interval(), 1);
}

// A starter that gives no timer.
bool NoTimer(QTimer&) { return false; }

TEST_F(Effects, WithoutATimerCloseReportsItAndLeavesTheWindowFrozen)
{
    form().timerStarter = NoTimer;
    const Report report = expectReport([&] { click(form().BTNhalt); });
    EXPECT_EQ(report.text, "Nicht genügend Timer verfügbar.");
    EXPECT_EQ(report.icon, QMessageBox::Critical);
    EXPECT_FALSE(form().isEnabled());
    EXPECT_FALSE(form().Timer1->isActive());
    EXPECT_FALSE(form().Timer2->isActive());
    EXPECT_EQ(form().windowTitle(), "BYE BYE!");
    EXPECT_EQ(form().ticks, 0);
}

TEST(EnableTimerTest, StartsTheTimerAfreshOrFailsWhenThereIsNone)
{
    QTimer timer;
    timer.setInterval(50);
    EXPECT_TRUE(EnableTimer(timer));
    EXPECT_TRUE(timer.isActive());
    EXPECT_GT(timer.remainingTime(), 40);

    timer.stop();
    EXPECT_FALSE(EnableTimer(timer, NoTimer));
    EXPECT_FALSE(timer.isActive());
}

// ---- The animation.

class Animation : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        click(form().BTNhalt);
        form().Timer2->stop();  // the test drives the steps
    }

    // Sets the window's outer size and runs step n. Returns false, without
    // running it, where the window system keeps the window larger than
    // asked: Windows keeps a window with a caption at least as tall as its
    // caption (Wine 10 one pixel taller than Wine 8); the offscreen run
    // takes every size.
    bool step(int n, QSize outer)
    {
        form().setOuterHeight(outer.height());
        form().setOuterWidth(outer.width());
        if (outerSize() != outer) {
            EXPECT_TRUE(QGuiApplication::platformName() == u"windows")
                << "asked for " << outer.width() << "x" << outer.height() << ", got " << outerSize().width() << "x"
                << outerSize().height();
            return false;
        }
        form().ticks = n - 1;
        form().Timer2Timer(form().Timer2);
        EXPECT_EQ(form().ticks, n);
        return true;
    }

    QSize outerSize() { return form().frameGeometry().size(); }
};

TEST_F(Animation, EachStepShrinksNarrowsOrSlidesByTheSquareOfItsNumber)
{
    struct Case {
        int n;
        QSize before;  // outer width × height
        QSize after;
        int slide;  // pixels down
    };
    const Case cases[] = {
        // Height above 28: shrinks by n² / 1000, half to even.
        {22, {301, 433}, {301, 433}, 0},   // 0.484
        {23, {301, 433}, {301, 432}, 0},   // 0.529
        {50, {301, 433}, {301, 431}, 0},   // 2.5 -> 2
        {51, {301, 433}, {301, 430}, 0},   // 2.601
        {150, {301, 433}, {301, 411}, 0},  // 22.5 -> 22
        {250, {301, 433}, {301, 371}, 0},  // 62.5 -> 62
        // Height below 28: narrows by n² / 1500.
        {50, {301, 27}, {299, 27}, 0},   // 1.667
        {150, {301, 27}, {286, 27}, 0},  // 15
        {250, {301, 27}, {259, 27}, 0},  // 41.667
        // Width below 113: slides down by n² / 1000.
        {150, {112, 27}, {97, 27}, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "step " << c.n << " from " << c.before.width() << "x" << c.before.height());
        const int top = form().outerTop();
        if (!step(c.n, c.before))
            continue;
        EXPECT_EQ(outerSize(), c.after);
        EXPECT_EQ(form().outerTop(), top + c.slide);
    }
}

TEST_F(Animation, TheLimitsAreTestedOnTheMeasuresReadAfresh)
{
    struct Case {
        const char* what;
        QSize before;
        QSize after;
        int slide;
    };
    // Step 150: height and slide step 22, width step 15.
    const Case cases[] = {
        {"height 28 neither shrinks nor narrows", {200, 28}, {200, 28}, 0},
        {"shrunk below 28, narrowed at once", {200, 29}, {185, 7}, 0},
        {"shrunk to 28, not narrowed", {200, 50}, {200, 28}, 0},
        {"width 113 does not slide", {128, 27}, {113, 27}, 0},
        {"narrowed below 113, slid at once", {127, 27}, {112, 27}, 22},
        {"narrow but tall: slides without narrowing", {100, 50}, {100, 28}, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Windows keeps a window with a caption at least as tall as its
        // caption, more than the 7 pixels asked here; the animation reads
        // that height afresh like any other (the offscreen run checks it).
        if (QGuiApplication::platformName() == u"windows" && c.after.height() < 28)
            continue;
        const int top = form().outerTop();
        if (!step(150, c.before))
            continue;
        EXPECT_EQ(outerSize(), c.after);
        EXPECT_EQ(form().outerTop(), top + c.slide);
    }
}

TEST_F(Animation, FromAnOuterHeightOf450TheWindowComesToRestAt28)
{
    form().setOuterHeight(450);
    ASSERT_EQ(form().outerHeight(), 450);
    const QPoint place = form().frameGeometry().topLeft();
    const int width = form().outerWidth();
    for (int n = 1; n < 300; ++n)
        form().Timer2Timer(form().Timer2);
    EXPECT_EQ(form().ticks, 299);
    EXPECT_EQ(form().outerHeight(), 28);
    EXPECT_EQ(form().outerWidth(), width);
    EXPECT_EQ(form().frameGeometry().topLeft(), place);
}

// ---- The end of the program.

struct Ending {
    int status = -1;
    int steps = -1;        // animation steps taken at the end
    int destroyedAt = -1;  // ... when the window was destroyed
    int closedAt = -1;     // ... when the window manager closed it
};

// Runs the program in a child process through a scenario.
Ending RunProgram(const QString& scenario)
{
    const ChildEnd end = RunProgramChild(scenario);
    if (!end.ended)
        return {};
    Ending ending;
    ending.status = end.status;
    EXPECT_EQ(std::sscanf(end.output.constData(), "steps=%d destroyed-at=%d closed-at=%d", &ending.steps,
                          &ending.destroyedAt, &ending.closedAt),
              3)
        << end.output.toStdString();
    return ending;
}

TEST(ProgramEnd, OnStep300TheWindowIsDestroyedAndTheProgramEndsWithStatusZero)
{
    const Ending ending = RunProgram(QStringLiteral("close"));
    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.destroyedAt, 300);
    EXPECT_EQ(ending.steps, 300);
    EXPECT_EQ(ending.closedAt, -1);
}

TEST(ProgramEnd, ClosedByTheWindowManagerTheProgramEndsAtOnceWithStatusZero)
{
    const Ending before = RunProgram(QStringLiteral("wm"));
    EXPECT_EQ(before.status, 0);
    EXPECT_EQ(before.steps, 0);
    EXPECT_EQ(before.closedAt, 0);

    // In the middle of the animation: no step follows the close.
    const Ending during = RunProgram(QStringLiteral("wm-animating"));
    EXPECT_EQ(during.status, 0);
    EXPECT_GE(during.closedAt, 100);
    EXPECT_LT(during.closedAt, 300);
    EXPECT_EQ(during.steps, during.closedAt);
    EXPECT_EQ(during.destroyedAt, during.closedAt);
}

}  // namespace
}  // namespace mervolt::main::testing
