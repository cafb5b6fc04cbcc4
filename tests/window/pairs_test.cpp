// SPDX-License-Identifier: GPL-3.0-or-later
// The paired converters: airflow CFM <-> m³/h and clock MHz <-> rating,
// driven with the cases the calc tests run (pair_cases.h) through the
// window's own table of the pairs' fields.
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "mervolt/main/looks.h"
#include "mervolt/main/pairs.h"
#include "pair_cases.h"
#include "window_fixture.h"

namespace mervolt::main::testing {
namespace {

using namespace mervolt::cases;

// The row of the window's pair table that makes a conversion.
const PairField& RowOf(calc::Conversion direction)
{
    for (const PairField& row : kPairFields)
        if (row.conversion == direction)
            return row;
    throw std::logic_error("no field converts this way");
}

std::string NameOf(const PairField& row, const TFRMzarkfeld& form)
{
    return (form.*row.field)->objectName().toStdString() + " to " + (form.*row.partner)->objectName().toStdString();
}

class Pairs : public WindowTest {
protected:
    // Clicks into the case's field under the locale of its separator, types
    // its text and leaves the field, the partner showing "kept": the partner
    // shows what the case writes, or keeps its text. A failure is reported.
    void run(const PairCase& c, const std::function<void(const PairField&)>& leave)
    {
        const PairField& row = RowOf(c.direction);
        SCOPED_TRACE(NameOf(row, form()) + ": " + c.text);
        ChangeLocaleFor(form(), c.separator);
        Edit* const field = form().*row.field;
        Edit* const partner = form().*row.partner;
        click(field);
        type(field, QString::fromUtf8(c.text));
        partner->setText(QStringLiteral("kept"));
        if (c.expected.failure) {
            const Report report = expectReport([&] { leave(row); });
            EXPECT_EQ(report.text.toStdString(), ReportTextOf(*c.expected.failure));
        } else {
            leave(row);
        }
        EXPECT_EQ(partner->text().toStdString(), c.expected.partner ? c.expected.partner : "kept");
        EXPECT_EQ(field->text().toStdString(), c.text);
        partner->clear();  // the focus may stand in it: leaving it empty converts nothing
    }
};

TEST_F(Pairs, LeavingAFieldWritesTheConvertedValueIntoItsPartner)
{
    for (const PairCase& c : kPairCases)
        if (!c.expected.failure)
            run(c, [&](const PairField& row) { click(form().*row.button); });
}

TEST_F(Pairs, AClickMarksTheActiveFieldAndLiftsThePartnersLimitForGood)
{
    for (const PairField& row : kPairFields) {
        SCOPED_TRACE(NameOf(row, form()));
        Edit* const field = form().*row.field;
        Edit* const partner = form().*row.partner;
        field->setText(QStringLiteral("12"));
        partner->setText(QStringLiteral("34"));
        click(field);
        EXPECT_EQ(field->backgroundColour(), Colour::clWindow);
        EXPECT_EQ(field->fontColour(), Colour::clBlack);
        EXPECT_EQ(partner->backgroundColour(), Colour::clBlack);
        EXPECT_EQ(partner->fontColour(), Colour::clGray);
        EXPECT_EQ(field->palette().color(QPalette::Base), ColourOf(Colour::clWindow));
        EXPECT_EQ(partner->palette().color(QPalette::Base), QColor(0, 0, 0));
        EXPECT_EQ(partner->palette().color(QPalette::Text), QColor(128, 128, 128));
        EXPECT_EQ(field->text(), "");
        EXPECT_EQ(partner->text(), "");
        type(partner, QStringLiteral("123456789"));
        EXPECT_EQ(partner->text(), "123456789");
        partner->clear();
    }
    // Both fields of each pair have been partners once: neither has a limit.
    for (Edit* field : {form().EDITcfm, form().EDITmmmh, form().EDITmhz, form().EDITrating}) {
        retype(field, QStringLiteral("123456789"));
        EXPECT_EQ(field->text(), "123456789");
    }
}

TEST_F(Pairs, TabFromTheClockLandsOnTheButtonAndFillsTheRating)
{
    enterAndTab(form().EDITmhz, QStringLiteral("1800"));
    EXPECT_EQ(QApplication::focusWidget(), form().BTNrating);
    EXPECT_EQ(form().EDITrating->text(), "2200");
}

TEST_F(Pairs, ADashReadBackIsMalformedAndLeavesThePartner)
{
    click(form().EDITrating);
    type(form().EDITrating, QStringLiteral("1499"));
    click(form().BTNrating);
    ASSERT_EQ(form().EDITmhz->text(), "-");
    key(Qt::Key_Backtab, Qt::ShiftModifier);  // into the clock, without a click
    ASSERT_EQ(QApplication::focusWidget(), form().EDITmhz);
    const Report report = expectReport([&] { tab(); });
    EXPECT_EQ(report.text, "'-' ist kein gültiger Gleitkommawert.");
    EXPECT_EQ(form().EDITrating->text(), "1499");
}

TEST_F(Pairs, ClickingStraightIntoThePartnerWipesTheResult)
{
    for (const PairField& row : kPairFields) {
        SCOPED_TRACE(NameOf(row, form()));
        click(form().*row.field);
        type(form().*row.field, QStringLiteral("1800"));
        click(form().*row.partner);
        EXPECT_EQ((form().*row.field)->text(), "");
        EXPECT_EQ((form().*row.partner)->text(), "");
    }
}

// A middle click into a field that shows a converted value is a click: the
// pair starts afresh, and the selection it pastes (X11's) then fills the
// emptied field, never appended to the old value. Offscreen, with no
// selection to paste, only the click shows.
TEST_F(Pairs, AMiddleClickStartsThePairAfreshBeforeItsPasteGoesIn)
{
    QClipboard* const clipboard = QApplication::clipboard();
    const bool pastes = clipboard->supportsSelection();
    ASSERT_TRUE(pastes || QGuiApplication::platformName() != "xcb") << "X11 without a selection";
    struct Case {
        char separator;
        const char* typed;      // into the row's field, converted into the partner
        const char* selection;  // middle-clicked into the partner
        const char* converted;  // leaving the partner, into the field
    };
    // By the rows of the pair table.
    const Case cases[std::size(kPairFields)] = {
        {'.', "100", "34", "20"},
        {',', "17", "0,25", "0,42"},
        {'.', "2000", "2200", "1800"},
        {',', "2200", "1801,5", "2203"},
    };
    for (std::size_t i = 0; i < std::size(kPairFields); ++i) {
        const PairField& row = kPairFields[i];
        const Case& c = cases[i];
        SCOPED_TRACE(NameOf(row, form()) + " under '" + c.separator + "'");
        ChangeLocaleFor(form(), c.separator);
        Edit* const field = form().*row.field;
        Edit* const partner = form().*row.partner;
        click(field);
        type(field, QString::fromUtf8(c.typed));
        click(form().*row.button);
        ASSERT_NE(partner->text(), "");
        if (pastes)
            clipboard->setText(QString::fromUtf8(c.selection), QClipboard::Selection);
        QTest::mouseClick(partner, Qt::MiddleButton);
        EXPECT_EQ(QApplication::focusWidget(), partner);
        EXPECT_EQ(partner->backgroundColour(), Colour::clWindow);
        EXPECT_EQ(field->backgroundColour(), Colour::clBlack);
        EXPECT_EQ(field->text(), "");
        EXPECT_EQ(partner->text(), pastes ? QString::fromUtf8(c.selection) : "");
        click(form().*row.button);
        EXPECT_EQ(field->text(), pastes ? QString::fromUtf8(c.converted) : "");
    }
}

TEST_F(Pairs, AnEmptyFieldLeavesItsPartnerButBlanksAreRead)
{
    click(form().EDITcfm);
    form().EDITmmmh->setText(QStringLiteral("5"));
    tab();
    EXPECT_EQ(form().EDITmmmh->text(), "5");

    click(form().EDITcfm);
    type(form().EDITcfm, QStringLiteral(" "));
    const Report report = expectReport([&] { tab(); });
    EXPECT_EQ(report.text, "' ' ist kein gültiger Gleitkommawert.");
}

TEST_F(Pairs, AFailureIsReportedAndThePartnerKeepsItsText)
{
    for (const PairCase& c : kPairCases)
        if (c.expected.failure)
            run(c, [](const PairField&) { tab(); });
}

}  // namespace
}  // namespace mervolt::main::testing
