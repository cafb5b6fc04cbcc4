// SPDX-License-Identifier: GPL-3.0-or-later
// The four kinds of event the handlers run on: button clicks, clicks into
// fields, leaving a field, and closing a list; and the tab order they rely on.
#include <QAbstractItemView>
#include <QApplication>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTest>

#include "window_fixture.h"

#include "mervolt/main/error_report.h"
#include "mervolt/main/looks.h"

namespace mervolt::main::testing {
namespace {

using Events = WindowTest;

// The expected list starts one stop after the focused field and ends with that field itself, so
// its last entry checks the wrap-around.
TEST_F(Events, TabRunsThroughTheTabStopsInOrderAndWrapsAround)
{
    const QWidget* expected[] = {
        form().COBram,    form().BTNumrechnen, form().EDITcfm,   form().EDITmmmh, form().Button1,
        form().EDITmhz,   form().BTNrating,    form().EDITmulti, form().COBfsb,   form().COBcputyp,
        form().EDITvcore, form().BTNrechnen,   form().BTNhalt,   form().EDITns,
    };
    // The order only fits when the walk starts in this field, so a different starting focus ends
    // the test here.
    ASSERT_EQ(QApplication::focusWidget(), form().EDITns);
    for (const QWidget* next : expected) {
        tab();
        // Each Tab starts from wherever the last one landed. After one wrong stop the later
        // comparisons would mean nothing, so the walk ends at once.
        ASSERT_EQ(QApplication::focusWidget(), next)
            << "after Tab: " << QApplication::focusWidget()->objectName().toStdString();
    }
    // Qt delivers Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier set.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form().BTNhalt);
}

// ---- Button clicks.

TEST_F(Events, ButtonClicksByMouseSpaceAndEnterButNotByEnterInAField)
{
    // This one input serves every case: a click that runs converts 6 to 1000 ÷ 6 = 166.67.
    type(form().EDITns, QStringLiteral("6"));
    struct Case {
        const char* how;
        std::function<void()> act;
        bool clicks;
    };
    Edit* const ns = form().EDITns;
    Button* const convert = form().BTNumrechnen;
    const Case cases[] = {
        {"mouse", [&] { click(convert); }, true},
        {"Space",
         [&] {
             // key() names no widget, so the button must have the focus before the key is sent.
             convert->setFocus(Qt::TabFocusReason);
             key(Qt::Key_Space);
         },
         true},
        {"Enter",
         [&] {
             convert->setFocus(Qt::TabFocusReason);
             key(Qt::Key_Return);
         },
         true},
        {"keypad Enter",
         [&] {
             convert->setFocus(Qt::TabFocusReason);
             // Qt has separate codes for the two Enter keys: Key_Return for the main one,
             // Key_Enter for the keypad's. Each needs its own case.
             key(Qt::Key_Enter, Qt::KeypadModifier);
         },
         true},
        {"Enter in a field",
         [&] {
             ns->setFocus(Qt::TabFocusReason);
             key(Qt::Key_Return);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The output is emptied before each case, or the 166.67 of the case before would pass for
        // a click in this one and fail the case that expects none.
        form().EDITnsmhz->setText(QString());
        c.act();
        EXPECT_EQ(form().EDITnsmhz->text(), c.clicks ? "166.67" : "");
        EXPECT_FALSE(convert->isDown());
    }
}

// ---- Clicks into fields.

// Sends a mouse event with a timestamp of its own, as the platform does.
void SendMouse(QWidget* to, QEvent::Type type, ulong timestamp, Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint at = to->rect().center();
    // A mouse event's buttons are those held after it: the pressed one for a press or double
    // click, none for a release.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, at, to->mapToGlobal(at), button, buttons, Qt::NoModifier);
    event.setTimestamp(timestamp);
    // Marks the event as coming from the window system. It then goes straight to notify(), because
    // sendEvent() would clear the mark again.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(to, &event);
}

// The cases share one field and run in order: the first click gives it the focus that the second
// case needs. A left double click counts once, a middle one twice.
TEST_F(Events, AFieldIsClickedByPressAndReleaseInsideItOnlyOncePerDoubleClick)
{
    Edit* const field = form().EDITcfm;
    QSignalSpy clicks(field, &Edit::clicked);
    struct Case {
        const char* what;
        std::function<void()> act;
        int clicks;
    };
    // Timestamps are in milliseconds. Each case that sends its own moves 10,000 on before its
    // first press, while its four events lie within 150, so they belong together and are far from
    // those of the other such case.
    ulong now = 1'000'000;
    const Case cases[] = {
        {"a click without focus", [&] { click(field); }, 1},
        {"a click with focus", [&] { click(field); }, 1},
        {"press inside, release outside",
         [&] {
             // The release point is relative to the field, so (-5, -5) lies above and to the left
             // of it.
             QTest::mousePress(field, Qt::LeftButton);
             QTest::mouseRelease(field, Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
         },
         0},
        {"the right button", [&] { QTest::mouseClick(field, Qt::RightButton); }, 0},
        {"the middle button", [&] { QTest::mouseClick(field, Qt::MiddleButton); }, 1},
        {"middle press inside, release outside",
         [&] {
             QTest::mousePress(field, Qt::MiddleButton);
             QTest::mouseRelease(field, Qt::MiddleButton, Qt::NoModifier, QPoint(-5, -5));
         },
         0},
        {"a middle double click, which pastes twice",
         [&] {
             now += 10'000;
             SendMouse(field, QEvent::MouseButtonPress, now, Qt::MiddleButton);
             SendMouse(field, QEvent::MouseButtonRelease, now + 50, Qt::MiddleButton);
             SendMouse(field, QEvent::MouseButtonDblClick, now + 100, Qt::MiddleButton);
             SendMouse(field, QEvent::MouseButtonRelease, now + 150, Qt::MiddleButton);
         },
         2},
        {"a double click",
         [&] {
             now += 10'000;
             SendMouse(field, QEvent::MouseButtonPress, now);
             SendMouse(field, QEvent::MouseButtonRelease, now + 50);
             SendMouse(field, QEvent::MouseButtonDblClick, now + 100);
             SendMouse(field, QEvent::MouseButtonRelease, now + 150);
         },
         1},
        {"a double click alone",
         [&] {
             // Here no ordinary press and release come first, so the double click and its release
             // must make up the one click themselves.
             QTest::mouseDClick(field, Qt::LeftButton);
             QTest::mouseRelease(field, Qt::LeftButton);
         },
         1},
        {"the focus by keyboard",
         [&] {
             // By the tab order, three Tabs lead from here over COBram and BTNumrechnen to
             // EDITcfm. The field gets the focus with no mouse event, which must not count as a
             // click.
             form().EDITns->setFocus(Qt::TabFocusReason);
             for (int i = 0; i < 3; ++i)
                 tab();
             ASSERT_EQ(QApplication::focusWidget(), field);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        c.act();
        EXPECT_EQ(clicks.size(), c.clicks);
    }
}

// ---- Leaving a field.

TEST_F(Events, LeavingAFieldConvertsWhereverTheFocusGoes)
{
    struct Case {
        const char* how;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"Tab", [&] { tab(); }},
        {"Shift+Tab", [&] { key(Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"a click into another field", [&] { click(form().EDITns); }},
        {"a click on the group's button", [&] { click(form().Button1); }},
        {"a click on a button of another group", [&] { click(form().BTNrating); }},
        {"a click into a list", [&] { click(form().COBfsb->lineEdit()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case first brings the focus back into the field that the case before left, so that
        // there is a leaving to observe.
        click(form().EDITcfm);
        type(form().EDITcfm, QStringLiteral("10"));
        c.leave();
        EXPECT_EQ(form().EDITmmmh->text(), "17");
    }
}

// The text is typed once, before the loop, and stays unconverted through all the cases. Each case
// must therefore hand the focus back to the field, or the next would not start inside it.
TEST_F(Events, StayingInAFieldConvertsNothing)
{
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    QWidget other;
    const Case cases[] = {
        {"a click on a label", [&] { click(form().Label12); }},
        {"a click on a group frame", [&] { click(form().GroupBox1, QPoint(140, 44)); }},
        {"a click on the window", [&] { click(&form(), QPoint(2, 2)); }},
        {"a click on an output field", [&] { click(form().EDITnsmhz); }},
        {"Enter", [&] { key(Qt::Key_Return); }},
        {"another window becoming active",
         [&] {
             other.show();
             other.activateWindow();
             // Activation comes from the window system some time after the request, so the test
             // waits for it before hiding the window again.
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
             other.hide();
             reactivate();
         }},
        {"a report box opening", [&] { expectReport([&] { ShowErrorReport(&form(), "Gleitkommaüberlauf"); }); }},
        {"a list opening and closing",
         [&] {
             // The key is sent directly to the box, so the field is not first left for it by a
             // click or a Tab.
             QTest::keyClick(form().COBfsb, Qt::Key_F4);
             ASSERT_TRUE(form().COBfsb->view()->isVisible());
             QTest::keyClick(form().COBfsb->view(), Qt::Key_Escape);
         }},
    };
    click(form().EDITcfm);
    type(form().EDITcfm, QStringLiteral("10"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(QApplication::focusWidget(), form().EDITcfm);
        EXPECT_EQ(form().EDITmmmh->text(), "");
    }
    // A real leaving still converts, which shows that the empty output above came from staying in
    // the field and not from a handler that never runs.
    tab();
    EXPECT_EQ(form().EDITmmmh->text(), "17");
}

TEST_F(Events, TheLeaveHandlerRunsBeforeTheClickOfTheControlThatTookTheFocus)
{
    // Leaving the rating writes the clock, which the processor calculation
    // then reads for its multiplier.
    click(form().EDITrating);
    type(form().EDITrating, QStringLiteral("2200"));
    // The press moves the focus, so the rating is converted first and writes 1800. The button's
    // click then derives the multiplier, 1800 ÷ 133.33 = 13.5. In the reverse order the
    // calculation would find no clock to derive it from.
    click(form().BTNrechnen);
    EXPECT_EQ(form().EDITmhz->text(), "1800");
    EXPECT_EQ(form().EDITmulti->text(), "13.5");
    EXPECT_EQ(form().EDITcpu->text(), "1800");

    // Leaving the clock writes the rating; the rating's click then empties both.
    click(form().EDITmhz);
    type(form().EDITmhz, QStringLiteral("1800"));
    // Both fields end up empty, so the final texts cannot show the order. The spy, set up after
    // the typing, records the 2200 written on leaving before the click clears it.
    QSignalSpy ratings(form().EDITrating, &QLineEdit::textChanged);
    click(form().EDITrating);
    // An assertion rather than an expectation, because first() on the next line needs a non-empty
    // list.
    ASSERT_GE(ratings.size(), 2);
    EXPECT_EQ(ratings.first().first().toString(), "2200");
    EXPECT_EQ(form().EDITmhz->text(), "");
    EXPECT_EQ(form().EDITrating->text(), "");
}

TEST_F(Events, APressThatMovedTheFocusOutOfAFailingFieldIsSpentOnTheReport)
{
    type(form().EDITns, QStringLiteral("6"));
    click(form().EDITcfm);
    type(form().EDITcfm, QStringLiteral("x"));
    // The focus moves on the press, so the conversion fails and the report opens before the button
    // could complete its click.
    const Report report = expectReport([&] { click(form().BTNumrechnen); });
    EXPECT_EQ(report.text, "'x' ist kein gültiger Gleitkommawert.");
    EXPECT_EQ(form().EDITnsmhz->text(), "") << "the button's click ran";
    EXPECT_FALSE(form().BTNumrechnen->isDown());
    // The next click is the button's own.
    click(form().BTNumrechnen);
    // No report is expected this time: the focus has already left the failing field, so no
    // conversion stands before the click.
    EXPECT_EQ(form().EDITnsmhz->text(), "166.67");

    // A press into another field: that field's click does not run either.
    click(form().EDITmhz);
    type(form().EDITmhz, QStringLiteral("x"));
    expectReport([&] { click(form().EDITrating); });
    // The rating's click empties the clock as well, so the "x" still standing shows that it did
    // not run.
    EXPECT_EQ(form().EDITmhz->text(), "x") << "the rating's click ran";
    EXPECT_EQ(form().EDITrating->backgroundColour(), Colour::clBlack) << "the rating's click ran";
}

// ---- Closing a list.

TEST_F(Events, EveryClosingOfTheListIsACloseUpThatSeesThePickedItem)
{
    ComboBox* const types = form().COBcputyp;
    // The two signals divide the work: closedUp comes with each closing of the list, and
    // closedWithPick() then tells whether an item was picked; chosen reports a type made current
    // without the list.
    QSignalSpy closeUps(types, &ComboBox::closedUp);
    QSignalSpy choices(types, &ComboBox::chosen);
    pick(types, 3);
    EXPECT_EQ(closeUps.size(), 1);
    EXPECT_TRUE(types->closedWithPick());
    EXPECT_EQ(choices.size(), 0) << "a pick is reported once, as the close-up";
    EXPECT_EQ(types->currentIndex(), 3);
    EXPECT_EQ(form().EDITvcore->text(), "1.5");

    // A voltage other than the preset 1.5 is typed, so that a preset wrongly applied on Escape
    // would show.
    retype(form().EDITvcore, QStringLiteral("1.65"));
    openAndEscape(types);
    EXPECT_EQ(closeUps.size(), 2);
    EXPECT_FALSE(types->closedWithPick());
    EXPECT_EQ(form().EDITvcore->text(), "1.65") << "closed without a pick";

    // Arrow keys and type-ahead change the selection without a close-up;
    // each type they make current is a choice of its own.
    QTest::keyClick(types, Qt::Key_Down);
    EXPECT_EQ(choices.size(), 1);
    EXPECT_EQ(form().EDITvcore->text(), "1.6") << "Duron (Spitfire)";
    // Three letters give a single choice, since a letter that leaves the same type current does
    // not count as another.
    retype(types, QStringLiteral("ath"));
    EXPECT_EQ(choices.size(), 2);
    EXPECT_EQ(types->currentIndex(), 0);
    // type() carries on the search text begun above, making "athlon t". Of these five keys only
    // one moves the selection, from type 0 to type 1, so the count rises by one.
    type(types, QStringLiteral("lon t"));
    EXPECT_EQ(choices.size(), 3);
    EXPECT_EQ(types->currentIndex(), 1);
    EXPECT_EQ(closeUps.size(), 2);
}

TEST_F(Events, AListClosedFromOutsideIsACloseUpToo)
{
    ComboBox* const types = form().COBcputyp;
    QSignalSpy closeUps(types, &ComboBox::closedUp);
    // The view sits inside a popup container. That container is what opens, closes and receives
    // presses made outside it.
    QWidget* const list = types->view()->parentWidget();

    // A press outside the open list.
    QTest::keyClick(types, Qt::Key_F4);
    ASSERT_TRUE(list->isVisible());
    // An open popup gets mouse presses outside it too, in its own coordinates, hence the negative
    // point.
    click(list, QPoint(-20, -20));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(closeUps.size(), 1);
    EXPECT_FALSE(types->closedWithPick());
    EXPECT_EQ(form().EDITvcore->text(), "");

    // The list closed as popups are when the window loses activation.
    QTest::keyClick(types, Qt::Key_F4);
    ASSERT_TRUE(list->isVisible());
    list->close();
    // The close-up need not arrive within close() itself, so the test lets events run until the
    // second one is counted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return closeUps.size() == 2; }));
    // No type was current at the start, and neither closing may make one current.
    EXPECT_EQ(types->currentIndex(), -1);
}

}  // namespace
}  // namespace mervolt::main::testing
