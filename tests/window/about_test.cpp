// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: opened by F1 anywhere in the window and by a click on the
// credit or the contact line, modal like the error report, and the focus
// back where it was once it is closed.
#include <QApplication>
#include <QSysInfo>
#include <QTest>

#include "window_fixture.h"

namespace mervolt::main::testing {
namespace {

using AboutBox = WindowTest;

TEST_F(AboutBox, TellsNameVersionCopyrightLicenceManualAndSource)
{
    const Report report = expectReport([&] { key(Qt::Key_F1); });
    EXPECT_EQ(report.title, "About Mervolt");
    EXPECT_TRUE(report.text.startsWith(QStringLiteral("Mervolt " MERVOLT_VERSION "\n"))) << report.text.toStdString();
    for (const char* part :
         {"Copyright \u00A9 2026 The Mervolt authors", "GNU General Public License",
          "either version 3 of the License, or (at your option) any later version", "GPL-3.0-or-later",
          "WITHOUT ANY WARRANTY", "https://www.gnu.org/licenses/", "maintainers@mervolt.invalid"}) {
        EXPECT_TRUE(report.text.contains(QString::fromUtf8(part))) << part;
    }
    // Where the licence and more about the program are on the user's system:
    // Debian's copy of the licence and the manual page, or the files beside
    // the program on Windows.
    const bool windows = QSysInfo::productType() == u"windows";
    const char* const debian[] = {"(on Debian: /usr/share/common-licenses/GPL-3)", "Manual page: man mervolt"};
    const char* const beside[] = {"(LICENSE.txt beside the program)", "README.txt beside the program"};
    for (const char* part : windows ? beside : debian)
        EXPECT_TRUE(report.text.contains(QString::fromUtf8(part))) << part;
    for (const char* part : windows ? debian : beside)
        EXPECT_FALSE(report.text.contains(QString::fromUtf8(part))) << part;
    EXPECT_EQ(report.textFormat, Qt::PlainText);
    EXPECT_EQ(report.buttons, QMessageBox::Ok);
    EXPECT_EQ(report.buttonCount, 1);
}

TEST_F(AboutBox, OpensOnF1AndOnTheCreditAndContactLinesAndGivesTheFocusBack)
{
    // In a field of a pair with a text typed: no leave handler runs while the
    // box is open, and the focus comes back to the field with its text.
    click(form().EDITcfm);
    type(form().EDITcfm, QStringLiteral("100"));
    struct Case {
        const char* what;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"F1", [] { key(Qt::Key_F1); }},
        {"the credit line", [&] { click(form().Label9); }},
        {"the contact line", [&] { click(form().Label20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool modal = false;
        const Report report = expectReport(c.open, [&] {
            const QWidget* box = QApplication::activeModalWidget();
            modal = box && box->windowModality() == Qt::ApplicationModal;
            return true;
        });
        EXPECT_EQ(report.title, "About Mervolt");
        EXPECT_TRUE(modal);
        EXPECT_EQ(QApplication::focusWidget(), form().EDITcfm);
        EXPECT_EQ(form().EDITcfm->text(), "100");
        EXPECT_EQ(form().EDITmmmh->text(), "");
    }
    tab();
    EXPECT_EQ(form().EDITmmmh->text(), "170");

    // F1 from a list and from a button too.
    form().COBram->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(expectReport([] { key(Qt::Key_F1); }).title, "About Mervolt");
    EXPECT_EQ(QApplication::focusWidget(), form().COBram);
    form().BTNhalt->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(expectReport([] { key(Qt::Key_F1); }).title, "About Mervolt");
    EXPECT_EQ(QApplication::focusWidget(), form().BTNhalt);
}

TEST_F(AboutBox, StaysShutWhileTheWindowIsFrozenForClosing)
{
    // The closing freezes the window as this does; the fixture fails the
    // test on any box that opens.
    form().setEnabled(false);
    QTest::keyClick(&form(), Qt::Key_F1);
    click(form().Label9);
    click(form().Label20);
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(AboutBox, TheCreditAndContactLinesArePlainTexts)
{
    for (QLabel* line : {form().Label9, form().Label20}) {
        SCOPED_TRACE(line->objectName().toStdString());
        EXPECT_EQ(line->textFormat(), Qt::PlainText);
        EXPECT_FALSE(line->text().contains(QStringLiteral("tracker"), Qt::CaseInsensitive));
        EXPECT_FALSE(line->openExternalLinks());
    }
    EXPECT_EQ(form().Label20->text(), "Contact: F1");
}

}  // namespace
}  // namespace mervolt::main::testing
