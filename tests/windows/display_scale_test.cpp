// SPDX-License-Identifier: GPL-3.0-or-later
// The window at the display scales Windows offers, run on the windows
// platform by tools/test-windows.sh with Wine's LogPixels set for each:
// MERVOLT_DISPLAY_SCALE names the scale Windows gives the screen (1.25 for
// 125 %), MERVOLT_SHOWN_SCALE the one the program is to show its window at.
// Read from the widgets and from Windows: every text whole in its control,
// the native caption and its blinker, and the window, the error report and
// the About box inside the work area, never cut off.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include "mervolt/main/frmzarkfeld.h"
#include "mervolt/main/report_box.h"
#include "program_child.h"
#include "window_fixture.h"

namespace mervolt::main::testing {
namespace {

std::optional<double> ScaleFrom(const char* variable)
{
    bool ok = false;
    const double scale = qEnvironmentVariable(variable).toDouble(&ok);
    return ok && scale > 0 ? std::optional(scale) : std::nullopt;
}

// In the monitor's own pixels: Qt makes the process aware of each
// monitor's dpi.
QRect WorkArea()
{
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return QRect(QPoint(area.left, area.top), QPoint(area.right - 1, area.bottom - 1));
}

QRect NativeRect(const QWidget& window)
{
    RECT rect{};
    GetWindowRect(reinterpret_cast<HWND>(window.winId()), &rect);
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

std::string Describe(const QRect& rect)
{
    return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + " at " + std::to_string(rect.x()) +
           "," + std::to_string(rect.y());
}

// The window made as the program makes it, at a scale at which it fits.
class DisplayScaleTest : public WindowTest {
protected:
    void SetUp() override
    {
        const auto display = ScaleFrom("MERVOLT_DISPLAY_SCALE");
        if (QGuiApplication::platformName() != u"windows" || !display)
            GTEST_SKIP() << "needs the windows platform at a display scale (tools/test-windows.sh)";
        if (display != ScaleFrom("MERVOLT_SHOWN_SCALE"))
            GTEST_SKIP() << "the window does not fit this screen at this scale: DisplayScaleStart shows it";
        scale_ = *display;
        WindowTest::SetUp();
    }

    double scale_ = 1;
};

// Whether a field shows its whole text: with the cursor at its end, the
// first character is still in view and the cursor inside the field's
// contents (across: the rectangle Qt gives the cursor can be a pixel higher
// than the field). Empty
// where it does, else what it shows.
std::string NotWhole(QLineEdit& field)
{
    field.setCursorPosition(int(field.text().size()));
    QStyleOptionFrame option;
    option.initFrom(&field);
    const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    const int first = field.cursorPositionAt(QPoint(contents.left() + 1, contents.center().y()));
    const QRect cursor = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (first == 0 && contents.contains(QPoint(cursor.center().x(), contents.center().y())))
        return {};
    return "first character in view: " + std::to_string(first) + ", cursor " + Describe(cursor) + " in " +
           Describe(field.rect()) + ", contents " + Describe(contents);
}

TEST_F(DisplayScaleTest, EveryTextShowsWholeInItsControlAtTheScale)
{
    EXPECT_DOUBLE_EQ(form().devicePixelRatioF(), scale_);
    for (QLabel* label : form().findChildren<QLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString() + ": " + label->text().toStdString());
        const QFontMetrics metrics(label->font());
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width());
        EXPECT_LE(metrics.height(), label->height());
    }
    for (QGroupBox* group : form().findChildren<QGroupBox*>()) {
        SCOPED_TRACE(group->objectName().toStdString());
        EXPECT_LT(QFontMetrics(group->font()).horizontalAdvance(group->title()), group->width() / 2);
    }
    for (QAbstractButton* button : form().findChildren<QAbstractButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), button->width() - 4);
        EXPECT_LE(QFontMetrics(button->font()).height(), button->height());
    }
    for (ComboBox* box : form().findChildren<ComboBox*>()) {
        for (int i = 0; i < box->count(); ++i) {
            SCOPED_TRACE(box->objectName().toStdString() + ": " + box->itemText(i).toStdString());
            box->setCurrentIndex(i);
            EXPECT_EQ(NotWhole(*box->lineEdit()), "");
        }
    }

    // Every field with what the calculators write there: the memory clock,
    // the airflow, the rating, and the processor with its type's voltage.
    type(form().EDITns, QStringLiteral("6"));
    click(form().BTNumrechnen);
    enterAndTab(form().EDITcfm, QStringLiteral("100"));
    enterAndTab(form().EDITmhz, QStringLiteral("2200"));
    click(form().EDITmulti);
    type(form().EDITmulti, QStringLiteral("12.5"));
    pick(form().COBcputyp, 0);
    click(form().BTNrechnen);
    ASSERT_FALSE(form().EDITabwaerme->text().isEmpty());
    for (Edit* field : form().findChildren<Edit*>()) {
        if (field->text().isEmpty())
            continue;
        SCOPED_TRACE(field->objectName().toStdString() + ": " + field->text().toStdString());
        EXPECT_EQ(NotWhole(*field), "");
    }
}

