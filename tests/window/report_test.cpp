// SPDX-License-Identifier: GPL-3.0-or-later
// The error report, on the screen whatever its text, the application title
// that captions it, and the decimal separator taken from the locale.
#include <QAbstractButton>
#include <QApplication>
#include <QLocale>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "window_fixture.h"

#include "mervolt/main/application.h"
#include "mervolt/main/decimal_separator.h"
#include "mervolt/main/report_box.h"
#include "mervolt/main/window_manager.h"

namespace mervolt::main::testing {
namespace {

using ErrorReport = WindowTest;

TEST_F(ErrorReport, ShowsTheMessageWithItsFullStopUnderTheApplicationTitle)
{
    SetApplicationTitle(ApplicationTitleFrom(u"/opt/MERVOLT"));
    const Report report = expectReport([&] { click(form().BTNumrechnen); });
    EXPECT_EQ(report.text, "'' ist kein gültiger Gleitkommawert.");
    EXPECT_EQ(report.title, "Mervolt");
    EXPECT_EQ(report.icon, QMessageBox::Critical);
    EXPECT_EQ(report.buttons, QMessageBox::Ok);
    EXPECT_EQ(report.buttonCount, 1);
    EXPECT_EQ(form().windowTitle(), "Mervolt");
}

TEST_F(ErrorReport, ShowsATypedTextAsPlainTextAndTheWindowGoesOn)
{
    // The clock's limit is lifted by a click into the rating.
    click(form().EDITrating);
    click(form().EDITmhz);
    type(form().EDITmhz, QStringLiteral("<b>1</b>"));
    const Report report = expectReport([&] { tab(); });
    EXPECT_EQ(report.text, "'<b>1</b>' ist kein gültiger Gleitkommawert.");
    EXPECT_EQ(report.textFormat, Qt::PlainText);
    EXPECT_EQ(report.shownText, report.text);

    type(form().EDITns, QStringLiteral("6"));
    click(form().BTNumrechnen);
    EXPECT_EQ(form().EDITnsmhz->text(), "166.67");
    EXPECT_EQ(form().EDITmhz1->text(), "333.34");
}

// The report box open now: the active modal widget, or, while the window
// manager has not yet made it active, the shown ReportBox among the
// top-level widgets.
ReportBox* OpenReportBox()
{
    if (auto* box = qobject_cast<ReportBox*>(QApplication::activeModalWidget()))
        return box;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<ReportBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

TEST_F(ErrorReport, FitsTheScreenAndItsTextScrollsWhereItCannotFitWithOkInReach)
{
    struct Seen {
        bool found = false;
        bool onScreen = false;
        bool okInside = false;
        bool scrolls = false;
        bool endReachable = false;
        QSize size;
        QPoint centre;  // of its outer rectangle, as the window manager draws it
    };
    const auto look = [](Seen& seen) {
        return [&seen] {
            ReportBox* box = OpenReportBox();
            if (!box)
                return false;
            // Under a window manager: once it has framed the box as it framed
            // the window.
            const QWidget* owner = box->parentWidget()->window();
            if (DrawnFrameGeometry(*owner) != owner->geometry() && DrawnFrameGeometry(*box) == box->geometry())
                return false;
            seen.found = true;
            seen.onScreen = box->screen()->availableGeometry().contains(DrawnFrameGeometry(*box));
            const QAbstractButton* ok = box->button(QMessageBox::Ok);
            seen.okInside = ok && ok->isVisible() && box->rect().contains(QRect(ok->mapTo(box, QPoint()), ok->size()));
            seen.size = box->size();
            seen.centre = DrawnFrameGeometry(*box).center();
            if (QScrollArea* text = box->textScroller()) {
                QScrollBar* bar = text->verticalScrollBar();
                seen.scrolls = bar->maximum() > 0;
                bar->setValue(bar->maximum());
                const QWidget* label = text->widget();
                seen.endReachable =
                    label->mapTo(text->viewport(), QPoint(0, label->height())).y() <= text->viewport()->height();
            }
            return true;
        };
    };

    // A text no screen holds, written by a handler (typing limits do not
    // apply to those), read as a number when the field is left.
    click(form().EDITrating);
    click(form().EDITmhz);
    QString words;
    for (int i = 0; i < 600; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    form().EDITmhz->setText(words);
    Seen tall;
    const Report report = expectReport([&] { tab(); }, look(tall));
    EXPECT_TRUE(report.text.startsWith(QStringLiteral("'word0 word1 ")));
    ASSERT_TRUE(tall.found);
    EXPECT_TRUE(tall.onScreen);
    EXPECT_TRUE(tall.okInside);
    EXPECT_TRUE(tall.scrolls);
    EXPECT_TRUE(tall.endReachable);

    // A report that fits is the box Qt lays out, centred over the window.
    Seen usual;
    expectReport([&] { click(form().BTNumrechnen); }, look(usual));
    ASSERT_TRUE(usual.found);
    EXPECT_TRUE(usual.onScreen);
    EXPECT_TRUE(usual.okInside);
    EXPECT_FALSE(usual.scrolls);
    // (Within a few pixels: under Wine the frame Windows reports for the box
    // settles a little apart from the one it had when the box was placed.)
    const QPoint offCentre = usual.centre - DrawnFrameGeometry(form()).center();
    EXPECT_LE(offCentre.manhattanLength(), 6) << offCentre.x() << "," << offCentre.y();
    QMessageBox plain(QMessageBox::Critical, ApplicationTitle(), QStringLiteral("'' ist kein gültiger Gleitkommawert."),
                      QMessageBox::Ok, &form());
    plain.setTextFormat(Qt::PlainText);
    plain.show();
    EXPECT_EQ(usual.size, plain.size());
}

TEST_F(ErrorReport, TheTitleIsTheExecutablesNameWithoutFolderOrExtension)
{
    struct Case {
        const char16_t* path;
        const char16_t* title;
    };
    const Case cases[] = {
        {u"mervolt", u"mervolt"},
        {u"/usr/bin/mervolt", u"mervolt"},
        {u"./build/app/MERVOLT", u"Mervolt"},
        {u"CALC.EXE", u"Calc"},
        {u"mErVoLt.tar.gz", u"mervolt"},
        {u"/home/me.d/tool", u"tool"},
        {u"ÄRGER", u"Ärger"},
        {u"X", u"X"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.path).toStdString());
        EXPECT_EQ(ApplicationTitleFrom(QString::fromUtf16(c.path)), QString::fromUtf16(c.title));
    }
}

using DecimalSeparatorTest = WindowTest;

TEST_F(DecimalSeparatorTest, IsTheLocalesOneCharacterDecimalPointElseAFullStop)
{
    struct Case {
        QLocale locale;
        char separator;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), '.'}, {QLocale(QLocale::German, QLocale::Germany), ','},
        {QLocale(QLocale::French, QLocale::France), ','},        {QLocale::c(), '.'},
        {QLocale(QLocale::Arabic, QLocale::Egypt), '.'},  // U+066B does not fit in a byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(DecimalSeparatorOf(c.locale), c.separator);
    }
}

TEST_F(DecimalSeparatorTest, AGermanLocaleReadsAndWritesCommas)
{
    QLocale::setDefault(GermanLocale());
    TFRMzarkfeld german;  // takes the separator at start
    german.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&german));
    type(german.EDITns, QStringLiteral("6"));
    click(german.BTNumrechnen);
    EXPECT_EQ(german.EDITnsmhz->text(), "166,67");
    EXPECT_EQ(german.EDITmhz1->text(), "333,34");
}

TEST_F(DecimalSeparatorTest, IsTakenAgainWhenTheApplicationHearsOfALocaleChange)
{
    type(form().EDITns, QStringLiteral("2.5"));
    click(form().BTNumrechnen);
    EXPECT_EQ(form().EDITnsmhz->text(), "400");

    ChangeLocale(GermanLocale());
    const Report report = expectReport([&] { click(form().BTNumrechnen); });
    EXPECT_EQ(report.text, "'2.5' ist kein gültiger Gleitkommawert.");

    retype(form().EDITns, QStringLiteral("7"));
    click(form().BTNumrechnen);
    EXPECT_EQ(form().EDITnsmhz->text(), "142,86");

    ChangeLocale(EnglishLocale());
    click(form().BTNumrechnen);
    EXPECT_EQ(form().EDITnsmhz->text(), "142.86");
}

}  // namespace
}  // namespace mervolt::main::testing
