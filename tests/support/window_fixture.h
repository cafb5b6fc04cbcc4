// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh window per test, driven by the mouse and the keyboard, that can
// never hang on a report box: one that a test does not expect fails it and
// is closed.
#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QLocale>
#include <QMessageBox>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "locales.h"
#include "mervolt/main/frmzarkfeld.h"

namespace mervolt::main::testing {

// A window as the program starts it, under the given locale, shown; the
// test fails when the window does not become active.
std::unique_ptr<TFRMzarkfeld> StartWindow(const QLocale& locale);

// What a report box showed.
struct Report {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    qsizetype buttonCount = 0;
    Qt::TextFormat textFormat = Qt::AutoText;
    QString shownText;  // the text as the box's label shows it
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TFRMzarkfeld& form() { return *form_; }

    // The locale the window is created under; English unless a test's
    // fixture says otherwise. ChangeLocale (locales.h) changes it while the
    // window runs.
    virtual QLocale startLocale() const;

    // ---- The user's hands.

    // A left click, at the control's centre unless a point is given.
    static void click(QWidget* control, QPoint at = {});
    static void type(QWidget* control, const QString& text);
    // Replaces a field's whole text by typing (Ctrl+A, then the text).
    static void retype(QWidget* control, const QString& text);
    // A key press and release to the control that has the focus.
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void tab() { key(Qt::Key_Tab); }
    // Clicks into a field of a pair, types a text and leaves it by Tab.
    static void enterAndTab(Edit* field, const QString& text);

    // Opens a combo box's list with F4 and clicks an item of it.
    static void pick(ComboBox* box, int index);
    // Opens a combo box's list with F4 and closes it with Escape.
    static void openAndEscape(ComboBox* box);

    // ---- Report boxes.

    // Runs an action that must show exactly one report box; closes it with
    // its OK button, activates the window again as a window manager would,
    // and returns what the box showed. With keepOpenUntil, the box stays
    // open until that returns true (for 5 s at most).
    Report expectReport(const std::function<void()>& action, std::function<bool()> keepOpenUntil = {});
    // Activates the window again, as a window manager does when a box closes.
    void reactivate();

private:
    void closeModalBoxes();

    std::unique_ptr<TFRMzarkfeld> form_;
    QTimer guard_;
    bool expectingReport_ = false;
    std::function<bool()> keepOpenUntil_;
    QDeadlineTimer keepOpenDeadline_;
    std::vector<Report> reports_;
};

}  // namespace mervolt::main::testing
