// SPDX-License-Identifier: GPL-3.0-or-later
// The paired converters: airflow CFM <-> m³/h and clock MHz <-> rating.
#include <QApplication>
#include <QTest>

#include "window_fixture.h"

namespace mervolt::main::testing {
namespace {

using Pairs = WindowTest;

struct Pair {
    const char* name;
    Edit* TFRMzarkfeld::*field;
    Edit* TFRMzarkfeld::*partner;
};

const Pair kDirections[] = {
    {"CFM to m³/h", &TFRMzarkfeld::EDITcfm, &TFRMzarkfeld::EDITmmmh},
    {"m³/h to CFM", &TFRMzarkfeld::EDITmmmh, &TFRMzarkfeld::EDITcfm},
    {"MHz to rating", &TFRMzarkfeld::EDITmhz, &TFRMzarkfeld::EDITrating},
    {"rating to MHz", &TFRMzarkfeld::EDITrating, &TFRMzarkfeld::EDITmhz},
};

TEST_F(Pairs, LeavingAFieldWritesTheConvertedValueIntoItsPartner)
{
    struct Case {
        int direction;  // into kDirections
        const char* typed;
        const char* converted;
    };
    const Case cases[] = {
        {0, "10", "17"},     {0, "100", "170"},    {0, "1", "1.7"},      {0, "35", "59.5"},
        {0, "0.25", "0.42"}, {0, "0.05", "0.08"},  {0, "0.75", "1.28"},  {0, "-2", "-3.4"},
        {1, "17", "10"},     {1, "100", "58.82"},  {1, "1", "0.59"},
        {2, "1333", "1500"}, {2, "1800", "2200"},  {2, "1801", "2202"},  {2, "1802", "2204"},
        {2, "2000", "2500"}, {2, "1332", "-"},
        {3, "1500", "1333"}, {3, "2200", "1800"},  {3, "2400", "1933"},  {3, "1499", "-"},
    };
    for (const Case& c : cases) {
        const Pair& pair = kDirections[c.direction];
        SCOPED_TRACE(std::string(pair.name) + ": " + c.typed);
        Edit* const field = form().*pair.field;
        click(field);
        type(field, QString::fromUtf8(c.typed));
        click(c.direction < 2 ? form().Button1 : form().BTNrating);
        EXPECT_EQ((form().*pair.partner)->text().toStdString(), c.converted);
        EXPECT_EQ(field->text().toStdString(), c.typed);
    }
}

TEST_F(Pairs, AClickMarksTheActiveFieldAndLiftsThePartnersLimitForGood)
{
    for (const Pair& pair : kDirections) {
        SCOPED_TRACE(pair.name);
        Edit* const field = form().*pair.field;
        Edit* const partner = form().*pair.partner;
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
    for (const Pair& pair : kDirections) {
        SCOPED_TRACE(pair.name);
        click(form().*pair.field);
        type(form().*pair.field, QStringLiteral("1800"));
        click(form().*pair.partner);
        EXPECT_EQ((form().*pair.field)->text(), "");
        EXPECT_EQ((form().*pair.partner)->text(), "");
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

TEST_F(Pairs, OutOfRangeValuesAreReportedAndThePartnerKeepsItsText)
{
    struct Case {
        int direction;
        const char* typed;
        const char* report;
    };
    const Case cases[] = {
        {0, "1e4932", "Gleitkommaüberlauf."},
        {1, "1e4932", "Gleitkommaüberlauf."},
        {2, "1e4932", "Gleitkommaüberlauf."},
        {3, "1e4932", "Ungültige Gleitkommaoperation."},
        {0, "9e99", "Ungültige Gleitkommaoperation."},
        {1, "9e99", "Ungültige Gleitkommaoperation."},
        {2, "9e99", "Ungültige Gleitkommaoperation."},
        {3, "9e99", "Ungültige Gleitkommaoperation."},
    };
    for (const Case& c : cases) {
        const Pair& pair = kDirections[c.direction];
        SCOPED_TRACE(std::string(pair.name) + ": " + c.typed);
        click(form().*pair.field);
        type(form().*pair.field, QString::fromUtf8(c.typed));
        (form().*pair.partner)->setText(QStringLiteral("kept"));
        const Report report = expectReport([&] { tab(); });
        EXPECT_EQ(report.text.toStdString(), c.report);
        EXPECT_EQ((form().*pair.partner)->text(), "kept");
    }
}

}  // namespace
}  // namespace mervolt::main::testing