TEST_F(DisplayScaleTest, TheCaptionAndItsBlinkerAreTheNativeTitle)
{
    const auto nativeTitle = [this] {
        const auto window = reinterpret_cast<HWND>(form().winId());
        std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
        text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
        return QString::fromStdWString(text);
    };
    EXPECT_EQ(nativeTitle(), "Mervolt");
    for (int tick = 0; tick < 2; ++tick) {
        form().Timer1Timer(form().Timer1);
        EXPECT_EQ(nativeTitle(), form().windowTitle());
        EXPECT_EQ(form().windowTitle().trimmed(), "Mervolt");
    }
}

TEST_F(DisplayScaleTest, TheWindowTheErrorReportAndTheAboutBoxLieInTheWorkArea)
{
    const QRect area = WorkArea();
    EXPECT_TRUE(area.contains(NativeRect(form()))) << Describe(NativeRect(form())) << " in " << Describe(area);
    const auto inArea = [&area](bool& seen) {
        return [&area, &seen] {
            auto* box = qobject_cast<ReportBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return false;
            const QRect rect = NativeRect(*box);
            seen = true;
            EXPECT_TRUE(area.contains(rect)) << box->windowTitle().toStdString() << ": " << Describe(rect);
            const QAbstractButton* ok = box->button(QMessageBox::Ok);
            EXPECT_TRUE(ok && ok->isVisible() && box->rect().contains(ok->geometry()));
            return true;
        };
    };
    bool report = false;
    expectReport([&] { click(form().BTNumrechnen); }, inArea(report));
    EXPECT_TRUE(report);
    bool about = false;
    expectReport([&] { key(Qt::Key_F1); }, inArea(about));
    EXPECT_TRUE(about);
}

// The program started as the user starts it: at the display scale where the
// window fits, else at the largest at which it does, wholly in the work area.
TEST(DisplayScaleStart, TheWindowOpensWholeAtTheScaleThatFits)
{
    const auto display = ScaleFrom("MERVOLT_DISPLAY_SCALE");
    const auto shown = ScaleFrom("MERVOLT_SHOWN_SCALE");
    if (QGuiApplication::platformName() != u"windows" || !display || !shown)
        GTEST_SKIP() << "needs the windows platform at a display scale (tools/test-windows.sh)";
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("windows"));
    const ChildEnd end = RunProgramChild(QStringLiteral("place"), environment);
    EXPECT_EQ(end.status, 0);
    const std::string line = end.output.left(end.output.indexOf('\n')).toStdString();
    int x = 0, y = 0, w = 0, h = 0, ax = 0, ay = 0, aw = 0, ah = 0;
    int dx = 0, dy = 0, dw = 0, dh = 0;
    double scale = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "frame=%d,%d,%d,%d available=%d,%d,%d,%d scale=%lf drawn=%d,%d,%d,%d", &x, &y,
                          &w, &h, &ax, &ay, &aw, &ah, &scale, &dx, &dy, &dw, &dh),
              13)
        << line;
    EXPECT_DOUBLE_EQ(scale, *shown);
    // In the window's pixels, the frame as Windows draws it.
    EXPECT_TRUE(QRect(ax, ay, aw, ah).contains(QRect(dx, dy, dw, dh))) << line;
}

}  // namespace
}  // namespace mervolt::main::testing
