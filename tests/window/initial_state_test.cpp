// SPDX-License-Identifier: GPL-3.0-or-later
// The window as it starts: every control by its name, kind, parent and text,
// and the initial states of fields, lists, timers and focus.
#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "expected_layout.h"
#include "readers.h"
#include "window_fixture.h"

namespace mervolt::main::testing {
namespace {

using InitialState = WindowTest;

// An editable combo box has a QLineEdit child of its own, so a line edit counts as Input or Output
// only if its parent is no combo box. The two kinds pass the same check here; the caller tells
// them apart by the enabled state.
bool HasKind(QWidget* control, Is kind)
{
    switch (kind) {
    case Is::Input:
    case Is::Output:
        return qobject_cast<QLineEdit*>(control) && !qobject_cast<QComboBox*>(control->parentWidget());
    case Is::Combo:
        return qobject_cast<QComboBox*>(control) != nullptr;
    case Is::Button:
        return qobject_cast<QPushButton*>(control) != nullptr;
    case Is::Label:
        return qobject_cast<QLabel*>(control) != nullptr;
    case Is::Group:
        return qobject_cast<QGroupBox*>(control) != nullptr;
    }
    // Reached for a kind that no case handles, which then counts as a mismatch.
    return false;
}

TEST_F(InitialState, EveryControlHasItsNameKindParentAndText)
{
    EXPECT_EQ(form().objectName(), "FRMzarkfeld");
    EXPECT_EQ(FRMzarkfeld, &form());
    for (const ExpectedControl& expected : kExpectedLayout) {
        SCOPED_TRACE(expected.name);
        auto* control = form().findChild<QWidget*>(QString::fromUtf8(expected.name));
        // The control is dereferenced below, so a missing name has to end the test here and not
        // just be recorded.
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(HasKind(control, expected.kind));
        const QWidget* parent = control->parentWidget();
        EXPECT_EQ(parent->objectName(), expected.parent ? expected.parent : "FRMzarkfeld");
        // A null text in the table makes no claim about what the control shows, while an empty
        // string demands an empty text.
        if (expected.text) {
            EXPECT_EQ(TextOf(control).toStdString(), expected.text);
        }
        const bool output = expected.kind == Is::Output;
        if (expected.kind == Is::Input || output) {
            EXPECT_EQ(control->isEnabled(), !output);
            if (output) {
                EXPECT_FALSE(control->focusPolicy() & Qt::TabFocus);
                EXPECT_EQ(control->palette().color(QPalette::Base), QColor(Qt::black));
                EXPECT_TRUE(control->font().bold());
            }
        }
    }
    // The loop above finds controls missing from the window; this count finds extra ones. It adds
    // the direct children of the form and of its four group boxes. Searching deeper would also
    // count the inner widgets of the combo boxes, which have no row in the table.
    EXPECT_EQ(form().findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() +
                  form().GBOXram->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() +
                  form().GroupBox1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() +
                  form().GBOXrating->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() +
                  form().GBOXcpu->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(),
              std::size(kExpectedLayout));
}

TEST_F(InitialState, CreditAndContactLinesNameNoPerson)
{
    EXPECT_TRUE(form().Label9->text().contains(QStringLiteral("Mervolt authors")));
    EXPECT_FALSE(form().Label20->text().isEmpty());
    EXPECT_FALSE(form().Label20->text().contains(u'@'));
}

TEST_F(InitialState, ListsStartWithTheirItemsAndSelections)
{
    struct Case {
        ComboBox* box;
        QStringList items;
        int index;
        QString text;
    };
    // The index and the text are independent in an editable list. COBfsb shows "133.33", which
    // equals its second item, yet its index is -1 because no item is selected; COBram has both,
    // index 1 and "DDR".
    const Case cases[] = {
        {form().COBram, {"SDR", "DDR", "QDR"}, 1, "DDR"},
        {form().COBfsb, {"100.00", "133.33", "166.67", "200.00"}, -1, "133.33"},
        {form().COBcputyp,
         {"Athlon XP", "Athlon Thunderbird", "Pentium IV (Willamette)", "Pentium IV (Northwood)", "Duron (Spitfire)",
          "Duron (Morgan)"},
         -1,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        EXPECT_EQ(ItemsOf(c.box), c.items);
        EXPECT_EQ(c.box->currentIndex(), c.index);
        EXPECT_EQ(c.box->currentText(), c.text);
        EXPECT_TRUE(c.box->isEditable());
        EXPECT_EQ(c.box->maxVisibleItems(), 8);
        // An unscaled 13, like the window size in the next test, so both hold only where the
        // layout scale is the identity.
        EXPECT_EQ(c.box->view()->sizeHintForRow(0), 13);
    }
}

TEST_F(InitialState, CaptionFocusTimersAndSharedValues)
{
    EXPECT_EQ(form().windowTitle(), "Mervolt");
    EXPECT_EQ(QApplication::focusWidget(), form().EDITns);
    EXPECT_EQ(form().size(), QSize(297, 429));
    // Equal limits keep the user from resizing the window.
    EXPECT_EQ(form().minimumSize(), form().maximumSize());

    EXPECT_EQ(form().Timer1->objectName(), "Timer1");
    EXPECT_EQ(form().Timer1->interval(), 2000);
    // Timer1 is already running when the window appears, whereas Timer2 has its interval set but
    // waits to be started.
    EXPECT_TRUE(form().Timer1->isActive());
    EXPECT_EQ(form().Timer2->objectName(), "Timer2");
    EXPECT_EQ(form().Timer2->interval(), 1);
    EXPECT_FALSE(form().Timer2->isActive());
    // As children of the form, the timers are destroyed together with it.
    EXPECT_EQ(form().Timer1->parent(), &form());
    EXPECT_EQ(form().Timer2->parent(), &form());
}

}  // namespace
}  // namespace mervolt::main::testing
