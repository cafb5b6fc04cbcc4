// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears: every field and button names what it holds,
// read back through Qt's accessibility layer as an assistive tool reads it.
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <string>
#include <vector>

#include "window_fixture.h"

namespace mervolt::main::testing {
namespace {

QAccessibleInterface* Accessible(QObject* control)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    EXPECT_NE(face, nullptr) << control->objectName().toStdString();
    return face;
}

std::string Spoken(QObject* control, QAccessible::Text kind = QAccessible::Name)
{
    QAccessibleInterface* face = Accessible(control);
    return face ? face->text(kind).toStdString() : std::string();
}

// Every control a user reads or works, found by its type rather than by the
// table of names: fields, combo boxes and buttons. The edit parts of the
// combo boxes speak through their box.
std::vector<QWidget*> FieldsAndButtons(QWidget& window)
{
    std::vector<QWidget*> controls;
    for (QLineEdit* field : window.findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(field->parentWidget()))
            controls.push_back(field);
    for (QComboBox* box : window.findChildren<QComboBox*>())
        controls.push_back(box);
    for (QPushButton* button : window.findChildren<QPushButton*>())
        controls.push_back(button);
    return controls;
}

// The window names its controls as it is built.
using AccessibleNamesTest = WindowTest;

TEST_F(AccessibleNamesTest, EveryFieldAndButtonSpeaksItsOwnName)
{
    const std::vector<QWidget*> controls = FieldsAndButtons(form());
    ASSERT_EQ(controls.size(), 21u);  // 13 edit fields, 3 combo boxes, 5 buttons
    std::map<std::string, std::string> owners;
    for (QWidget* control : controls) {
        const std::string name = Spoken(control);
        SCOPED_TRACE(control->objectName().toStdString() + ": " + name);
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name, control->accessibleName().toStdString());
        const auto [owner, fresh] = owners.emplace(name, control->objectName().toStdString());
        EXPECT_TRUE(fresh) << "also the name of " << owner->second;
    }
}

TEST_F(AccessibleNamesTest, NumberFieldsSayTheirUnit)
{
    struct Case {
        const char* control;
        const char* unit;
    };
    const Case cases[] = {
        {"EDITns", "nanoseconds"},
        {"EDITnsmhz", "MHz"},
        {"EDITmhz1", "MHz"},
        {"EDITcfm", "cubic feet per minute"},
        {"EDITmmmh", "cubic metres per hour"},
        {"EDITmhz", "MHz"},
        {"COBfsb", "MHz"},
        {"EDITvcore", "volts"},
        {"EDITcpu", "MHz"},
        {"EDITagp", "MHz"},
        {"EDITpci", "MHz"},
        {"EDITabwaerme", "watts"},
    };
    for (const Case& c : cases) {
        QWidget* control = form().findChild<QWidget*>(QString::fromUtf8(c.control));
        ASSERT_NE(control, nullptr) << c.control;
        const std::string name = Spoken(control);
        EXPECT_TRUE(name.ends_with(std::string(" in ") + c.unit)) << c.control << ": " << name;
    }
}

TEST_F(AccessibleNamesTest, FieldsKeepTheirNamesAndSpeakTheirTextsAsValues)
{
    type(form().EDITns, QStringLiteral("6"));
    pick(form().COBram, 0);
    click(form().BTNumrechnen);
    click(form().COBfsb);
    retype(form().COBfsb, QStringLiteral("20"));  // type-ahead fills in "200.00"

    struct Case {
        QWidget* control;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {form().EDITns, "Memory access time in nanoseconds", "6"},
        {form().EDITnsmhz, "Memory clock in MHz", "166.67"},
        {form().EDITmhz1, "Effective memory clock in MHz", "166.67"},
        {form().COBram, "Memory type", "SDR"},
        {form().COBfsb, "Front-side bus clock in MHz", "200.00"},
        {form().COBcputyp, "Processor type", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        EXPECT_EQ(Spoken(c.control), c.name);
        EXPECT_EQ(Spoken(c.control, QAccessible::Value), c.value);
    }
}

TEST_F(AccessibleNamesTest, AComboBoxOffersItsListAndEditPartAndOpensTheListOnRequest)
{
    ComboBox* box = form().COBcputyp;
    QAccessibleInterface* face = Accessible(box);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::ComboBox);
    ASSERT_EQ(face->childCount(), 2);
    EXPECT_EQ(face->child(0)->object(), box->view());
    EXPECT_EQ(face->child(1)->object(), box->lineEdit());
    EXPECT_EQ(face->indexOfChild(face->child(0)), 0);
    EXPECT_EQ(face->indexOfChild(face->child(1)), 1);
    EXPECT_EQ(face->indexOfChild(Accessible(form().EDITvcore)), -1);

    QAccessibleActionInterface* actions = face->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(box->view()->isVisible());
    QSignalSpy closeUps(box, &ComboBox::closedUp);
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_FALSE(box->view()->isVisible());
    // Closed without a pick: the window's close-up changes nothing.
    QTRY_COMPARE(closeUps.size(), 1);
    EXPECT_EQ(form().EDITvcore->text(), QString());
}

// A screen reader may ask for a combo box's interface before the box is
// named, even before any window exists; Qt keeps the first one it makes.
TEST(ComboBoxAccessible, SpeaksTheNameGivenAfterItWasFirstAskedFor)
{
    ComboBox box;
    box.addItem(QStringLiteral("DDR"));
    ASSERT_NE(Accessible(&box), nullptr);
    box.setAccessibleName(QStringLiteral("Memory type"));
    EXPECT_EQ(Spoken(&box), "Memory type");
    EXPECT_EQ(Spoken(&box, QAccessible::Value), "DDR");
}

}  // namespace
}  // namespace mervolt::main::testing
