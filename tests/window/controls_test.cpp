// SPDX-License-Identifier: GPL-3.0-or-later
// What the controls do with the user's typing: typing limits that cut only
// what is typed, pasted or dropped, and the lists' type-ahead completion.
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "window_fixture.h"

namespace mervolt::window::testing {
namespace {

using Controls = WindowTest;

TEST_F(Controls, TypingLimitsCutWhatTheUserPutsInButNeverSetText)
{
    Edit* const field = form().EDITns;  // limit 3
    struct Case {
        const char* what;
        QString start;                 // put in by setText
        std::function<void()> act;
        QString expected;
    };
    const Case cases[] = {
        {"typing stops at the limit", "", [&] { type(field, QStringLiteral("12345")); }, "123"},
        {"a long setText stands", "123456", [] {}, "123456"},
        {"nothing can be typed into a longer text", "123456", [&] { type(field, QStringLiteral("7")); }, "123456"},
        {"a longer text can be shortened", "123456", [&] { QTest::keyClick(field, Qt::Key_Backspace); }, "12345"},
        {"replacing within a longer text is refused",
         "123456",
         [&] {
             field->setSelection(0, 1);
             type(field, QStringLiteral("9"));
         },
         "123456"},
        {"typing replaces a selection", "123",
         [&] {
             field->setSelection(1, 2);
             type(field, QStringLiteral("45"));
         },
         "145"},
        {"a paste is cut to fit", "1",
         [&] {
             QApplication::clipboard()->setText(QStringLiteral("98765"));
             QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
         },
         "198"},
        {"a paste into the middle is cut to fit", "12",
         [&] {
             QApplication::clipboard()->setText(QStringLiteral("abc"));
             field->setCursorPosition(1);
             QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
         },
         "1a2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        field->setText(c.start);
        c.act();
        EXPECT_EQ(field->text(), c.expected);
    }

    field->setTypingLimit(-1);
    retype(field, QStringLiteral("1234567890"));
    EXPECT_EQ(field->text(), "1234567890");
}

TEST_F(Controls, EachInputHasItsTypingLimit)
{
    struct Case {
        QWidget* control;
        QLineEdit* field;
        int limit;
    };
    const Case cases[] = {
        {form().EDITns, form().EDITns, 3},       {form().EDITcfm, form().EDITcfm, 6},
        {form().EDITmmmh, form().EDITmmmh, 6},   {form().EDITmhz, form().EDITmhz, 6},
        {form().EDITrating, form().EDITrating, 6}, {form().EDITmulti, form().EDITmulti, 4},
        {form().COBfsb, form().COBfsb->lineEdit(), 6}, {form().EDITvcore, form().EDITvcore, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        retype(c.control, QStringLiteral("1234567890"));
        EXPECT_EQ(c.field->text(), QStringLiteral("1234567890").left(c.limit));
    }
}

TEST_F(Controls, TypingTheBeginningOfAnItemSelectsItAndFillsInTheRest)
{
    ComboBox* const types = form().COBcputyp;
    type(types, QStringLiteral("athlon x"));
    EXPECT_EQ(types->currentIndex(), 0);
    EXPECT_EQ(types->currentText(), "athlon xP");
    EXPECT_EQ(types->lineEdit()->selectedText(), "P");

    type(types, QStringLiteral("p"));  // replaces the filled-in rest
    EXPECT_EQ(types->currentIndex(), 0);
    EXPECT_EQ(types->currentText(), "athlon xp");

    struct Case {
        QString typed;
        int index;
        QString text;
    };
    const Case cases[] = {
        {"d", 4, "duron (Spitfire)"},
        {"Duron (M", 5, "Duron (Morgan)"},
        {"PENTIUM IV (N", 3, "PENTIUM IV (Northwood)"},
        {"Pentium V", -1, "Pentium V"},
        {" athlon", -1, " athlon"},
        {"Athlon Thunderbird", 1, "Athlon Thunderbird"},
        {"Athlon Thunderbirds", -1, "Athlon Thunderbirds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        retype(types, c.typed);
        EXPECT_EQ(types->currentIndex(), c.index);
        EXPECT_EQ(types->currentText(), c.text);
    }
}

TEST_F(Controls, DeletingInAListLeavesNoItemSelected)
{
    ComboBox* const ram = form().COBram;
    ASSERT_EQ(ram->currentIndex(), 1);
    QTest::keyClick(ram, Qt::Key_Backspace);
    EXPECT_EQ(ram->currentIndex(), -1);
    EXPECT_EQ(ram->currentText(), "DD");

    type(ram, QStringLiteral("R"));
    EXPECT_EQ(ram->currentIndex(), 1);
    QTest::keyClick(ram, Qt::Key_Home);
    QTest::keyClick(ram, Qt::Key_Delete);
    EXPECT_EQ(ram->currentIndex(), -1);
    EXPECT_EQ(ram->currentText(), "DR");

    // A pasted text selects nothing, and leaving the list does not pick the
    // item whose text it shows.
    QApplication::clipboard()->setText(QStringLiteral("QDR"));
    QTest::keyClick(ram, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ram, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(ram->currentText(), "QDR");
    ASSERT_EQ(ram->currentIndex(), -1);
    ram->setFocus(Qt::TabFocusReason);
    tab();
    EXPECT_EQ(ram->currentIndex(), -1);
}

}  // namespace
}  // namespace mervolt::window::testing
