// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QTest>

#include "mervolt/main/application.h"
#include "mervolt/main/decimal_separator.h"

namespace mervolt::main::testing {

QLocale WindowTest::startLocale() const { return EnglishLocale(); }

std::unique_ptr<TFRMzarkfeld> StartWindow(const QLocale& locale)
{
    // Set before the window is built, so that its construction already runs under this locale.
    QLocale::setDefault(locale);
    auto form = std::make_unique<TFRMzarkfeld>();
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return form;
}

void WindowTest::SetUp()
{
    SetApplicationTitle(QStringLiteral("mervolt"));
    // The guard also ticks inside the nested event loop of a modal box. That is how a box gets
    // closed while the action that opened it is still blocked. It starts before the window does,
    // so a box shown during start-up is caught too.
    guard_.setInterval(10);
    QObject::connect(&guard_, &QTimer::timeout, [this] { closeModalBoxes(); });
    guard_.start();

    form_ = StartWindow(startLocale());
    ASSERT_TRUE(form_->isActiveWindow());
}

void WindowTest::TearDown()
{
    // The window goes while the guard still runs, so a box opened on the way out cannot block. The
    // default locale is shared by the whole process and is put back for the next test.
    form_.reset();
    QLocale::setDefault(EnglishLocale());
    guard_.stop();
    closeModalBoxes();
}

void WindowTest::closeModalBoxes()
{
    // With a condition set, the box stays open until the condition holds or the deadline passes.
    // Without one it is closed at the next tick.
    if (keepOpenUntil_ && !keepOpenUntil_() && !keepOpenDeadline_.hasExpired())
        return;
    while (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Report report;
        report.text = box->text();
        report.title = box->windowTitle();
        report.icon = box->icon();
        report.buttons = box->standardButtons();
        report.buttonCount = box->buttons().size();
        report.textFormat = box->textFormat();
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            report.shownText = label->text();
        // An unexpected box is still recorded and closed below, so the test fails rather than
        // hangs.
        if (!expectingReport_)
            ADD_FAILURE() << "unexpected report box: " << report.text.toStdString();
        reports_.push_back(report);
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box->reject();
        // A box that is still the active modal widget after the click would be found again by the
        // loop, without end. Hiding it lets the loop move on.
        if (QApplication::activeModalWidget() == box)
            box->hide();
    }
}

void WindowTest::click(QWidget* control, QPoint at) { QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at); }

void WindowTest::type(QWidget* control, const QString& text) { QTest::keyClicks(control, text); }

void WindowTest::retype(QWidget* control, const QString& text)
{
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    // Typing replaces the selection, but an empty text sends no key at all and would leave the old
    // content, so Delete clears it.
    if (text.isEmpty())
        QTest::keyClick(control, Qt::Key_Delete);
    else
        QTest::keyClicks(control, text);
}

void WindowTest::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
}

void WindowTest::enterAndTab(Edit* field, const QString& text)
{
    click(field);
    type(field, text);
    tab();
}

void WindowTest::pick(ComboBox* box, int index)
{
    QTest::keyClick(box, Qt::Key_F4);
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible());
    const QPoint at = list->visualRect(box->model()->index(index, 0)).center();
    // The mouse events go to the viewport, which is where an item view takes them and what
    // visualRect's coordinates refer to.
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_FALSE(list->isVisible());
}

void WindowTest::openAndEscape(ComboBox* box)
{
    QTest::keyClick(box, Qt::Key_F4);
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible());
    QTest::keyClick(list, Qt::Key_Escape);
    ASSERT_FALSE(list->isVisible());
}

// Sets up what closeModalBoxes reads, then runs the action; the guard does the recording and
// closing meanwhile.
Report WindowTest::expectReport(const std::function<void()>& action, std::function<bool()> keepOpenUntil)
{
    reports_.clear();
    expectingReport_ = true;
    keepOpenUntil_ = std::move(keepOpenUntil);
    // Counted from here, not from the opening of the box, so a slow action uses up part of the
    // five seconds.
    keepOpenDeadline_.setRemainingTime(5000);
    action();
    // A box that opens later than the action still counts.
    (void)QTest::qWaitFor([this] { return !reports_.empty(); }, 1000);
    keepOpenUntil_ = nullptr;
    expectingReport_ = false;
    EXPECT_EQ(reports_.size(), 1u) << "report boxes shown";
    reactivate();
    // With no box or several, the check above has already failed the test; the caller then gets an
    // empty report or the first one.
    return reports_.empty() ? Report{} : reports_.front();
}

void WindowTest::reactivate()
{
    form_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
}

}  // namespace mervolt::main::testing
