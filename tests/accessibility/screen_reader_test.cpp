// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader reads beyond the names: the window's role and name,
// the result fields as read-only text, the input fields' text in one piece,
// and the report's language, read through Qt's accessibility layer. The
// offscreen platform has no accessibility bridge, so no event reaches a
// client here: what Orca hears of the results and of the focus is tested on
// the real bus (orca/orca_test.py).
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>

#include <algorithm>

#include <string>
#include <vector>

#include "window_fixture.h"

namespace mervolt::main::testing {
namespace {

class ScreenReaderTest : public WindowTest {
protected:
    QAccessibleInterface* face(QObject* object)
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
        EXPECT_NE(face, nullptr);
        return face;
    }
};

TEST_F(ScreenReaderTest, TheWindowIsAFrameNamedMervoltWhateverItsCaptionShows)
{
    QAccessibleInterface* window = face(&form());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Mervolt"));
    form().setWindowTitle(QString(82, u' ') + QStringLiteral("Mervolt"));  // as the caption jumps
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Mervolt"));
}

TEST_F(ScreenReaderTest, OutputFieldsAreReadOnlyTextAndInputFieldsStayEditable)
{
    type(form().EDITns, QStringLiteral("6"));
    click(form().BTNumrechnen);
    for (Edit* output :
         {form().EDITnsmhz, form().EDITmhz1, form().EDITcpu, form().EDITagp, form().EDITpci, form().EDITabwaerme}) {
        SCOPED_TRACE(output->objectName().toStdString());
        QAccessibleInterface* field = face(output);
        ASSERT_NE(field, nullptr);
        const QAccessible::State state = field->state();
        EXPECT_TRUE(state.readOnly);
        EXPECT_FALSE(state.editable);
        EXPECT_FALSE(state.focusable);
        EXPECT_FALSE(state.disabled);
        EXPECT_EQ(field->editableTextInterface(), nullptr);
        ASSERT_NE(field->textInterface(), nullptr);
        EXPECT_EQ(field->textInterface()->text(0, field->textInterface()->characterCount()), output->text());
        EXPECT_EQ(field->text(QAccessible::Value), output->text());
        // Still no tab stop and the look of a result.
        EXPECT_FALSE(output->isEnabled());
        EXPECT_EQ(output->focusPolicy(), Qt::ClickFocus);
    }
    EXPECT_EQ(face(form().EDITnsmhz)->textInterface()->text(0, 6), QStringLiteral("166.67"));

    QAccessibleInterface* input = face(form().EDITns);
    EXPECT_TRUE(input->state().editable);
    EXPECT_TRUE(input->state().focusable);
    EXPECT_FALSE(input->state().readOnly);
    ASSERT_NE(input->editableTextInterface(), nullptr);
    // One run of attributes over the whole text: a client joining runs
    // reads every character.
    type(form().EDITcfm, QStringLiteral("170"));
    int start = -1;
    int end = -1;
    face(form().EDITcfm)->textInterface()->attributes(1, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// Orca 48 takes a combo box's value from its "valuetext" attribute before
// anything else: a typed FSB clock, which no entry of the list holds, is
// said from there, and an empty box says nothing rather than its name.
TEST_F(ScreenReaderTest, ComboBoxesCarryTheirTextAsValueText)
{
    const auto valueText = [this](ComboBox* box) {
        QAccessibleAttributesInterface* attributes = face(box)->attributesInterface();
        EXPECT_NE(attributes, nullptr);
        if (!attributes)
            return QString();
        const auto custom = attributes->attributeValue(QAccessible::Attribute::Custom).value<QHash<QString, QString>>();
        return custom.value(QStringLiteral("valuetext"), QStringLiteral("(none)"));
    };
    EXPECT_EQ(valueText(form().COBfsb), QStringLiteral("133.33"));
    EXPECT_EQ(valueText(form().COBram), form().COBram->currentText());
    EXPECT_EQ(valueText(form().COBcputyp), QString());
    retype(form().COBfsb, QStringLiteral("150"));
    EXPECT_EQ(valueText(form().COBfsb), QStringLiteral("150"));
    pick(form().COBcputyp, 1);
    EXPECT_EQ(valueText(form().COBcputyp), form().COBcputyp->currentText());
    EXPECT_FALSE(form().COBcputyp->currentText().isEmpty());
}
#endif

TEST_F(ScreenReaderTest, TheReportTellsItsLanguage)
{
    QString language;
    expectReport(
        [this] {
            type(form().EDITns, QStringLiteral("x"));
            click(form().BTNumrechnen);
        },
        [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return false;
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (label->text() != box->text())
                    continue;
                QAccessibleInterface* text = QAccessible::queryAccessibleInterface(label);
                if (!text || !text->textInterface())
                    return true;
                int start = -1;
                int end = -1;
                language = text->textInterface()->attributes(0, &start, &end);
                EXPECT_EQ(start, 0);
                EXPECT_EQ(end, label->text().size());
                EXPECT_EQ(text->text(QAccessible::Name), box->text());
            }
            return true;
        });
    EXPECT_EQ(language, QStringLiteral("language:de;"));
}

}  // namespace
}  // namespace mervolt::main::testing
