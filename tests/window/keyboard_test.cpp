// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard beyond Tab (events_test.cpp): arrow keys from a button to its
// neighbours in the same group, and Enter in a field or list doing nothing.
#include <QAbstractItemView>
#include <QApplication>
#include <QKeySequence>
#include <QTest>

#include "window_fixture.h"

namespace mervolt::main::testing {
namespace {

using Keyboard = WindowTest;

TEST_F(Keyboard, ArrowKeysMoveFromAButtonToItsNeighbourInTheSameGroup)
{
    struct Case {
        ControlOf<Button> from;
        Qt::Key key;
        const char* to;
    };
    using F = TFRMzarkfeld;
    const Case cases[] = {
        // Forward wraps around past the disabled outputs.
        {&F::BTNumrechnen, Qt::Key_Right, "EDITns"},
        {&F::BTNumrechnen, Qt::Key_Down, "EDITns"},
        {&F::BTNumrechnen, Qt::Key_Left, "COBram"},
        {&F::BTNumrechnen, Qt::Key_Up, "COBram"},
        {&F::Button1, Qt::Key_Right, "EDITcfm"},
        {&F::Button1, Qt::Key_Left, "EDITmmmh"},
        // Also to the rating, which Tab skips.
        {&F::BTNrating, Qt::Key_Right, "EDITrating"},
        {&F::BTNrating, Qt::Key_Left, "EDITmhz"},
        {&F::BTNrechnen, Qt::Key_Down, "EDITmulti"},
        {&F::BTNrechnen, Qt::Key_Up, "EDITvcore"},
        // Close's neighbours are group boxes, which take no focus.
        {&F::BTNhalt, Qt::Key_Right, "BTNhalt"},
        {&F::BTNhalt, Qt::Key_Left, "BTNhalt"},
    };
    for (const Case& c : cases) {
        Button* const from = form().*c.from;
        SCOPED_TRACE(from->objectName().toStdString() + " " + QKeySequence(c.key).toString().toStdString());
        from->setFocus(Qt::TabFocusReason);
        key(c.key);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.to);
    }
    // Reaching a field by keyboard is no click into it.
    EXPECT_EQ(form().EDITrating->backgroundColour(), std::nullopt);
}

// Every text the window shows in a field or a list.
QStringList TextsOf(const TFRMzarkfeld& form)
{
    QStringList texts;
    for (const QLineEdit* field : form.findChildren<QLineEdit*>())
        texts << field->objectName() + "/" + field->parentWidget()->objectName() + "=" + field->text();
    return texts;
}

TEST_F(Keyboard, EnterInAFieldOrAListDoesNothing)
{
    struct Case {
        QWidget* control;
        QString typed;
    };
    const Case cases[] = {
        {form().EDITns, "6"},     {form().EDITcfm, "10"},    {form().EDITmmmh, "17"},
        {form().EDITmhz, "1800"}, {form().EDITmulti, "13"},  {form().EDITvcore, "1.6"},
        {form().COBram, "q"},     {form().COBfsb, "200.00"}, {form().COBcputyp, "duron (m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        c.control->setFocus(Qt::TabFocusReason);
        retype(c.control, c.typed);
        auto* box = qobject_cast<ComboBox*>(c.control);
        QWidget* const focus = QApplication::focusWidget();
        const QStringList texts = TextsOf(form());
        const int index = box ? box->currentIndex() : -1;
        key(Qt::Key_Return);
        key(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(QApplication::focusWidget(), focus);
        EXPECT_EQ(TextsOf(form()), texts);
        if (box) {
            EXPECT_EQ(box->currentIndex(), index);
            EXPECT_FALSE(box->view()->isVisible());
        }
    }
}

}  // namespace
}  // namespace mervolt::main::testing
