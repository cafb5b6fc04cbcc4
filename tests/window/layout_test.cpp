// SPDX-License-Identifier: GPL-3.0-or-later
// The window's layout: every control's rectangle and font, the window's
// size, place, border and flags, the substitute fonts and the scaling rule,
// the colours on light and dark themes, the icon and the display platform.
#include <QAbstractItemView>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QTest>

#include <map>

#include "expected_layout.h"
#include "window_fixture.h"

#include "mervolt/main/application.h"
#include "mervolt/main/looks.h"

namespace mervolt::main::testing {
namespace {

using Layout = WindowTest;

// ---- Rectangles and fonts, as the window was laid out (expected_layout.h).

FontSpec SpecOf(Font font)
{
    // The table names a font by a short constant; this turns it into face, pixel height and
    // boldness, still unscaled. The caller applies the layout scale before making a QFont of it.
    switch (font) {
    case W11:
        return {Face::Window, 11, false};
    case W11B:
        return {Face::Window, 11, true};
    case W16:
        return {Face::Window, 16, false};
    case W16B:
        return {Face::Window, 16, true};
    case S9:
        return {Face::Small, 9, false};
    }
    return {};
}

// The table holds unscaled measures, so rectangles and fonts go through the form's own scale
// before they are compared. The test therefore also holds on a screen where the scale is not the
// identity.
TEST_F(Layout, EveryControlSitsInItsRectangleWithItsFont)
{
    const LayoutScale scale = form().layoutScale();
    for (const ExpectedControl& placed : kExpectedLayout) {
        SCOPED_TRACE(placed.name);
        auto* control = form().findChild<QWidget*>(QString::fromUtf8(placed.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget()->objectName(), placed.parent ? placed.parent : "FRMzarkfeld");
        EXPECT_EQ(control->geometry(), scale(placed.rect));
        // Scaling the spec first and building the font afterwards gives the expected size the
        // scale's own rounding, so the pixel sizes can be compared exactly.
        const QFont expected = FontOf(scale(SpecOf(placed.font)));
        EXPECT_EQ(control->font().pixelSize(), expected.pixelSize());
        EXPECT_EQ(control->font().bold(), expected.bold());
        EXPECT_EQ(control->font().family(), expected.family());
    }
    for (ComboBox* box : {form().COBram, form().COBfsb, form().COBcputyp}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->view()->sizeHintForRow(0), scale(13));
    }
}

TEST_F(Layout, TheWindowHasAFixedBorderATitleBarAndNoCaptionButtonsAtItsPlace)
{
    const LayoutScale scale = form().layoutScale();
    EXPECT_EQ(form().size(), scale(QSize(297, 429)));
    EXPECT_EQ(form().minimumSize(), form().size());
    EXPECT_EQ(form().maximumSize(), form().size());
    // The position is compared as it stands: unlike the size, it does not grow with the scale.
    // frameGeometry includes the border and title bar, so this is the outer corner.
    EXPECT_EQ(form().frameGeometry().topLeft(), QPoint(491, 198));

    const Qt::WindowFlags flags = form().windowFlags();
    EXPECT_EQ(flags, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    // The comparison above already rules these hints out; the loop names the one that slipped in,
    // in hexadecimal.
    for (const Qt::WindowType hint :
         {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
          Qt::WindowCloseButtonHint, Qt::WindowContextHelpButtonHint, Qt::FramelessWindowHint}) {
        EXPECT_FALSE(flags.testFlag(hint)) << "hint " << std::hex << hint;
    }

    const QList<QSize> sizes = form().windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_FALSE(form().windowIcon().pixmap(32).isNull());
}

// ---- Fonts and the scaling rule.

TEST_F(Layout, TheWindowFontIsThirteenHighSoNothingScalesAndEveryLabelFits)
{
    const QFont window = form().font();
    // QFontInfo reports the font really in use after substitution, while QFont::family would only
    // repeat the name asked for. That is how a font package that is not installed shows up here.
    EXPECT_EQ(QFontInfo(window).family(), "Carlito") << "fonts-crosextra-carlito is missing";
    EXPECT_EQ(QFontInfo(form().Label20->font()).family(), "Liberation Sans") << "fonts-liberation is missing";
    // The scale's denominator is 13, so a "0" of height 13 gives 13/13 and the layout stays
    // unscaled.
    EXPECT_EQ(QFontMetrics(window).boundingRect(QStringLiteral("0")).height(), 13);
    EXPECT_TRUE(form().layoutScale().isIdentity());

    // Labels have fixed rectangles, so a wider substitute font would cut their text off. Both the
    // advance of the text and the line height have to fit.
    for (QLabel* label : form().findChildren<QLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString() + ": " + label->text().toStdString());
        const QFontMetrics metrics(label->font());
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width());
        EXPECT_LE(metrics.height(), label->height());
    }
}

TEST(LayoutScaleTest, MultipliesThenDividesEveryMeasure)
{
    const LayoutScale same;
    EXPECT_TRUE(same.isIdentity());
    EXPECT_EQ(same(QRect(8, 16, 25, 21)), QRect(8, 16, 25, 21));

    // Every number is scaled on its own and rounded down, 400 to 492 (from 492.3) and 83 to 102
    // (from 102.2). Edges can therefore drift by a pixel: the right edge 8 + 83 = 91 would scale
    // to 112, but the scaled rectangle ends at 9 + 102 = 111.
    const LayoutScale taller{16, 13};
    EXPECT_EQ(taller(QRect(8, 400, 83, 13)), QRect(9, 492, 102, 16));  // 8·16/13 = 9.8 -> 9
    EXPECT_EQ(taller(QSize(297, 429)), QSize(365, 528));
    EXPECT_EQ(taller(FontSpec{Face::Window, 11, true}), (FontSpec{Face::Window, 13, true}));

    // Shrinking rounds down too: 41·12/13 = 37.8 becomes 37.
    const LayoutScale shorter{12, 13};
    EXPECT_EQ(shorter(QRect(232, 16, 41, 25)), QRect(214, 14, 37, 23));
}

TEST(LayoutScaleTest, ComesFromTheScreensDpiAndTheHeightOfZero)
{
    EXPECT_TRUE(LayoutScaleFor(96).isIdentity());
    struct Case {
        int dpi;
        double factor;  // about
    };
    for (const Case c : {Case{120, 1.25}, Case{144, 1.5}, Case{192, 2.0}}) {
        SCOPED_TRACE(c.dpi);
        const LayoutScale scale = LayoutScaleFor(c.dpi);
        EXPECT_EQ(scale.denominator, 13);
        // The numerator is a whole pixel height, so the factor moves in steps of 1/13, about
        // 0.077, and cannot hit 1.25 exactly. At 120 dpi the tolerance admits numerators from 15
        // (1.15) to 17 (1.31).
        EXPECT_NEAR(double(scale.numerator) / scale.denominator, c.factor, 0.12);
        FontSpec font = kWindowFont;
        // Integer division rounds the font size down: 11·120/96 = 13.75 gives 13 pixels, 144 dpi
        // gives 16 and 192 dpi gives 22. The height of "0" in that font must be the numerator.
        font.pixelSize = 11 * c.dpi / 96;
        EXPECT_EQ(scale.numerator, QFontMetrics(FontOf(font)).boundingRect(QStringLiteral("0")).height());
    }
}

// ---- Colours.

// A theme for a test, put back afterwards.
class Theme {
public:
    // Widgets take a new application palette once the events run.
    explicit Theme(const QPalette& palette) : saved_(QApplication::palette())
    {
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
    }
    ~Theme()
    {
        // The events have to run here as well, or widgets could still carry the test's colours
        // when the next theme or test begins.
        QApplication::setPalette(saved_);
        QCoreApplication::processEvents();
    }
    // A copy would put the old palette back a second time, at the end of its own life.
    Theme(const Theme&) = delete;
    Theme& operator=(const Theme&) = delete;

private:
    // Filled in the initialiser list, before the constructor body replaces the palette; later it
    // would save the test's own theme.
    QPalette saved_;
};

QPalette DarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2a, 0x2e, 0x32));
    dark.setColor(QPalette::WindowText, QColor(0xfc, 0xfc, 0xfc));
    dark.setColor(QPalette::Base, QColor(0x1b, 0x1e, 0x20));
    dark.setColor(QPalette::Text, QColor(0xfc, 0xfc, 0xfc));
    dark.setColor(QPalette::Button, QColor(0x31, 0x36, 0x3b));
    dark.setColor(QPalette::ButtonText, QColor(0xfc, 0xfc, 0xfc));
    // setColor without a group writes the active, inactive and disabled groups alike, so this line
    // has to follow the general Text colour or be overwritten by it.
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x3a, 0x3a, 0x3a));  // too dark on black
    return dark;
}

QPalette LightPalette()
{
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
    light.setColor(QPalette::WindowText, QColor(0, 0, 0));
    light.setColor(QPalette::Base, QColor(0xff, 0xff, 0xff));
    light.setColor(QPalette::Text, QColor(0, 0, 0));
    // Must also come after the general Text colour. Unlike the dark theme's disabled grey, this
    // one is bright enough to be kept on black.
    light.setColor(QPalette::Disabled, QPalette::Text, QColor(0xbe, 0xbe, 0xbe));
    return light;
}

TEST_F(Layout, FieldsStayReadableOnLightAndDarkThemes)
{
    struct Case {
        const char* theme;
        QPalette palette;
        QColor activeText;  // the clicked field's clBlack text as shown
        QColor outputText;  // an output's greyed text as shown
    };
    // The dark row shows both replacements. Black on the base 1b1e20 has a contrast of only 1.25,
    // so the theme's own text colour appears instead; the disabled grey 3a3a3a is too dark on
    // black, so 128 grey appears, with a contrast of 5.32.
    const Case cases[] = {
        {"light", LightPalette(), QColor(0, 0, 0), QColor(0xbe, 0xbe, 0xbe)},
        {"dark", DarkPalette(), QColor(0xfc, 0xfc, 0xfc), QColor(128, 128, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        // Lives for one pass of the loop: its destructor restores the old palette before the next
        // theme is set.
        const Theme theme(c.palette);
        // The window follows the desktop's colours: clBtnFace and clWindow.
        EXPECT_EQ(form().palette().color(QPalette::Window), ColourOf(Colour::clBtnFace));
        EXPECT_EQ(ColourOf(Colour::clBtnFace), c.palette.color(QPalette::Window));
        EXPECT_EQ(ColourOf(Colour::clWindow), c.palette.color(QPalette::Base));

        click(form().EDITcfm);  // clWindow with clBlack text; its partner clBlack with clGray
        const QPalette active = form().EDITcfm->palette();
        EXPECT_EQ(active.color(QPalette::Active, QPalette::Base), c.palette.color(QPalette::Base));
        EXPECT_EQ(active.color(QPalette::Active, QPalette::Text), c.activeText);
        EXPECT_GE(ContrastOf(c.activeText, c.palette.color(QPalette::Base)), 4.5);
        // The partner's black and grey are fixed colours, the same under both themes.
        const QPalette partner = form().EDITmmmh->palette();
        EXPECT_EQ(partner.color(QPalette::Active, QPalette::Base), QColor(0, 0, 0));
        EXPECT_EQ(partner.color(QPalette::Active, QPalette::Text), QColor(128, 128, 128));

        // An output field, black with greyed bold text, taken along when the
        // theme changes under a running window.
        Edit* const output = form().EDITcpu;
        EXPECT_FALSE(output->isEnabled());
        EXPECT_TRUE(output->font().bold());
        // A disabled widget is painted from the Disabled group, so that group is read here, not
        // the Active one used for the clicked field.
        EXPECT_EQ(output->palette().color(QPalette::Disabled, QPalette::Base), QColor(0, 0, 0));
        EXPECT_EQ(output->palette().color(QPalette::Disabled, QPalette::Text), c.outputText);
        EXPECT_GE(ContrastOf(c.outputText, QColor(0, 0, 0)), 3.0);
    }
}

TEST(ContrastTest, FollowsTheLuminanceOfBothColours)
{
    struct Case {
        QColor a, b;
        double contrast;
    };
    // The order of the colours does not matter, as the first two rows show, and equal colours give
    // the lowest ratio, 1.
    const Case cases[] = {
        {QColor(0, 0, 0), QColor(255, 255, 255), 21.0},  {QColor(255, 255, 255), QColor(0, 0, 0), 21.0},
        {QColor(128, 128, 128), QColor(0, 0, 0), 5.32},  {QColor(0x1b, 0x1e, 0x20), QColor(0, 0, 0), 1.25},
        {QColor(10, 200, 30), QColor(10, 200, 30), 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.name().toStdString() + " on " + c.b.name().toStdString());
        EXPECT_NEAR(ContrastOf(c.a, c.b), c.contrast, 0.01);
    }
}

// ---- The display platform.

TEST(SessionPlatformTest, ChoosesXcbOnlyInAWaylandSessionWithXWaylandAndNoChoiceMade)
{
    using Variables = std::map<std::string, QString>;
    struct Case {
        const char* what;
        Variables variables;
        QStringList arguments;
        // No value means that no platform is picked and Qt's own choice stands.
        std::optional<QString> platform;
    };
    const Variables wayland{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}};
    // Three rows mark the borders of the rule: an empty QT_QPA_PLATFORM counts as unset, either
    // Wayland variable is enough beside DISPLAY, and the first argument is the program's name, so
    // "-platform" there is no option.
    const Case cases[] = {
        {"Wayland with XWayland", wayland, {"mervolt"}, "xcb"},
        {"a Wayland session type", {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}}, {"mervolt"}, "xcb"},
        {"an empty platform variable",
         {{"WAYLAND_DISPLAY", "w"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", ""}},
         {"mervolt"},
         "xcb"},
        {"Wayland without XWayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, {"mervolt"}, std::nullopt},
        {"an X11 session", {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, {"mervolt"}, std::nullopt},
        {"no session at all", {}, {"mervolt"}, std::nullopt},
        {"a platform variable",
         {{"WAYLAND_DISPLAY", "w"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}},
         {"mervolt"},
         std::nullopt},
        {"a -platform argument", wayland, {"mervolt", "-platform", "wayland"}, std::nullopt},
        {"a --platform argument", wayland, {"mervolt", "--platform", "wayland"}, std::nullopt},
        {"a program called -platform", wayland, {"-platform"}, "xcb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stands in for the process environment, so the cases neither depend on the session
        // running the tests nor change it. A variable the case does not list reads as a null
        // QString.
        const auto environment = [&](const char* name) {
            const auto found = c.variables.find(name);
            return found == c.variables.end() ? QString() : found->second;
        };
        EXPECT_EQ(SessionPlatform(environment, c.arguments), c.platform);
    }
}

}  // namespace
}  // namespace mervolt::main::testing
